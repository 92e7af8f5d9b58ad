/*
 * Answers two read-only questions about a world: what floats or stands in it, and which of its
 * players fall within given points. The handlers check and parse the text parameters, ask
 * GalaxyStore with the universe key and world from the context, and turn the rows into ordered
 * JSON through the small helpers above them. A store call without a result ends the request as a
 * system error. The same galaxy handler serves three different replies, chosen by which parameters
 * are present.
 */
#include "server/methods/GalaxyMethods.h"

#include <nlohmann/json.hpp>

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/PlanetFounding.h"
#include "server/stores/GalaxyStore.h"

namespace kvs {

namespace {

// The first match wins, so vacation hides protection, and both hide how long the player has been
// away. The limits are inclusive: 86400 seconds since the last activity is still "Active", 86401
// is "Inactive", and "Away" starts at 604801, one second past seven days.
std::string activity(const GalaxyStore::Found& f, std::int64_t now) {
    if (f.vacationUntil > now) return "Vacation";
    if (f.protectionUntil > now) return "Protected";
    if (now - f.lastActive <= 86400) return "Active";
    if (now - f.lastActive <= 7 * 86400) return "Inactive";
    return "Away";
}

// An object of the whole world's list (the target screen reads it by key).
nlohmann::ordered_json worldObject(const GalaxyStore::Object& o) {
    // An ordered_json keeps its keys in the order they are set here. Coordinates and scrap go out
    // as text, not as numbers, so a change to plain integers would change the types the client
    // receives.
    nlohmann::ordered_json j;
    j["type"] = o.type;
    j["scrap"] = std::to_string(o.scrap);
    j["leaving"] = TimeText::dateTime(o.leavingAt);
    j["next_change"] = TimeText::dateTime(o.nextChange);
    j["c1"] = std::to_string(o.galaxy);
    j["c2"] = std::to_string(o.system);
    j["c3"] = std::to_string(o.position);
    return j;
}

// An object of one system's list.
nlohmann::ordered_json systemObject(const GalaxyStore::Object& o) {
    // Unlike the world's list, this one also carries last_change.
    nlohmann::ordered_json j;
    j["c1"] = std::to_string(o.galaxy);
    j["c2"] = std::to_string(o.system);
    j["c3"] = std::to_string(o.position);
    j["type"] = o.type;
    j["scrap"] = std::to_string(o.scrap);
    j["last_change"] = TimeText::dateTime(o.lastChange);
    j["next_change"] = TimeText::dateTime(o.nextChange);
    j["leaving"] = TimeText::dateTime(o.leavingAt);
    return j;
}

// The 24 positions of a system: a planet where one stands, else an asteroid or a renegade base
// (a scrap field floats unseen), else empty.
nlohmann::ordered_json positionsJson(const std::vector<GalaxyStore::SystemPlanet>& planets,
                                     const std::vector<GalaxyStore::Object>& objects) {
    // Starts as null and becomes an object at the first key, so the reply maps "1", "2" and so on
    // to entries; it is not an array and has no "0".
    nlohmann::ordered_json positions;
    for (int p = 1; p <= PlanetFounding::positions; ++p) {
        nlohmann::ordered_json entry = {{"empty", true}};
        // The entry is overwritten by each match, so of two such objects at one position the later
        // in the list shows. Other types leave it empty.
        for (const auto& o : objects)
            if (o.position == p && (o.type == "asteroid" || o.type == "renegade"))
                entry = {{"empty", false},
                         {"name", o.type == "asteroid" ? "Asteroid" : "Renegade"},
                         {"images", ""}};
        // Runs after the objects so that a planet replaces an asteroid or renegade base at the
        // same position. Swapping the two loops would let the object hide the planet.
        for (const auto& planet : planets)
            if (planet.position == p)
                entry = {{"empty", false},
                         {"name", planet.name},
                         {"images", "planets/planet_" + std::to_string(planet.picture) + ".png"},
                         {"player", planet.owner},
                         {"planet_id", planet.id}};
        positions[std::to_string(p)] = std::move(entry);
    }
    return positions;
}

}  // namespace

// Both methods keep the default rules: a session and a world are required, and they run in a read
// transaction, so neither handler may write.
void GalaxyMethods::install(MethodDispatcher& methods) {
    methods.add("Galaxy_Fetch", {.errors = ErrorShape::Form}, &GalaxyMethods::galaxy);
    methods.add("Search_Fetch", {}, &GalaxyMethods::search);
}

Reply GalaxyMethods::galaxy(MethodContext& ctx) {
    GalaxyStore galaxy(ctx.db);
    nlohmann::ordered_json reply;
    auto galaxyText = ctx.params.text("galaxy");
    // Without a galaxy the whole world is listed, and solar and type are not looked at.
    if (!galaxyText) {
        auto objects = galaxy.objects(ctx.universe.key, ctx.world);
        if (!objects) return Reply::systemError();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& o : *objects) list.push_back(worldObject(o));
        reply["objects"] = std::move(list);
        return Reply::ok(std::move(reply));
    }
    auto g = RequestParams::parseInt(*galaxyText);
    auto solar = RequestParams::parseInt(ctx.params.text("solar").value_or(""));
    // The ranges are checked on the parsed values before they are narrowed to int. Text that is no
    // number fails here just like a number out of range.
    bool galaxyIn = g && *g >= 1 && *g <= PlanetFounding::galaxies;
    bool systemIn = solar && *solar >= 1 && *solar <= PlanetFounding::systems;
    auto type = ctx.params.text("type");
    bool planets = type && *type == "planets";
    // A system or galaxy the world lacks has no sun: the search steps back from it.
    if (planets && g && solar && (!galaxyIn || !systemIn)) {
        // Only numbers reach this reply. Text that cannot be parsed, or a request for another
        // type, falls through to the form errors below, galaxy first.
        reply["sun"] = false;
        return Reply::ok(std::move(reply));
    }
    if (!galaxyIn) return Reply::formError("Not valid galaxy");
    if (!systemIn) return Reply::formError("Not valid solar system");
    // Both values passed their range checks, so the narrowing cannot change them.
    int gi = static_cast<int>(*g), si = static_cast<int>(*solar);
    // Read for both remaining replies: the planet view fills positions from it, and the plain view
    // lists it as it is.
    auto objects = galaxy.objectsIn(ctx.universe.key, ctx.world, gi, si);
    if (!objects) return Reply::systemError();
    if (planets) {
        auto found = galaxy.planetsIn(ctx.universe.key, ctx.world, gi, si);
        if (!found) return Reply::systemError();
        // The picture follows from the coordinates alone, so a system keeps its sun between
        // requests. The result lies between 1 and 8: galaxy 2, system 7 gives 107, remainder 3,
        // picture 4. Here "sun" is an object, where a missing system gets false.
        reply["sun"] = {{"picture", 1 + (gi * 50 + si) % 8}};
        reply["items"] = {{"positions", positionsJson(*found, *objects)}};
        return Reply::ok(std::move(reply));
    }
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (const auto& o : *objects) results.push_back(systemObject(o));
    reply["results"] = std::move(results);
    return Reply::ok(std::move(reply));
}

// Both points limits are required, while the galaxy limits are optional. When both points limits
// are bad, the reply speaks of points_up, which is tested first.
Reply GalaxyMethods::search(MethodContext& ctx) {
    auto up = ctx.params.requiredInt("points_up");
    auto down = ctx.params.requiredInt("points_down");
    if (!up) return up.error();
    if (!down) return down.error();
    // An absent limit and an unreadable one both fall back to the default, 99 here and 0 for
    // c1_down, so a bad galaxy limit is not refused.
    auto c1Up = RequestParams::parseInt(ctx.params.text("c1_up").value_or("99")).value_or(99);
    auto c1Down = RequestParams::parseInt(ctx.params.text("c1_down").value_or("0")).value_or(0);
    auto found =
        GalaxyStore(ctx.db).search(ctx.universe.key, ctx.world, ctx.accountId, *down, *up, c1Down, c1Up);
    if (!found) return Reply::systemError();
    nlohmann::ordered_json reply;
    // Finding nobody is still an ok reply, with an "error" text in place of "results"; a reader
    // must look for that key, not at the status.
    if (found->empty()) {
        reply["error"] = "There are no results within the given criteria.";
        return Reply::ok(std::move(reply));
    }
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (const auto& f : *found)
        results.push_back({{"player_name", f.player},
                           {"c1", std::to_string(f.galaxy)},
                           {"c2", std::to_string(f.system)},
                           {"c3", std::to_string(f.position)},
                           {"player_points", std::to_string(f.points)},
                           {"alliance_name", f.alliance},
                           {"activity_status", activity(f, ctx.now)}});
    reply["results"] = std::move(results);
    return Reply::ok(std::move(reply));
}

}  // namespace kvs
