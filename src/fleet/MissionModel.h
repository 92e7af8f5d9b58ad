#pragma once

#include <optional>
#include <string>

// The twelve missions, by the values the server and the views share. The chooser lists them in
// button order, which puts the two renegade missions before sun support.
enum MissionType : int {
    spaceTrip = 0,
    attack = 1,
    transport = 2,
    espionage = 3,
    station = 4,
    colonize = 5,
    pirate = 6,
    astroploation = 7,
    recycle = 8,
    sunSupport = 9,
    renegadeEspionage = 10,
    renegadeAttack = 11,
};

// What the galaxy search shows at a position.
enum GalaxyObject : int {
    planetEnemy = 0,
    planetPlayer = 1,
    renegade = 2,
    asteroid = 3,
    sun = 4,
    empty = 5,
};

// The shared vocabulary of the fleet views: names, buttons, help, which ships a mission offers
// and which screen comes next.
class MissionModel {
public:
    static constexpr int kMissionCount = 12;
    // Ship kinds with a fixed role.
    static constexpr int kColonyShip = 10;
    static constexpr int kRecycler = 11;
    static constexpr int kSpyShip = 12;
    static constexpr int kSolarSatellite = 13;

    // The "type" sent with the fleet ("colonise", "astroploatation", "renegadesAttack", ...).
    static const char* wireName(MissionType mission);
    // The enumerator as written ("renegadeAttack"), for the log.
    static const char* enumeratorName(MissionType mission);
    // Mission button 0..11 -> its mission; none outside.
    static std::optional<MissionType> missionForButton(int button);
    // The help text of help button 0..11; none outside.
    static std::optional<std::string> helpText(int index);
    // Whether the ships screen offers ship kind `shipId` for `mission`.
    static bool offersShip(MissionType mission, int shipId);
    // Whether the cargo screen follows the ships screen (else the speed screen does).
    static bool hasCargoScreen(MissionType mission);
    // The missions that fly one spy ship and skip the ships screen.
    static bool isEspionage(MissionType mission);
};
