#pragma once

#include <string>
#include <vector>

#include "platform/JsonValue.h"

// One result of the player search ("Search_Fetch").
class Opponent {
public:
    // Reads "player_name", "c1", "c2", "c3" and "player_points"; a missing key throws
    // kv::JsonReadError (the callback that builds the list stops).
    explicit Opponent(const kv::JsonValue& response);

    std::string Name;
    std::vector<std::string> Coordinates;
    std::string score;

    const std::string& getName() const { return Name; }
    const std::string& getScore() const { return score; }
    const std::string& c1() const { return Coordinates[0]; }
    const std::string& c2() const { return Coordinates[1]; }
    const std::string& c3() const { return Coordinates[2]; }
};
