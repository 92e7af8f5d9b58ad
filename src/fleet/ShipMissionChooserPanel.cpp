/*
 * Leads the player through the mission wizard: a chosen mission opens its first screen, the next
 * steps show one screen at a time, and startMission passes the mission to MissionOptions_Parent.
 * While the panel is shown, a timer keeps requesting the ships, and the replies also drive the
 * wizard through two flags: isCheckingForShip holds espionage back until a spy ship is found, and
 * jumpToShip skips ahead when the mission came from the galaxy search. Each flag is cleared once
 * served, so later refreshes do not move the player again.
 */
#include "fleet/ShipMissionChooserPanel.h"

#include <spdlog/spdlog.h>

#include "fleet/InfoBox.h"
#include "fleet/MissionOptions_Parent.h"
#include "fleet/MissionSenders.h"
#include "fleet/ShipList.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

void ShipMissionChooserPanel::onCreate()
{
    claimInstance(this);
    missionChooserPanel = &node();
    missionList = require("missionList");
    missionOptions = require("missionOptions");
    missionTimeOptions = require("missionTimeOptions");
    missionShipOptions = require("missionShipOptions");
    missionTargetOptions = require("missionTargetOptions");
    missionCargoOptions = require("missionCargoOptions");
    missionExtraOptions = require("missionExtraOptions");
    backbutton = requireInScene<kv::Button>("attackBack");
    for (int m = 0; m < MissionModel::kMissionCount; ++m) {
        std::string name = "Mission_" + std::to_string(m);
        missionButtons.push_back(require<kv::Button>(name));
        wire(name, [this, m] { setMission(m); });
        wire("MissionHelp_" + std::to_string(m), [this, m] { missionHelp(m); });
    }
    if (GameManager* shell = GameManager::instance) {
        keep(shell->onShipyardRequired.add(whileAlive([this] { shipyardRequired(); })));
        keep(shell->onCloseMissionOptions.add(whileAlive([this] { closeOptions(); })));
        // takeCommanderShips accepts replies only under this action type.
        shell->actionType = "Ships";
    }
}

// Allows one shipyard notice per showing, and cancels the old timer before starting a new one so
// that two refreshes never run side by side.
void ShipMissionChooserPanel::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    takeCurrentPlanet();
    showError = true;
    cancelInvoke();
    invokeRepeating(0, kRefreshSeconds, [this] { getShipInfo(); });
}

void ShipMissionChooserPanel::onHide() { cancelInvoke(); }

void ShipMissionChooserPanel::onDestroy() { releaseInstance(); }

// Copies the chosen planet; an index out of range keeps the previous one. It runs again before
// each ship request, so a changed choice of planet is picked up.
void ShipMissionChooserPanel::takeCurrentPlanet()
{
    const PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    if (!player || !shell) return;
    int chosen = shell->chosenPlanetID;
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < player->planets.size())
        currentPlanet = player->planets[chosen];
}

// The notice can come again with each refresh, so the flag lets just the first one press the back
// button.
void ShipMissionChooserPanel::shipyardRequired()
{
    if (!showError) return;
    showError = false;
    pushBack();
}

// m is a button number, which missionForButton turns into a mission; an unknown number changes no
// panel. Any ship check still waiting from an earlier choice is dropped first.
void ShipMissionChooserPanel::setMission(int m)
{
    SoundManager::playBeep();
    isCheckingForShip = false;
    auto mission = MissionModel::missionForButton(m);
    if (!mission) return;
    ChosenMission = *mission;
    GameManager* shell = GameManager::instance;
    switch (ChosenMission) {
        case spaceTrip:
            clearAllPanels();
            openSpaceTrip();
            break;
        case espionage:
            // Espionage shows no screen yet: OnShipsInfo opens the target screen or reports that
            // no spy ship is there.
            isCheckingForShip = true;
            if (shell) shell->speed = "100";
            clearAllPanels();
            getShipInfo();
            break;
        case station:
            if (shell) shell->speed = "100";
            clearAllPanels();
            getShipInfo();
            showTarget();
            break;
        default:
            clearAllPanels();
            showTarget();
            break;
    }
}

void ShipMissionChooserPanel::showTarget() { missionTargetOptions->setActive(true); }

void ShipMissionChooserPanel::openSpaceTrip()
{
    SoundManager::playBeep();
    missionOptions->setActive(true);
    missionTimeOptions->setActive(true);
    missionShipOptions->setActive(false);
}

void ShipMissionChooserPanel::getShipInfo()
{
    takeCurrentPlanet();
    ShipList::fetch(currentPlanet.id, whileAlive([this](const kv::JsonValue& r) { OnShipsInfo(r); }),
                    whileAlive([this](const kv::JsonValue& r) { OnCommanderShipsInfo(r); }));
}

// An empty ship list leaves isCheckingForShip set, so the check waits for a later reply that holds
// ships. The mission buttons are enabled and a pending galaxy jump is made in either case.
void ShipMissionChooserPanel::OnShipsInfo(const kv::JsonValue& response)
{
    std::size_t kinds = ShipList::take(response);
    if (kinds > 0) {
        if (isCheckingForShip) {
            if (MissionModel::isEspionage(ChosenMission) && checkForSpyShip()) {
                clearAllPanels();
                showTarget();
            } else {
                if (GameManager::instance) GameManager::instance->EnableDynamicView(kNoSpyShip, "oneButtonError");
                missionOptions->setActive(false);
            }
        }
        isCheckingForShip = false;
        spdlog::info("Done checking for ship type");
        missionList->setActive(true);
    }
    setMissionButtons(true);
    if (jumpToShip) jumpFromGalaxy();
}

// The target is already known, so the target screen is skipped. Espionage and colonize also have
// their ships filled in here and go straight to the extra options; other missions start at the
// ship screen.
void ShipMissionChooserPanel::jumpFromGalaxy()
{
    clearAllPanels();
    PlayerManager* player = PlayerManager::instance;
    if (MissionModel::isEspionage(ChosenMission)) {
        spdlog::info("ESPIONAGE");
        if (player) player->shipsToSend = {{"12", "1"}};
        missionExtraOptions->setActive(true);
    } else if (ChosenMission == colonize) {
        spdlog::info("COLONIZE");
        if (player) player->shipsToSend = {{"10", "1"}};
        missionExtraOptions->setActive(true);
    } else {
        missionShipOptions->setActive(true);
    }
    if (GameManager* shell = GameManager::instance) {
        shell->speed = "100";
        shell->chosenSpeedMot = "0";
    }
    // Without this the next refresh would throw the player back to this screen.
    jumpToShip = false;
}

void ShipMissionChooserPanel::OnCommanderShipsInfo(const kv::JsonValue& response)
{
    ShipList::takeCommanderShips(response);
}

bool ShipMissionChooserPanel::checkForSpyShip() const { return ShipList::hasAvailable(MissionModel::kSpyShip); }

void ShipMissionChooserPanel::openTimeOptions()
{
    SoundManager::playBeep();
    clearAllPanels();
    missionTimeOptions->setActive(true);
}

// Moves on for a space trip only, the one mission that setMission starts on the time screen.
void ShipMissionChooserPanel::nextFromTime()
{
    SoundManager::playBeep();
    if (ChosenMission == spaceTrip) openShipOptions();
}

// Espionage has a fixed ship choice, so it skips the ship screen and goes on to the extra options.
void ShipMissionChooserPanel::openShipOptions()
{
    SoundManager::playBeep();
    if (MissionModel::isEspionage(ChosenMission)) {
        if (PlayerManager::instance) PlayerManager::instance->shipsToSend = {{"12", "1"}};
        clearAllPanels();
        openExtraOptions();
        return;
    }
    clearAllPanels();
    missionShipOptions->setActive(true);
}

// The cargo screen comes in between only for missions that have one.
void ShipMissionChooserPanel::nextFromShip()
{
    SoundManager::playBeep();
    if (MissionModel::hasCargoScreen(ChosenMission))
        openCargoOptions();
    else
        openExtraOptions();
}

void ShipMissionChooserPanel::openExtraOptions()
{
    SoundManager::playBeep();
    clearAllPanels();
    missionExtraOptions->setActive(true);
}

void ShipMissionChooserPanel::openCargoOptions()
{
    SoundManager::playBeep();
    clearAllPanels();
    missionCargoOptions->setActive(true);
}

void ShipMissionChooserPanel::startMission()
{
    SoundManager::playBeep();
    closeOptions();
    if (MissionOptions_Parent::instance) MissionOptions_Parent::instance->sendOn(ChosenMission);
}

// The order matters: clearAllPanels turns missionOptions on, so it has to be turned off
// afterwards.
void ShipMissionChooserPanel::closeOptions()
{
    SoundManager::playBeep();
    clearAllPanels();
    missionOptions->setActive(false);
}

// Clicks the real button, so that leaving this way runs the same handlers as a press by the
// player.
void ShipMissionChooserPanel::pushBack()
{
    SoundManager::playBeep();
    backbutton->click();
}

// Locks the mission buttons once a trip starts; the next ship reply unlocks them in OnShipsInfo.
void ShipMissionChooserPanel::startSpaceTripMins(int) { setMissionButtons(false); }
void ShipMissionChooserPanel::startSpaceTripHours(int) { setMissionButtons(false); }

void ShipMissionChooserPanel::setMissionButtons(bool set)
{
    for (kv::Button* button : missionButtons) button->setInteractable(set);
}

// Leaves the surrounding missionOptions on with no screen in it, so a caller then turns on the
// screen it wants, waits for a reply that does, or hides missionOptions.
void ShipMissionChooserPanel::clearAllPanels()
{
    missionOptions->setActive(true);
    for (kv::Node* screen :
         {missionTimeOptions, missionShipOptions, missionTargetOptions, missionExtraOptions, missionCargoOptions})
        screen->setActive(false);
}

// A number without a help text opens no box.
void ShipMissionChooserPanel::missionHelp(int i)
{
    SoundManager::playBeep();
    if (auto text = MissionModel::helpText(i)) showHelp(*text);
}

void ShipMissionChooserPanel::showHelp(const std::string& s)
{
    SoundManager::playBeep();
    InfoBox::show(s);
}
