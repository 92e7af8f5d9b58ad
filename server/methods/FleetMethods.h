#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The fleet methods (rule book 6.1, 6.2, 6.3): orders, their check, the caller's fleets under way
// with recall and details, and the hostile fleets on their way to the caller's planets.
class FleetMethods {
  public:
    static void install(MethodDispatcher& methods);

    // [{"fleet_id","de_pl_id","forward_time","server_time"},...] by arrival; [] when none comes.
    static Reply attacks(MethodContext& ctx);
    static Reply send(MethodContext& ctx);
    static Reply check(MethodContext& ctx);
    static Reply devFleets(MethodContext& ctx);
    // The fleets under way that left one planet of the caller, grouped as showFleets.
    static Reply fromPlanet(MethodContext& ctx);
    static Reply details(MethodContext& ctx);
    // {"fleet_id","state"} of one fleet of the caller.
    static Reply state(MethodContext& ctx);

    // Radar Systems, whose level widens the window in which a player's attack is seen.
    static constexpr int radarSystems = 6;
    static constexpr std::int64_t radarWindowSeconds = 30 * 60;
};

}  // namespace kvs
