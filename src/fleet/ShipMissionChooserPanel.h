#pragma once

#include <string>
#include <vector>

#include "fleet/MissionModel.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"
#include "shell/Planet.h"

namespace kv {
class Button;
}

// The mission part of the attack view: the twelve mission buttons with their help, the mission
// being prepared and its target, the ship list of the current planet kept fresh while shown, and
// the way through the wizard's screens (time, target, ships, cargo, speed) to the sender. Lives
// on the node "AttackViewNew".
class ShipMissionChooserPanel : public kv::Behaviour, public kv::SingleInstance<ShipMissionChooserPanel> {
public:
    static constexpr double kRefreshSeconds = 10.0;
    static constexpr const char* kNoSpyShip = textId("No spyship on planet.");

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onDestroy() override;

    MissionType ChosenMission = spaceTrip;
    Planet currentPlanet;
    kv::Node* missionChooserPanel = nullptr;
    kv::Node* missionList = nullptr;
    std::vector<kv::Button*> missionButtons;
    kv::Node* missionOptions = nullptr;
    kv::Node* missionTimeOptions = nullptr;
    kv::Node* missionShipOptions = nullptr;
    kv::Node* missionTargetOptions = nullptr;
    kv::Node* missionCargoOptions = nullptr;
    kv::Node* missionExtraOptions = nullptr;
    std::string c1, c2, c3;
    bool showError = false;
    bool isCheckingForShip = false;
    bool jumpToShip = false;
    kv::Button* backbutton = nullptr;

    void setMission(int m);
    void missionHelp(int i);
    void showHelp(const std::string& s);
    void openSpaceTrip();
    void openTimeOptions();
    void openShipOptions();
    void openExtraOptions();
    void openCargoOptions();
    void nextFromTime();
    void nextFromShip();
    void startMission();
    void closeOptions();
    void pushBack();
    void startSpaceTripMins(int mins);
    void startSpaceTripHours(int hours);
    void setMissionButtons(bool set);
    void clearAllPanels();
    bool checkForSpyShip() const;

    // The ship list of the current planet, then its commander ships.
    void getShipInfo();
    void OnShipsInfo(const kv::JsonValue& response);
    void OnCommanderShipsInfo(const kv::JsonValue& response);

private:
    void takeCurrentPlanet();
    void shipyardRequired();
    void showTarget();
    void jumpFromGalaxy();
};
