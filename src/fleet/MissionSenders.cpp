/*
 * Gathers what a fleet request needs from the chooser, PlayerManager and GameManager and passes it
 * to NetworkManager in a single call. Ordinary missions enter through send with the chooser's
 * target and no flight time; a space trip enters with its own time and the departure planet as
 * target. Both paths meet in sendFleet, and a missing manager or an invalid planet index ends them
 * without a message.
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

bool MissionSenders::carriesCargo(MissionType mission)
{
    // The qualifier is needed for the last value only: inside this class the plain name means the
    // member function spaceTrip.
    return mission == transport || mission == station || mission == MissionType::spaceTrip;
}

void MissionSenders::send(MissionType mission, const OrderedTextMap& ships)
{
    const ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance;
    if (!chooser) return;
    // Espionage always flies one spy ship, whatever was chosen.
    OrderedTextMap spy{{"12", "1"}};
    sendFleet(mission, mission == espionage ? spy : ships, {chooser->c1, chooser->c2, chooser->c3}, 0, 0);
}

void MissionSenders::spaceTrip(const OrderedTextMap& ships, int flightMin, int flightHours)
{
    const PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    if (!player || !shell || shell->chosenPlanetID < 0 ||
        static_cast<std::size_t>(shell->chosenPlanetID) >= player->planets.size())
        return;
    const Planet& home = player->planets[shell->chosenPlanetID];
    spdlog::info("{} {} {}", player->sendMetal, player->sendGas, player->sendCrystal);
    // The target is the planet the fleet leaves from, with its coordinates turned into texts.
    sendFleet(MissionType::spaceTrip, ships,
              {PlanetText::shortest(home.coordinates[0]), PlanetText::shortest(home.coordinates[1]),
               PlanetText::shortest(home.coordinates[2])},
              flightMin, flightHours);
}

void MissionSenders::sendFleet(MissionType mission, const OrderedTextMap& ships, const std::vector<std::string>& target,
                               int flightMin, int flightHours)
{
    NetworkManager* network = NetworkManager::instance;
    const PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    // The index is checked here too, because send arrives without having looked at the planet.
    if (!network || !player || !shell || shell->chosenPlanetID < 0 ||
        static_cast<std::size_t>(shell->chosenPlanetID) >= player->planets.size())
        return;
    currentPlanet = player->planets[shell->chosenPlanetID];
    bool cargo = carriesCargo(mission);
    // The amounts go out as metal, crystal, gas. A mission without cargo sends "0" for each, even
    // if sendMetal still holds "500".
    network->SendFleets(player->SessionToken, network->gameId, network->server, currentPlanet.id,
                        MissionModel::wireName(mission), ships, {{"11", "0"}}, player->raceId, target,
                        std::to_string(flightMin), std::to_string(flightHours), cargo ? player->sendMetal : "0",
                        cargo ? player->sendCrystal : "0", cargo ? player->sendGas : "0", &MissionSenders::test);
}
