-- Quick matching of the Karvost chat, decided here and nowhere else. A player asks the rooms service
--   <iq type="set" to="ROOMS"><quick xmlns="urn:karvost:quick" variant="0" tag="T"/></iq>
-- and is answered with a room of his own world that has a free place and whose match has not
-- started: <quick xmlns="urn:karvost:quick" room="U.W.Tq0-N@ROOMS"/>. The answer holds a seat for
-- him a short while; a quick room takes only players the server sent there. A room's match starts
-- a few seconds after its second player came, or when it is full; from then on nobody is sent
-- there. `tag` keeps sets of rooms apart (the tests use one each); players of one set meet.

local jid = require "util.jid";
local st = require "util.stanza";
local now = require "util.time".now;
local names = module:require "karvost_names";

local xmlns_quick = "urn:karvost:quick";
local max_occupants = module:get_option_number("karvost_max_occupants", 3);
local settle_seconds = module:get_option_number("karvost_quick_settle_seconds", 3);
local seat_seconds = 15;
local min_players = 2;

local get_room_from_jid = module:depends("muc").get_room_from_jid;

-- pools[scope.tag.variant] = { made = n, rooms = { node, ... } }, oldest first.
local pools = {};
-- quick[room node] = { pool = key, started = bool, settling = bool, seats = { [bare jid] = expiry } }
local quick = {};
-- seat_of[bare jid] = room node: each player holds one seat at most.
local seat_of = {};

local function occupants(node)
	local room = get_room_from_jid(node .. "@" .. module.host);
	local list = {};
	if room then
		for _, occupant in room:each_occupant() do list[occupant.bare_jid] = true; end
	end
	return list;
end

local function release(bare)
	local node = seat_of[bare];
	seat_of[bare] = nil;
	if node and quick[node] then quick[node].seats[bare] = nil; end
end

local function places_taken(node, state, at)
	local taken = 0;
	local inside = occupants(node);
	for _ in pairs(inside) do taken = taken + 1; end
	for bare, expiry in pairs(state.seats) do
		if expiry < at then
			state.seats[bare] = nil;
			if seat_of[bare] == node then seat_of[bare] = nil; end
		elseif not inside[bare] then
			taken = taken + 1;
		end
	end
	return taken, inside;
end

local function seat(bare, node, at)
	quick[node].seats[bare] = at + seat_seconds;
	seat_of[bare] = node;
	return node;
end

local function choose(pool_key, bare)
	local at = now();
	release(bare);
	local pool = pools[pool_key];
	if not pool then
		pool = { made = 0, rooms = {} };
		pools[pool_key] = pool;
	end
	for _, node in ipairs(pool.rooms) do
		local state = quick[node];
		if not state.started then
			local taken, inside = places_taken(node, state, at);
			if taken < max_occupants and not inside[bare] then return seat(bare, node, at); end
		end
	end
	pool.made = pool.made + 1;
	local node = pool_key .. "-" .. pool.made;
	quick[node] = { pool = pool_key, started = false, settling = false, seats = {} };
	table.insert(pool.rooms, node);
	return seat(bare, node, at);
end

module:hook("iq-set/host/" .. xmlns_quick .. ":quick", function (event)
	local origin, stanza = event.origin, event.stanza;
	local request = stanza.tags[1];
	local universe, world = names.split(jid.node(stanza.attr.from));
	if not universe then
		origin.send(st.error_reply(stanza, "auth", "forbidden", "Only players get quick rooms"));
		return true;
	end
	local tag, variant = request.attr.tag or "", request.attr.variant or "0";
	if #tag > 24 or not tag:match("^[%w-]*$") or not variant:match("^%d%d?$") then
		origin.send(st.error_reply(stanza, "modify", "bad-request", "No such kind of quick room"));
		return true;
	end
	local pool_key = (universe .. "." .. world .. "." .. tag):lower() .. "q" .. tonumber(variant);
	local node = choose(pool_key, jid.bare(stanza.attr.from));
	origin.send(st.reply(stanza):tag("quick", { xmlns = xmlns_quick; room = node .. "@" .. module.host }));
	return true;
end);

-- Whether a room's name is one of a quick room, made by the server or made up to look like one.
local function quick_looking(node)
	return node:match("^[%w_-]+%.%d+%.[%w-]*q%d+%-%d+$") ~= nil;
end

-- Only who holds a seat comes in (or is inside already, with another stream of his).
module:hook("muc-occupant-pre-join", function (event)
	local node = jid.node(event.room.jid) or "";
	local state = quick[node];
	if not state and not quick_looking(node) then return; end
	local bare = jid.bare(event.stanza.attr.from);
	local at = now();
	if state and ((state.seats[bare] or 0) >= at or occupants(node)[bare]) then return; end
	event.origin.send(st.error_reply(event.stanza, "cancel", "not-allowed", "Ask for a quick room first",
		event.room.jid));
	return true;
end, 4);

module:hook("muc-occupant-joined", function (event)
	local node = jid.node(event.room.jid) or "";
	local state = quick[node];
	if not state then return; end
	local bare = event.occupant.bare_jid;
	state.seats[bare] = nil;
	if seat_of[bare] == node then seat_of[bare] = nil; end
	local count = 0;
	for _ in pairs(occupants(node)) do count = count + 1; end
	if count >= max_occupants then
		state.started = true;
	elseif count >= min_players and not state.settling then
		state.settling = true;
		module:add_timer(settle_seconds, function () state.started = true; end);
	end
end);

module:hook("muc-room-destroyed", function (event)
	local node = jid.node(event.room.jid) or "";
	local state = quick[node];
	if not state then return; end
	quick[node] = nil;
	for bare in pairs(state.seats) do
		if seat_of[bare] == node then seat_of[bare] = nil; end
	end
	local pool = pools[state.pool];
	if not pool then return; end
	for i, other in ipairs(pool.rooms) do
		if other == node then table.remove(pool.rooms, i); break; end
	end
	if #pool.rooms == 0 then pools[state.pool] = nil; end
end);
