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
    std::map<std::string, std::string> shipsToSend;
    std::string sendMetal, sendCrystal, sendGas;
    int missionHr = 0, missionMin = 0;
};
