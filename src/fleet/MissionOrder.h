#pragma once

#include <string>
#include <vector>

#include "api/FleetForm.h"
#include "fleet/MissionModel.h"

// What one "Fleets_Send" of a mission carries, from the wizard's state: the mission's wire name,
// the ships (espionage always flies one spy ship), the target (a space trip flies from its own
// planet and back), the cargo (only transport, station and space trip carry the cargo screen's
// amounts) and the flight time (space trip only). No views and no network; the fleet's speed and
// motivation are read by the request layer when it sends.
class MissionOrder {
public:
    struct Wizard {
        MissionType mission = attack;
        OrderedTextMap ships;                               // as the ships screen chose them
        std::vector<std::string> chosen;                    // the chooser's target: galaxy, system, position
        std::vector<std::string> home;                      // the current planet's coordinates
        std::string metal = "0", crystal = "0", gas = "0";  // the cargo screen's amounts
        int flightMinutes = 0, flightHours = 0;
    };

    std::string type;
    OrderedTextMap ships;
    std::vector<std::string> target;
    std::string metal, crystal, gas;
    std::string flightMinutes, flightHours;

    static MissionOrder of(const Wizard& wizard);
    // Whether `mission` carries the cargo screen's amounts.
    static bool carriesCargo(MissionType mission);

    bool operator==(const MissionOrder&) const = default;
};
