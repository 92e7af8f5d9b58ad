#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The economy of the caller's planets (rule book sections 4 and 5): the lists of buildings,
// sciences, ship upgrades, ships and defences with their orders and cancels, demolition, the boost
// of a process, and the commander ships (form calls). Rules are ProcessEngine's and ItemRules'.
class EconomyMethods {
  public:
    static void install(MethodDispatcher& methods);

    static Reply buildings(MethodContext& ctx);
    static Reply construct(MethodContext& ctx);
    static Reply cancelBuilding(MethodContext& ctx);
    static Reply demolish(MethodContext& ctx);
    static Reply sciences(MethodContext& ctx);
    static Reply research(MethodContext& ctx);
    static Reply cancelScience(MethodContext& ctx);
    static Reply upgrades(MethodContext& ctx);
    static Reply startUpgrade(MethodContext& ctx);
    static Reply cancelUpgrade(MethodContext& ctx);
    static Reply technics(MethodContext& ctx);
    static Reply ships(MethodContext& ctx);
    static Reply trainShips(MethodContext& ctx);
    static Reply cancelShips(MethodContext& ctx);
    static Reply defences(MethodContext& ctx);
    static Reply trainDefences(MethodContext& ctx);
    static Reply cancelDefences(MethodContext& ctx);
    static Reply boost(MethodContext& ctx);
    static Reply commanderShips(MethodContext& ctx);
    static Reply trainCommander(MethodContext& ctx);
    static Reply buyCommander(MethodContext& ctx);
    static Reply commanderUpgrades(MethodContext& ctx);
    static Reply startCommanderUpgrade(MethodContext& ctx);
    static Reply buyCommanderUpgrade(MethodContext& ctx);
    static Reply cancelCommander(MethodContext& ctx);
    static Reply cancelCommanderUpgrade(MethodContext& ctx);
    static Reply commanderQueue(MethodContext& ctx);
    static Reply commanderUpgradeQueue(MethodContext& ctx);
};

}  // namespace kvs
