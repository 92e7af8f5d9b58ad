#pragma once

#include <string>

#include "api/FleetForm.h"
#include "fleet/MissionModel.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"
#include "shell/Planet.h"

// The container of the wizard's five screens (time, ships, target, cargo, speed): keeps the ship
// list fresh every 10 seconds while shown and forwards a prepared mission to the senders.
class MissionOptions_Parent : public kv::Behaviour, public kv::SingleInstance<MissionOptions_Parent> {
public:
    static constexpr double kRefreshSeconds = 10.0;

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onDestroy() override;

    Planet currentPlanet;
    OrderedTextMap shipsToSend, ships;
    kv::Node* optionsPanelTime = nullptr;
    kv::Node* optionsPanelShips = nullptr;
    kv::Node* optionsPanelDestination = nullptr;
    kv::Node* optionsPanelCargo = nullptr;
    kv::Node* optionsPanelExtra = nullptr;

    void getShipInfo();
    void OnShipsInfo(const kv::JsonValue& response);
    void OnCommanderShipsInfo(const kv::JsonValue& response);
    void goToShips();
    void goToTime();
    void goToCoordinates();
    void clearAllOptions();
    void setShips(const OrderedTextMap& s) { shipsToSend = s; }
    void setTime(int m, int h);

    // The mission handed over by the chooser's start, with PlayerManager::shipsToSend.
    void sendOn(MissionType mission);
    void sendOnAttack() { sendOn(attack); }
    void sendOnTransport() { sendOn(transport); }
    void sendOnEspionage() { sendOn(espionage); }
    void sendOnStation() { sendOn(station); }
    void sendOnColonize() { sendOn(colonize); }
    void sendOnPirate() { sendOn(pirate); }
    void sendOnAstroploation() { sendOn(astroploation); }
    void sendOnRecycle() { sendOn(recycle); }
    void sendOnRenegadeEspionage() { sendOn(renegadeEspionage); }
    void sendOnRenegadeAttack() { sendOn(renegadeAttack); }
    void sendOnSunSupport() { sendOn(sunSupport); }
    // A space trip is sent by the ships and cargo screens.
    void sendOnSpaceTrip() {}
};
