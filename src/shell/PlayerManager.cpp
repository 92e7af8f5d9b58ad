/*
 * Holds the one player store and keeps the attack marks in step with the planet list. takePlanets
 * rebuilds the list and then runs markAttackedPlanets on both the normal and the throwing path.
 */
#include "shell/PlayerManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"

PlayerManager::PlayerManager() = default;

void PlayerManager::onCreate()
{
    if (!claimFirstInstance(this)) {
        spdlog::warn("A second PlayerManager on '{}' removes itself", node().path());
        scene().destroy(&node());
    }
}

void PlayerManager::onDestroy() { releaseInstance(); }

void PlayerManager::markAttackedPlanets()
{
    // Each flag is assigned, not just raised, so a planet whose attack has left the list loses its
    // mark.
    for (Planet& planet : planets)
        planet.isAttacked = std::any_of(attacks.begin(), attacks.end(),
                                        [&](const Attack& attack) { return attack.dePlanetId() == planet.id; });
}

void PlayerManager::takePlanets(const kv::JsonValue& reply)
{
    try {
        // Zeroed first, so a throw leaves 0 here and not an earlier reply's count.
        planetsLeftOut = 0;
        planetsLeftOut = buildPlanetList(reply, planets);
    } catch (...) {
        markAttackedPlanets();
        throw;
    }
    markAttackedPlanets();
}

std::string PlayerManager::race() { return instance ? instance->raceId : std::string(); }

std::string PlayerManager::token() { return instance ? instance->SessionToken : std::string(); }
