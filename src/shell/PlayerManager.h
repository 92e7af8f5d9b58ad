#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

// Everything the client knows about the logged-in player between replies. The records of
// planets, items, attacks and commander ships join it with the views that build them.
class PlayerManager : public kv::Behaviour {
public:
    static PlayerManager* instance;

    PlayerManager();
    ~PlayerManager() override;
    // The first one becomes `instance`; a later one destroys its node.
    void onCreate() override;
    void onDestroy() override;

    std::string SessionToken;
    std::string PlayerName;
    std::string Credits;
    std::string Stars;
    std::string Capsules;
    std::string raceId;
    int attacksNumber = 0;
    std::map<std::string, std::string> shipsToSend;
    std::string sendMetal, sendCrystal, sendGas;
    int missionHr = 0, missionMin = 0;
};
