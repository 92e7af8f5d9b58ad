/*
 * Builds one fleet request from the shared managers and hands it to the network layer. send takes
 * the target from the chooser, spaceTrip passes a flight time instead, and both meet in sendFleet,
 * which gathers the state and lets MissionOrder::of decide which parts count.
 */
#include "fleet/MissionSenders.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "ui/PlanetText.h"

void MissionSenders::onCreate() { claimInstance(this); }
void MissionSenders::onDestroy() { releaseInstance(); }

void MissionSenders::send(MissionType mission, const OrderedTextMap& ships)
{
    const ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance;
    if (!chooser) return;
    sendFleet(mission, ships, {chooser->c1, chooser->c2, chooser->c3}, 0, 0);
}

void MissionSenders::spaceTrip(const OrderedTextMap& ships, int flightMin, int flightHours)
{
    const PlayerManager* player = PlayerManager::instance;
    if (player) spdlog::info("{} {} {}", player->sendMetal, player->sendGas, player->sendCrystal);
    // The target stays empty because MissionOrder::of uses the home coordinates for a trip.
    sendFleet(MissionType::spaceTrip, ships, {}, flightMin, flightHours);
}

void MissionSenders::sendFleet(MissionType mission, const OrderedTextMap& ships, const std::vector<std::string>& chosen,
                               int flightMin, int flightHours)
{
    NetworkManager* network = NetworkManager::instance;
    const PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    // Nothing is sent unless all three managers exist and the chosen planet is a valid index; with
    // 3 planets, only 0 to 2 pass.
    if (!network || !player || !shell || shell->chosenPlanetID < 0 ||
        static_cast<std::size_t>(shell->chosenPlanetID) >= player->planets.size())
        return;
    currentPlanet = player->planets[shell->chosenPlanetID];
    MissionOrder::Wizard wizard;
    wizard.mission = mission;
    wizard.ships = ships;
    wizard.chosen = chosen;
    for (int i = 0; i < 3; ++i) wizard.home.push_back(PlanetText::shortest(currentPlanet.coordinates[i]));
    // Cargo is copied whatever the mission; MissionOrder::of turns it to "0" for those that carry
    // none.
    wizard.metal = player->sendMetal;
    wizard.crystal = player->sendCrystal;
    wizard.gas = player->sendGas;
    wizard.flightMinutes = flightMin;
    wizard.flightHours = flightHours;
    MissionOrder order = MissionOrder::of(wizard);
    network->SendFleets(player->SessionToken, network->gameId, network->server, currentPlanet.id, order.type,
                        order.ships, {{"11", "0"}}, player->raceId, order.target, order.flightMinutes,
                        order.flightHours, order.metal, order.crystal, order.gas, &MissionSenders::test);
}
