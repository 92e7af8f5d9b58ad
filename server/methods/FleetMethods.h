#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The fleet reads of the caller: the hostile fleets on their way to the caller's planets
// ("player_attacks_fetch").
class FleetMethods {
  public:
    static void install(MethodDispatcher& methods);

    // [{"fleet_id","de_pl_id","forward_time","server_time"},...] by arrival; [] when none comes.
    static Reply attacks(MethodContext& ctx);
    static Reply send(MethodContext& ctx);
    static Reply devFleets(MethodContext& ctx);
    static Reply galaxy(MethodContext& ctx);
    static Reply search(MethodContext& ctx);
    static Reply ships(MethodContext& ctx);

    // Planets an account may own: the tour's commander can found one more colony.
    static constexpr int basePlanetLimit = 4;
    static constexpr int regulatorPalace = 22;

    // Radar Systems, whose level widens the window in which a player's attack is seen.
    static constexpr int radarSystems = 6;
    static constexpr std::int64_t radarWindowSeconds = 30 * 60;
};

}  // namespace kvs
