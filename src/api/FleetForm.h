#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"

// A map of texts that keeps the order its entries were added in: ship id -> count for a fleet
// ("ship" goes out in the order the player chose the ships), commander ship -> flag.
using OrderedTextMap = std::vector<std::pair<std::string, std::string>>;

// Sets `key` to `value`, in place when the key is there, else appended.
void setEntry(OrderedTextMap& map, const std::string& key, const std::string& value);

// What a fleet send reads from the game at the moment it is made.
struct FleetSendValues {
    long long cargoSpace = 0;
    std::string speed;           // percent, "100", "90", ...
    std::string chosenSpeedMot;  // percent, "0" for none
    int missionHr = 0, missionMin = 0;
};

struct FleetCargo {
    long long metal = 0, crystal = 0, gas = 0;
};

// The fields of "Fleets_Send" and "Fleets_Check": pure text building, no network.
class FleetForm {
public:
    // A whole number as the client writes them: an optional sign, decimal digits, nothing else.
    static std::optional<long long> wholeNumber(std::string_view text);
    // {"<race>": {"<id>":"<count>",...}}: one space after the first colon, entries in map order.
    static std::string shipField(const std::string& raceId, const OrderedTextMap& ships);
    // {key:value...}; the send writes the entries back to back, the check ends each with a comma.
    static std::string commanderShipField(const OrderedTextMap& map, bool commaAfterEach);
    // Metal first, then crystal, then gas, each at most what is left of `capacity`. A negative
    // amount asked counts as none: it would otherwise free space and create resources.
    static FleetCargo clampCargo(long long capacity, long long metal, long long crystal, long long gas);

    struct SendInput {
        std::string gameId, world, planetId, type, raceId;
        OrderedTextMap ships, commanderShip;
        std::vector<std::string> coordinates;  // galaxy, system, position
        std::string metal, crystal, gas;
        FleetSendValues values;
    };
    // The 19 fields in their order; none when the planet id, an amount or the speed is no whole
    // number (nothing is sent then).
    static std::optional<kv::FormFields> sendFields(const SendInput& input);
};
