-- How the Karvost chat names players: the account's user part is "<universe>.<world>.<name>",
-- the name escaped the standard way for addresses (a space is \20).

local escaped = " \"&'/:<>@\\";

local function unescape(text)
	return (text:gsub("\\(%x%x)", function (hex)
		local c = string.char(tonumber(hex, 16));
		if escaped:find(c, 1, true) then return c; end
		return "\\" .. hex;
	end));
end

-- The universe, the world and the player's name of an account's user part; nil when it is none.
-- The world is written one way only ("1", never "01"), so that a player has one account per world.
local function split(node)
	local universe, world, name = (node or ""):match("^([%w_-]+)%.([1-9]%d?%d?%d?%d?%d?)%.(.+)$");
	if not universe then return nil; end
	return universe, world, unescape(name);
end

return { split = split; unescape = unescape };
