-- The rooms of the Karvost chat: at most a few occupants, each under his own player name (so a
-- message's sender is who the room says), and only in rooms of his own universe and world.

local jid = require "util.jid";
local st = require "util.stanza";
local names = module:require "karvost_names";

local max_occupants = module:get_option_number("karvost_max_occupants", 3);

module:hook("muc-occupant-pre-join", function (event)
	local room, stanza, origin = event.room, event.stanza, event.origin;
	local count = 0;
	for _ in room:each_occupant() do count = count + 1; end
	if count >= max_occupants then
		origin.send(st.error_reply(stanza, "cancel", "service-unavailable", "The room is full", room.jid));
		return true;
	end
	local universe, world, name = names.split(jid.node(stanza.attr.from));
	local scope = universe and (universe .. "." .. world .. ".") or nil;
	local room_node = jid.node(room.jid) or "";
	if not scope or room_node:sub(1, #scope) ~= scope then
		origin.send(st.error_reply(stanza, "auth", "forbidden", "This room belongs to another world", room.jid));
		return true;
	end
	local nick = jid.resource(event.occupant.nick) or "";
	if nick:lower() ~= name:lower() then
		origin.send(st.error_reply(stanza, "cancel", "not-acceptable", "Join under your own name", room.jid));
		return true;
	end
end, 5);
