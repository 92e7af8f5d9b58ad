#include "server/methods/FleetMethods.h"

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/RaidSchedule.h"
#include "server/stores/FleetStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

void FleetMethods::install(MethodDispatcher& methods) {
    methods.add("player_attacks_fetch", {}, &FleetMethods::attacks);
}

Reply FleetMethods::attacks(MethodContext& ctx) {
    auto radar = ScienceStore(ctx.db).level(ctx.accountId, radarSystems);
    if (!radar) return Reply::systemError();
    // Renegade raids always show; another player's hostile fleet only within the radar's window.
    auto incoming = FleetStore(ctx.db).incoming(ctx.accountId, ctx.now, RaidSchedule::mission,
                                                radarWindowSeconds * (1 + *radar));
    if (!incoming) return Reply::systemError();
    std::string serverTime = TimeText::dateTime(ctx.now);
    nlohmann::ordered_json attacks = nlohmann::ordered_json::array();
    for (const auto& fleet : *incoming) {
        nlohmann::ordered_json entry;
        entry["fleet_id"] = fleet.fleetId;
        entry["de_pl_id"] = fleet.targetPlanetId;
        entry["forward_time"] = TimeText::dateTime(fleet.arriveAt);
        entry["server_time"] = serverTime;
        attacks.push_back(std::move(entry));
    }
    return Reply::ok(std::move(attacks));
}

}  // namespace kvs
