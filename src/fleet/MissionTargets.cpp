/*
 * Maps a mission to the kind of galaxy object it targets and picks those objects from a reply; a
 * mission without such a kind gives an empty list.
 */
#include "fleet/MissionTargets.h"

std::optional<MissionTargets::Wanted> MissionTargets::wanted(MissionType mission)
{
    switch (mission) {
        case astroploation:
            return Wanted{"asteroid", 1};
        case recycle:
            return Wanted{"scrap", 1};
        case renegadeEspionage:
        // Both renegade missions choose from the same targets.
        case renegadeAttack:
            return Wanted{"renegade", 0};
        default:
            return std::nullopt;
    }
}

std::vector<FleetReplies::Target> MissionTargets::of(const kv::JsonValue& reply, MissionType mission)
{
    auto objects = wanted(mission);
    if (!objects) return {};
    return FleetReplies::galaxyTargets(reply, objects->type, objects->leastScrap);
}
