/*
 * Holds the fixed rules of the missions in tables and switches, with no state that changes. Two
 * numberings meet here: names are looked up by MissionType value, while buttons and help texts go
 * by button order, and the two part ways from 9 on. missionForButton is the bridge from the second
 * to the first. The remaining methods take a mission and decide which ships it offers and which
 * screens it passes through.
 */
#include "fleet/MissionModel.h"
#include "shell/LanguageManager.h"

#include <array>

namespace {

// The two spellings differ for colonizing, for asteroids and for both renegade missions, so
// neither can stand in for the other.
struct MissionNames {
    const char* wire;
    const char* enumerator;
};

// Indexed by the MissionType value, so the rows must keep the order of the enum: sunSupport at 9,
// then the two renegade missions. A row moved to button order would send the wrong type with a
// fleet.
constexpr std::array<MissionNames, MissionModel::kMissionCount> kNames{{
    {"spaceTrip", "spaceTrip"},
    {"attack", "attack"},
    {"transport", "transport"},
    {"espionage", "espionage"},
    {"station", "station"},
    {"colonise", "colonize"},
    {"pirate", "pirate"},
    {"astroploatation", "astroploation"},
    {"recycle", "recycle"},
    {"sunSupport", "sunSupport"},
    {"renegadesEspionage", "renegadeEspionage"},
    {"renegadesAttack", "renegadeAttack"},
}};

// text-ids: begin
const std::array<const char*, MissionModel::kMissionCount> kHelp{{
    "a. Purpose: Send your fleet on a safe flight. The fleet will be same but not your planet. \n\nb.Ships that can be "
    "used: All ships\n\nc.How to: Press on the fleet icon then send fleet in to space trip to save your resources and "
    "ships from an incoming attack",
    "a. Purpose: Attack your enemies to gain battle points and resources.\n\nb.Ships that can be used: All "
    "Ships\n\nc.How to: Press on the Galaxy Icon then choose a planet you want to attack, then select the ships you "
    "want to use.You can also choose the mission and then choose your target.You can only attack players whose Total "
    "Points are\n\nd.Requirements: Shipyard.",
    "a. Purpose: Move resources from one planet to another\n\nb.Ships that can be used: All ships but some ships were "
    "built for transport such as Supplier, Cargobot, Cargoship; Megasupplier, Big Cargobot, Megacargoship; Recycler "
    "Drone, Tanker, Recycler.\n\nc.How to: Choose which planet you want to transfer resources then select the amount "
    "of resources you want to transfer.",
    "a. Purpose: Spy other players planets for more information\n\nb.Ships that can be used: Quor Mind(Pellari), "
    "Spybot(Ossarnis), Spy probe(Humans).\n\nc.How to: Press on the Galaxy icon then select a planet you want to spy "
    "then send the spy ship.",
    "a. Purpose: Relocate your ships from one planet to another.\n\nb.Ships that can be used: All ships.\n\nc.How to: "
    "Choose a planet that you want to transfer your ships to, then select the ships you want to transfer.",
    "a. Purpose: Create a New Planet \n\nb.Ships that can be used: Settler(Pellari), Colonybot(Ossarnis), "
    "Colonyship(Humans).\n\nc.How to: Choose an Empty coordinate on the map next to your planet.If your planet is "
    "1:20:3 try 1:20:4 or 1:20:5 etc.If your solar system is full try the next one that is 1:21:3 or 1:21:4 or 1:21:5",
    "Pirate Mission :  Pirate Mission : It is a Stealth Mission were you send only your lightest fighters for a swift "
    "attack.The only ships that can be used are scouts, rogue fighters and Quor Darth.They are unstoppable except by "
    "other similar ships.",
    "a. Purpose: Collecting gas and scrap from Asteroids.\n\nb.Ships that can be used: Recycler Drone(Pellari), "
    "Tanker(Ossarnis), Recycler(Humans)\n\nc.How to: Press on the Galaxy Icon and then press on Asteroids.Send a "
    "tanker to the coordinate of the asteroids.Make sure you have tankers on your planet.\n\n",
    "a. Purpose: Harvesting Scrap from Scrap Fields\n\nb.Ships that can be used: Recycler Drone(Pellari), "
    "Tanker(Ossarnis), Recycler(Humans)\n\nc.How to: Press on Mission and Select the Scrap field to gather Scrap.In "
    "addition, it is advisable to send your Recycler Drone, Tanker, Recycler to arrive after your Attack on the "
    "Renegades or a Player planet to gather scrap.Login to the Webversion to recycle your scrap.\n\nThis will generate "
    "a list of scrap in the nearby universe. Choose Manual option to target a specific planet or area.",
    "a. Purpose: Spy on the Renegades to gain information about their strenght. \n\nb.Ships that can be used: Quor "
    "Mind(Pellari), Spybot(Ossarnis), Spy probe(Humans).\n\nc.How to: Press on the galaxy icon.On the galaxy map, "
    "press on the renegade then send your spy ship.You can also choose the mission and then enter the coordinate of "
    "the renegades manually. ",
    "a. Purpose: Attack the Renegades to gain more upgrade points.\n\nb.Ships that can be used: All ships.\n\nc.How "
    "to: Press on the galaxy icon.On the galaxy map, chose the renegade then send your battle ships.You can also "
    "choose the mission and enter the coordinate of the renegades manually. ",
    "a. Purpose: Protect the Suns from the hostile attack\n\nb.Ships that can be used: All ships.\n\nc.How to: "
    "Construct battle ships then send them to support the Sun.It is advisable to send less then 22.5k of ships "
    "population.The Team will attack the Sun with 225k of ships population.The most successful way to stop the "
    "attack is to send Upgraded ships of different races and of high caliber.Each players to send 22.5k of ships. ",
}};
// text-ids: end

bool valid(MissionType mission) { return mission >= 0 && mission < MissionModel::kMissionCount; }

}  // namespace

// A value outside the enum gives an empty string instead of reading past the table. The pointers
// lead to string literals, so callers may keep them and must not free them.
const char* MissionModel::wireName(MissionType mission) { return valid(mission) ? kNames[mission].wire : ""; }

const char* MissionModel::enumeratorName(MissionType mission)
{
    return valid(mission) ? kNames[mission].enumerator : "";
}

// Buttons 0 to 8 carry the enum's own values; the last three are rotated. Button 9 gives
// renegadeEspionage (value 10), button 10 gives renegadeAttack (11) and button 11 gives sunSupport
// (9).
std::optional<MissionType> MissionModel::missionForButton(int button)
{
    if (button < 0 || button >= kMissionCount) return std::nullopt;
    switch (button) {
        case 9:
            return renegadeEspionage;
        case 10:
            return renegadeAttack;
        case 11:
            return sunSupport;
        default:
            // The range check and the cases above leave only 0 to 8 here, each of them a valid
            // enumerator.
            return static_cast<MissionType>(button);
    }
}

// The index is a button number, not a MissionType: 9 gives the text on spying on renegades, though
// the mission with value 9 is sunSupport. Casting a mission to int would therefore fetch the wrong
// text for the last three. The translation is made on each call, so the text is not held from an
// earlier one.
std::optional<std::string> MissionModel::helpText(int index)
{
    if (index < 0 || index >= kMissionCount) return std::nullopt;
    return tr(kHelp[index]);
}

// Judges the kind of ship only, not whether the player has one. The missions that return true
// outright accept any id, even one that names no ship, so the caller must pass real ship kinds.
bool MissionModel::offersShip(MissionType mission, int shipId)
{
    switch (mission) {
        case spaceTrip:
            // The solar satellite is the one kind held back from a space trip.
            return shipId != kSolarSatellite;
        case attack:
        case station:
        case sunSupport:
        case renegadeAttack:
            return true;
        case transport:
            return shipId == 1 || shipId == 2 || shipId == kRecycler;
        case espionage:
        case renegadeEspionage:
            return shipId == kSpyShip;
        case colonize:
            return shipId == kColonyShip;
        case pirate:
            return shipId == 3;
        case astroploation:
        case recycle:
            return shipId == kRecycler;
    }
    // The switch names every mission and has no default, so a compiler can warn when an enumerator
    // is added without a rule. Only a value cast from outside the enum ends up here, and it is
    // offered no ship.
    return false;
}

bool MissionModel::hasCargoScreen(MissionType mission)
{
    switch (mission) {
        case spaceTrip:
        case attack:
        case transport:
        case station:
        case colonize:
        case pirate:
        case renegadeAttack:
            return true;
        // Both espionage missions, astroploation, recycle and sunSupport land here. A mission
        // added to the enum does too, and so goes without a cargo screen until it is listed above.
        default:
            return false;
    }
}

bool MissionModel::isEspionage(MissionType mission) { return mission == espionage || mission == renegadeEspionage; }
