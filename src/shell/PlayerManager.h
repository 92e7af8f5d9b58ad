#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/FleetForm.h"
#include "platform/Behaviour.h"
#include "platform/SingleInstance.h"
#include "shell/Attack.h"
#include "shell/Building.h"
#include "shell/CommanderShip.h"
#include "shell/Defence.h"
#include "shell/Planet.h"
#include "shell/Science.h"
#include "shell/Ship.h"
#include "shell/Upgrade.h"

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
    // The item lists of the current planet. Shared: a row keeps the record it shows when a new
    // reply replaces the list, until it looks its id up again.
    std::vector<std::shared_ptr<Building>> buildings;
    std::vector<std::shared_ptr<Science>> sciences;
    std::vector<std::shared_ptr<Upgrade>> upgrades;
    std::vector<std::shared_ptr<Ship>> ships;
    std::vector<std::shared_ptr<Defence>> defences;
    // Commander ship n sits in slot n - 1.
    std::vector<std::shared_ptr<CommanderShip>> comShips;
    std::vector<Attack> attacks;
    int attacksNumber = 0;

    // Marks exactly the planets that an attack of `attacks` targets.
    void markAttackedPlanets();
    // Rebuilds `planets` from a planet list reply (buildPlanetList) and marks them from the last
    // attacks reply, so that no view's refresh makes the attack markers blink off until the next
    // one. On a failing planet the planets before it are kept, marked, and the failure is thrown
    // on. Every view that reads the planet list takes it through here.
    void takePlanets(const kv::JsonValue& reply);
    // Planets of the last planet list reply past the ones kept (ListCap).
    std::size_t planetsLeftOut = 0;
    // Ship id -> count, in the order the ships were chosen: the fleet form keeps that order.
    OrderedTextMap shipsToSend;
    std::string sendMetal, sendCrystal, sendGas;
    int missionHr = 0, missionMin = 0;

    // The player's race id, empty without a PlayerManager: the pictures of ships, upgrades and
    // defences depend on it.
    static std::string race();
    // The session token, empty without a PlayerManager.
    static std::string token();
};
