/*
 * Switches between the screens of the mission wizard and refreshes the ship list on a timer while
 * the container is shown. Showing it copies the chosen planet, and each refresh asks ShipList for
 * the ships of that copy and passes the two answers back to it. The mission itself is not kept
 * here: sendOn takes the ships from PlayerManager and leaves the request to MissionSenders.
 */
#include "fleet/MissionOptions_Parent.h"

#include "fleet/MissionSenders.h"
#include "fleet/ShipList.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"

void MissionOptions_Parent::onCreate()
{
    claimInstance(this);
    optionsPanelTime = require("missionTimeOptions");
    optionsPanelShips = require("missionShipOptions");
    optionsPanelDestination = require("missionTargetOptions");
    optionsPanelCargo = require("missionCargoOptions");
    optionsPanelExtra = require("missionExtraOptions");
    if (GameManager::instance) GameManager::instance->actionType = "Ships";
}

void MissionOptions_Parent::onShow()
{
    const PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    // An index outside the planet list leaves the planet of the previous show in place.
    if (player && shell && shell->chosenPlanetID >= 0 &&
        static_cast<std::size_t>(shell->chosenPlanetID) < player->planets.size())
        currentPlanet = player->planets[shell->chosenPlanetID];
    // Drops a timer left from an earlier show, so that two never fetch side by side.
    cancelInvoke();
    // The first fetch has no delay. It uses the planet copied above, so a planet chosen later
    // counts from the next show.
    invokeRepeating(0, kRefreshSeconds, [this] { getShipInfo(); });
}

void MissionOptions_Parent::onHide() { cancelInvoke(); }
void MissionOptions_Parent::onDestroy() { releaseInstance(); }

void MissionOptions_Parent::getShipInfo()
{
    ShipList::fetch(currentPlanet.id, whileAlive([this](const kv::JsonValue& r) { OnShipsInfo(r); }),
                    whileAlive([this](const kv::JsonValue& r) { OnCommanderShipsInfo(r); }));
}

void MissionOptions_Parent::OnShipsInfo(const kv::JsonValue& response) { ShipList::take(response); }

void MissionOptions_Parent::OnCommanderShipsInfo(const kv::JsonValue& response)
{
    ShipList::takeCommanderShips(response);
}

void MissionOptions_Parent::goToShips()
{
    for (kv::Node* screen : {optionsPanelExtra, optionsPanelCargo, optionsPanelTime, optionsPanelDestination})
        screen->setActive(false);
    optionsPanelShips->setActive(true);
}

// Leaves the cargo and speed screens as they are, whereas goToShips hides them too.
void MissionOptions_Parent::goToTime()
{
    optionsPanelTime->setActive(true);
    optionsPanelShips->setActive(false);
    optionsPanelDestination->setActive(false);
}

void MissionOptions_Parent::goToCoordinates()
{
    optionsPanelTime->setActive(false);
    optionsPanelShips->setActive(false);
    optionsPanelDestination->setActive(true);
}

void MissionOptions_Parent::clearAllOptions()
{
    for (kv::Node* screen : {optionsPanelTime, optionsPanelShips, optionsPanelDestination}) screen->setActive(false);
    node().setActive(false);
}

// Minutes come first and hours second, in the same order as the flight time in
// MissionSenders::spaceTrip.
void MissionOptions_Parent::setTime(int m, int h)
{
    if (!PlayerManager::instance) return;
    PlayerManager::instance->missionMin = m;
    PlayerManager::instance->missionHr = h;
}

void MissionOptions_Parent::sendOn(MissionType mission)
{
    MissionSenders* senders = MissionSenders::instance;
    // A space trip is refused because send passes no flight time; it goes through
    // MissionSenders::spaceTrip instead.
    if (!senders || !PlayerManager::instance || mission == spaceTrip) return;
    senders->send(mission, PlayerManager::instance->shipsToSend);
}
