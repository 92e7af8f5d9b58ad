#pragma once

#include <string>

#include "api/FleetForm.h"
#include "fleet/MissionModel.h"
#include "fleet/MissionOrder.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"
#include "shell/Planet.h"

// Turns a prepared mission into one "Fleets_Send" from the current planet: what it carries is
// MissionOrder's, from the chooser's target, the ships given and the cargo screen's amounts. The
// request layer tells the player the outcome.
class MissionSenders : public kv::Behaviour, public kv::SingleInstance<MissionSenders> {
public:
    void onCreate() override;
    void onDestroy() override;

    Planet currentPlanet;

    void attackMission(const OrderedTextMap& ships) { send(attack, ships); }
    void transportMission(const OrderedTextMap& ships) { send(transport, ships); }
    void espionageMission(const OrderedTextMap& ships) { send(espionage, ships); }
    void stationMission(const OrderedTextMap& ships) { send(station, ships); }
    void colonizeMission(const OrderedTextMap& ships) { send(colonize, ships); }
    void pirateMission(const OrderedTextMap& ships) { send(pirate, ships); }
    void astroploationMission(const OrderedTextMap& ships) { send(astroploation, ships); }
    void recycleMission(const OrderedTextMap& ships) { send(recycle, ships); }
    void renegadeEspionageMission(const OrderedTextMap& ships) { send(renegadeEspionage, ships); }
    void renegadeAttackMission(const OrderedTextMap& ships) { send(renegadeAttack, ships); }
    void sunSupportMission(const OrderedTextMap& ships) { send(sunSupport, ships); }
    void spaceTrip(const OrderedTextMap& ships, int flightMin, int flightHours);
    // The callback of every send: the outcome is the request layer's message.
    static void test(const kv::JsonValue&) {}

    // Any mission but space trip with the target of the chooser.
    void send(MissionType mission, const OrderedTextMap& ships);

private:
    // What is sent is MissionOrder's; `chosen` is the chooser's target.
    void sendFleet(MissionType mission, const OrderedTextMap& ships, const std::vector<std::string>& chosen,
                   int flightMin, int flightHours);
};
