#pragma once

#include <string>
#include <vector>

#include "platform/JsonValue.h"

// One of the player's planets, from one planet object of the planet list reply.
struct Planet {
    std::string name;
    std::string pictureId;
    int ozone = 0;
    std::string id;
    int metal = 0;
    int crystal = 0;
    int gas = 0;
    int pop = 0;
    int popUsed = 0;
    int defPopUsed = 0;
    int energy = 0;
    int recycle = 0;
    float coordinates[3] = {0, 0, 0};  // galaxy, solar system, position
    float storage = 0;
    bool ozoneProblem = false;
    bool ozoneWarning = false;
    int IsTeam = 0;
    bool isAttacked = false;
    double metalPercent = 0;
    double crystalPercent = 0;
    double gasPercent = 0;
    double popUsedPercent = 0;
    double defPopPercent = 0;

    // Reads the keys in their fixed order; a planet object without "name" leaves everything empty.
    // A read failure throws kv::JsonReadError (the callback that builds the list stops).
    static Planet fromJson(const kv::JsonValue& object);
    // The coordinates as galaxy:system:position.
    std::string coordinatesText() const;
};

// Replaces `planets` from a planet list reply: an object of planet objects in order, or an array
// (no planets). On a failing planet the list is cut to the planets built before it, and the
// failure is thrown on. At most ListCap::kMostRows planets are kept; returns how many more the
// reply listed.
std::size_t buildPlanetList(const kv::JsonValue& reply, std::vector<Planet>& planets);
