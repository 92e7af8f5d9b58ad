/*
 * Turns galaxy and search replies into plain values for the view: the sprites of a whole system,
 * or the player or object at one position. The two lookups walk a result list, match the
 * coordinates as text through a shared helper and copy the fields of the match. Nothing is kept
 * between calls.
 */
#include "fleet/GalaxyReplies.h"

#include <spdlog/spdlog.h>

namespace {

bool at(const kv::JsonValue& entry, const std::string& galaxy, const std::string& system, const std::string& position)
{
    return entry["c1"].text() == galaxy && entry["c2"].text() == system && entry["c3"].text() == position;
}

}  // namespace

bool GalaxyReplies::hasSun(const kv::JsonValue& reply) { return reply["sun"].dump() != "false"; }

GalaxyReplies::System GalaxyReplies::system(const kv::JsonValue& reply)
{
    System drawn;
    drawn.sun = "images/Suns/sun_" + reply["sun"]["picture"].text();
    kv::JsonValue positions = reply["items"]["positions"];
    for (int p = 1; p <= kPositions; ++p) {
        std::string key = std::to_string(p);
        // Indexing a missing key throws and would lose the whole system, so a position without an
        // entry is skipped and stays clear.
        if (!positions.has(key)) continue;
        kv::JsonValue position = positions[key];
        if (position["empty"].dump() == "true") continue;
        // Position keys run from 1 and the array from 0: key "24" fills index 23.
        Picture& picture = drawn.positions[static_cast<std::size_t>(p - 1)];
        std::string name = position.has("name") ? position["name"].text() : std::string();
        if (name == "Asteroid") {
            picture.sprite = "images/Planets/asteroid";
        } else if (name == "Renegade") {
            picture.sprite = "images/Planets/renegades";
            picture.halfSize = true;
        } else if (position.dump().find("planet") != std::string::npos && position.has("images")) {
            if (auto path = planetPicture(position["images"].dump())) {
                spdlog::info("{}", *path);
                picture.sprite = *path;
            }
        }
    }
    return drawn;
}

// With 16 characters in front, a text going on as ab12.png has its dot at index 20, so four
// characters are cut and the result is "images/Planets/planet_ab12". Dots before index 16 are not
// looked at.
std::optional<std::string> GalaxyReplies::planetPicture(const std::string& imagesJson)
{
    constexpr std::size_t kStart = 16;
    if (imagesJson.size() <= kStart) return std::nullopt;
    std::size_t dot = imagesJson.find('.', kStart);
    if (dot == std::string::npos) return std::nullopt;
    return "images/Planets/planet_" + imagesJson.substr(kStart, dot - kStart);
}

std::optional<GalaxyReplies::Player> GalaxyReplies::playerAt(const kv::JsonValue& results, const std::string& galaxy,
                                                             const std::string& system, const std::string& position)
{
    std::optional<Player> found;
    for (const kv::JsonValue& result : results.elements()) {
        if (!at(result, galaxy, system, position)) continue;
        Player player;
        player.name = result["player_name"].text();
        player.alliance = result["alliance_name"].text();
        player.points = result["player_points"].text();
        player.activity = result["activity_status"].text();
        player.coordinates = result["c1"].text() + " " + result["c2"].text() + " " + result["c3"].text();
        // No break here: a later match replaces this one whole.
        found = std::move(player);
    }
    return found;
}

std::optional<GalaxyReplies::Object> GalaxyReplies::objectAt(const kv::JsonValue& results, const std::string& galaxy,
                                                             const std::string& system, const std::string& position)
{
    std::optional<Object> found;
    // A match of another type leaves found as it is, so a scrap field listed after an asteroid at
    // the same position does not clear the asteroid.
    for (const kv::JsonValue& object : results.elements()) {
        if (!at(object, galaxy, system, position)) continue;
        std::string type = object["type"].text();
        if (type == "asteroid") {
            Object asteroid{true, type};
            asteroid.resources = object["scrap"].text();
            asteroid.lastChange = object["last_change"].text();
            asteroid.nextChange = object["next_change"].text();
            found = std::move(asteroid);
        } else if (type == "renegade") {
            Object base{false, type};
            base.leaving = object["leaving"].text();
            found = std::move(base);
        }
    }
    return found;
}
