#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/JsonValue.h"

// What the fleet activity and the target screen read of their replies, with no view in it: the
// fleets under way ("Dev_Fleets" showFleets), a fleet's details and a recall's result, the ready
// lists of galaxy objects. Every missing key throws kv::JsonReadError, which stops the callback.
class FleetReplies {
public:
    // One fleet row's texts.
    struct Row {
        long long id = 0;
        // The coordinates and the h:m:s times; the row puts their captions before them.
        std::string mission, from, to, arrive, back;
    };
    // The fleets of every group of the reply's second member, in order. A fleet that cannot be read
    // ("id", "time1" or "time2" no whole number, a key missing) ends the list there (logged): the
    // rows before it stand. A reply without groups throws.
    static std::vector<Row> fleetList(const kv::JsonValue& reply);
    // h:m:s of whole seconds, each part shown as 0 below 0.
    static std::string duration(long long seconds);
    // The values of the details reply; the info box puts their captions before them.
    struct Details {
        std::string from, to, scrapMotivation;
        std::vector<std::pair<std::string, std::string>> ships;  // name, count
        // In the order of kCargo.
        std::array<std::string, 5> cargo;
        std::string arrives, home, population;
    };
    // The cargo members of "fleetInfo", in the order the box lists them.
    static constexpr std::array<const char*, 5> kCargo{"metal", "crystal", "gas", "scrap", "cargo"};
    static Details details(const kv::JsonValue& reply);
    // Only the JSON literal true: "true" in quotes, false, 1 or no result are failures.
    static bool recallAccepted(const kv::JsonValue& reply);
    // The opponent search bounds of the player's "resource_points" (the "Dev_Player" playerInfo
    // reply), p: upper (p / 1000) x 2, lower p / 2000.
    static std::pair<long long, long long> searchBounds(const kv::JsonValue& reply);

    // One row of the target screen's ready list of galaxy objects.
    struct Target {
        std::string name;
        std::string score;  // empty for a scrap field: the row keeps its template's text
        std::string c1, c2, c3;
    };
    // The objects of the reply's first member of one type holding at least `leastScrap` scrap, in
    // order. An object of that type whose "scrap" is no whole number ends the list (it throws).
    static std::vector<Target> galaxyTargets(const kv::JsonValue& reply, const std::string& type, long long leastScrap);
};
