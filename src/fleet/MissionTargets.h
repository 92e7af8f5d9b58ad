#pragma once

#include <optional>
#include <vector>

#include "fleet/FleetReplies.h"
#include "fleet/MissionModel.h"
#include "platform/JsonValue.h"

// The target screen's ready list: which galaxy objects a mission lists (asteroids holding scrap
// for astroploitation, scrap fields holding scrap for recycling, every renegade base for the
// renegade missions) and those of a galaxy objects reply. No views in it.
class MissionTargets {
public:
    struct Wanted {
        const char* type;
        long long leastScrap;
    };
    // None for a mission that lists no galaxy objects.
    static std::optional<Wanted> wanted(MissionType mission);
    // The reply's objects that `mission` lists, in order; empty for a mission that lists none.
    static std::vector<FleetReplies::Target> of(const kv::JsonValue& reply, MissionType mission);
};
