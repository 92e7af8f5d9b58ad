-- Signs players in with their game session. The secret is the session token; the game server
-- (the method Chat_Verify of its universe endpoint) says whether it belongs to that name in that
-- universe and world. It answers only us: every question carries the secret that karvost-server
-- wrote into our configuration. A stream lives only as long as its game session: every
-- `karvost_session_check_seconds` the session of every open stream is asked about again, and a
-- stream whose session has ended is closed. Nothing of it is logged, and no account is stored here.

local http = require "net.http";
local async = require "util.async";
local json = require "util.json";
local new_sasl = require "util.sasl".new;
local promise = require "util.promise";
local names = module:require "karvost_names";

local verify_url = module:get_option_string("karvost_verify_url");
local verify_secret = module:get_option_string("karvost_verify_secret", "");
local check_seconds = module:get_option_number("karvost_session_check_seconds", 60);

-- The game server's answer for a name and a token: a promise of true (a live session of that
-- player), false (not, or no more) or nil (no answer that says either: the server busy or away).
local function verify(username, token)
	local universe, world, name = names.split(username);
	if not universe or not verify_url or verify_url == "" or not token or token == "" then
		return promise.resolve(false);
	end
	local body = http.formencode({
		method = "Chat_Verify"; game_id = universe; world_id = world; user = name; token = token;
	});
	return http.request(verify_url .. universe .. "/", {
		method = "POST";
		body = body;
		headers = {
			["Content-Type"] = "application/x-www-form-urlencoded";
			["X-Karvost-Chat-Secret"] = verify_secret;
		};
		suppress_url = true;
	}):next(function (response)
		if not response or response.code ~= 200 then return nil; end
		local reply = json.decode(response.body or "");
		if type(reply) ~= "table" then return nil; end
		return reply.success == true;
	end, function () return nil; end);
end

local provider = {};

function provider.test_password(username, password)
	if async.wait_for(verify(username, password)) then return true; end
	return nil, "not authorized";
end

function provider.user_exists(username)
	return names.split(username) ~= nil;
end

function provider.users()
	return function () return nil; end;
end

function provider.set_password() return nil, "Passwords belong to the game"; end
function provider.create_user() return nil, "Accounts belong to the game"; end
function provider.delete_user() return nil, "Accounts belong to the game"; end

function provider.get_sasl_handler(session)
	return new_sasl(module.host, {
		plain_test = function (_, username, password)
			local ok = provider.test_password(username, password);
			-- Kept with the stream, in memory only, to ask about the session again later.
			if ok and session then session.karvost_token = password; end
			return ok, true;
		end;
	});
end

module:provides("auth", provider);

local function end_stream(session)
	session:close({ condition = "not-authorized"; text = "The game session has ended" });
end

-- Only a clear "no more" closes a stream: a game server that is busy or restarting ends nobody's chat.
module:add_timer(check_seconds, function ()
	local host = prosody.hosts[module.host];
	for username, user in pairs(host and host.sessions or {}) do
		for _, session in pairs(user.sessions or {}) do
			local token = session.karvost_token;
			if token then
				verify(username, token):next(function (live)
					if live == false then end_stream(session); end
				end);
			end
		end
	end
	return check_seconds;
end);
