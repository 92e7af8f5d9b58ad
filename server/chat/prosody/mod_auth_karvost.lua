-- Signs players in with their game session. The secret is the session token; the game server
-- (the method Chat_Verify of its universe endpoint) says whether it belongs to that name in that
-- universe and world. Nothing of it is logged, and no account is stored here.

local http = require "net.http";
local async = require "util.async";
local json = require "util.json";
local new_sasl = require "util.sasl".new;
local names = module:require "karvost_names";

local verify_url = module:get_option_string("karvost_verify_url");

local provider = {};

function provider.test_password(username, password)
	local universe, world, name = names.split(username);
	if not universe or not verify_url or verify_url == "" or password == "" then return nil, "not authorized"; end
	local body = http.formencode({
		method = "Chat_Verify"; game_id = universe; world_id = world; user = name; token = password;
	});
	local response = async.wait_for(http.request(verify_url .. universe .. "/", {
		method = "POST";
		body = body;
		headers = { ["Content-Type"] = "application/x-www-form-urlencoded" };
		suppress_url = true;
	}));
	if not response or response.code ~= 200 then return nil, "not authorized"; end
	local reply = json.decode(response.body or "");
	if type(reply) == "table" and reply.success == true then return true; end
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

function provider.get_sasl_handler()
	return new_sasl(module.host, {
		plain_test = function (_, username, password)
			return provider.test_password(username, password), true;
		end;
	});
end

module:provides("auth", provider);
