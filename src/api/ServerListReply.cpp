/*
 * Flattens the portal's nested universe list into entries of a lower-case key and its worlds,
 * leaving out universes without a world list.
 */
#include "api/ServerListReply.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::vector<ServerListReply::Universe> ServerListReply::read(const kv::JsonValue& reply)
{
    std::vector<Universe> universes;
    for (const auto& [key, universe] : reply["universe_list"].members()) {
        for (const auto& [name, value] : universe.members()) {
            if (name != "world_list") continue;
            Universe entry{lowerCase(key), {}};
            for (const auto& world : value.elements()) entry.worlds.push_back(world.text());
            universes.push_back(std::move(entry));
        }
    }
    return universes;
}
