#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SingleInstance.h"
#include "shell/Attack.h"
#include "shell/Planet.h"

// Everything the client knows about the logged-in player between replies. It holds what the
// views write; it fetches nothing itself.
class PlayerManager : public kv::Behaviour, public kv::SingleInstance<PlayerManager> {
public:
    PlayerManager();
    // The first one becomes `instance`; a later one destroys its node.
    void onCreate() override;
    void onDestroy() override;

    std::string SessionToken;
    std::string PlayerName;
    std::string Credits;
    std::string Stars;
    std::string Capsules;
    std::string raceId;
    // In reply order; GameManager::chosenPlanetID indexes it.
    std::vector<Planet> planets;
    std::vector<Attack> attacks;
    int attacksNumber = 0;

    // Marks exactly the planets that an attack of `attacks` targets.
    void markAttackedPlanets();
    // Rebuilds `planets` from a planet list reply (buildPlanetList) and marks them from the last
    // attacks reply, so that no view's refresh makes the attack markers blink off until the next
    // one. On a failing planet the planets before it are kept, marked, and the failure is thrown
    // on. Every view that reads the planet list takes it through here.
    void takePlanets(const kv::JsonValue& reply);
    std::map<std::string, std::string> shipsToSend;
    std::string sendMetal, sendCrystal, sendGas;
    int missionHr = 0, missionMin = 0;
};
