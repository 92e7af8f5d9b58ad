-- The rooms of the Karvost chat. Every rule that keeps players apart is kept here, never left to
-- the clients: at most a few occupants; each under his own player name, at his join and at every
-- change after it (so a message's sender is who the room says); only in rooms of his own universe
-- and world; a room's configuration is the server's alone (nobody is ever its owner or admin, so
-- nobody can change who sees real addresses, the subject, persistence or size); and nobody floods
-- a room: a few lines a second, each no longer than the client sends.

local jid = require "util.jid";
local st = require "util.stanza";
local now = require "util.time".now;
local names = module:require "karvost_names";

local max_occupants = module:get_option_number("karvost_max_occupants", 3);
local max_body_bytes = module:get_option_number("karvost_max_body_bytes", 600);
local lines_per_second = module:get_option_number("karvost_lines_per_second", 3);
local line_burst = module:get_option_number("karvost_line_burst", 8);
local room_subject = "Karvost";
local slow_down = "Slow down.";

local function own_name(real_jid)
	local universe, world, name = names.split(jid.node(real_jid));
	return universe, world, name;
end

local function refuse(event, type, condition, text)
	event.origin.send(st.error_reply(event.stanza, type, condition, text, event.room.jid));
	return true;
end

module:hook("muc-occupant-pre-join", function (event)
	local room, stanza = event.room, event.stanza;
	local count = 0;
	for _ in room:each_occupant() do count = count + 1; end
	if count >= max_occupants then
		return refuse(event, "cancel", "service-unavailable", "The room is full");
	end
	local universe, world, name = own_name(stanza.attr.from);
	local scope = universe and (universe .. "." .. world .. ".") or nil;
	local room_node = jid.node(room.jid) or "";
	if not scope or room_node:sub(1, #scope) ~= scope then
		return refuse(event, "auth", "forbidden", "This room belongs to another world");
	end
	local nick = jid.resource(event.occupant.nick) or "";
	if nick:lower() ~= name:lower() then
		return refuse(event, "cancel", "not-acceptable", "Join under your own name");
	end
end, 5);

-- A nickname change is a new name in the room: it may only be the player's own.
module:hook("muc-occupant-pre-change", function (event)
	local _, _, name = own_name(event.stanza.attr.from);
	local nick = jid.resource(event.dest_occupant.nick) or "";
	if not name or nick:lower() ~= name:lower() then
		return refuse(event, "cancel", "not-acceptable", "Keep your own name");
	end
end, 5);

-- No affiliation but "none" is ever given, by anyone: Prosody's own making of the creator into the
-- owner included. Without owners and admins nobody submits a configuration form, changes roles or
-- bans, and nobody is a moderator who could set the subject.
module:hook("muc-pre-set-affiliation", function (event)
	if event.affiliation ~= "none" then
		event.allowed = false;
		event.error = { type = "auth", condition = "forbidden" };
	end
end);

-- The configuration every room has, whatever the server's defaults: real addresses visible to all,
-- nothing kept after the last one leaves, the subject the server's. The subject is there from the
-- start, so a joining client hears of the room's end of the join.
module:hook("muc-room-pre-create", function (event)
	local room = event.room;
	room:set_whois("anyone");
	room:set_persistent(false);
	room:set_changesubject(false);
	room:set_members_only(false);
	room:set_moderated(false);
	room:set_historylength(0);
	room._data.subject = room_subject;
	room._data.subject_from = room.jid;
	room._data.subject_time = os.time();
end, -5);

-- What one occupant may send: a token bucket per occupant of a room, refilled a few times a second.
local buckets = {};

local function bucket_key(room, occupant)
	return room.jid .. " " .. occupant.bare_jid;
end

local function take_token(room, occupant)
	local key, at = bucket_key(room, occupant), now();
	local bucket = buckets[key];
	if not bucket then
		bucket = { tokens = line_burst, at = at };
		buckets[key] = bucket;
	end
	bucket.tokens = math.min(line_burst, bucket.tokens + (at - bucket.at) * lines_per_second);
	bucket.at = at;
	if bucket.tokens < 1 then return false; end
	bucket.tokens = bucket.tokens - 1;
	return true;
end

module:hook("muc-occupant-groupchat", function (event)
	local stanza, occupant = event.stanza, event.occupant;
	if not occupant then return; end
	local body = stanza:get_child_text("body");
	if body and #body > max_body_bytes then
		return refuse(event, "modify", "not-acceptable", "Message too long.");
	end
	if not take_token(event.room, occupant) then
		return refuse(event, "wait", "policy-violation", slow_down);
	end
end, 60);

-- A full bucket is what a new one would be: those go, so leaving and coming back refills nothing
-- that waiting would not, and the table keeps only the recent talkers.
module:add_timer(60, function ()
	local at = now();
	for key, bucket in pairs(buckets) do
		if bucket.tokens + (at - bucket.at) * lines_per_second >= line_burst then buckets[key] = nil; end
	end
	return 60;
end);

-- The game talks to the whole room only: a private line to one occupant would go around the flood
-- limit above, so there are none.
module:hook("muc-private-message", function ()
	return false;
end);
