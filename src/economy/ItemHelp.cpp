/*
 * Supplies the help texts shown for single items and for whole lists. Each item type has its own
 * constant table, and lookUp turns an id into a translated text or into nothing when the table has
 * none. The functions by id choose the table, and the withCosts overloads build on them by adding
 * the costs and figures of a record. The list function works apart from the tables and picks its
 * text by list name. Nothing is stored between calls, so they may come in any order.
 */
#include "economy/ItemHelp.h"

#include <array>
#include <string_view>

#include "shell/C_ActionType.h"
#include "shell/LanguageManager.h"

namespace {

// Index 0 stands for id 1; an empty entry has no text. Every text is a text ID.
// text-ids: begin
constexpr std::array<std::string_view, 23> kBuildings = {
    "This building extracts metal from the planet's crust. Metal is the main resource of every "
    "construction. No requirements are needed. Upgrade levels to extract more metal per hour. ",
    "Metal Extractor#2 / Metal Bot#2 / Metal Mine#2: The second metal mine reaches deeper veins and "
    "extracts more metal per hour. Requires Metal Extractor / Metal Bot / Metal Mine #1 LEVEL 10. ",
    "Metal Extractor #3/ Metal Bot #3/Metal Mine #3: The deepest metal mine, with the highest output of "
    "metal per hour. Requires Metal Extractor / Metal Bot / Metal Mine #2 LEVEL 10. ",
    "Mineral Extractor #1/ Mineral Bot #1/ Mineral Extractor#1: This building extracts crystal minerals "
    "from the planet. No requirements are needed. Upgrade levels to extract more minerals per hour. ",
    "Mineral Extractor#2 / Mineral Bot#2/ Mineral Extractor#2: The second mineral extractor yields more "
    "crystal minerals per hour. Requires Mineral Extractor / Mineral Bot #1 LEVEL 10. ",
    "Gas incubator#1/ Gas probe#1 / Gas refinery#1: This building produces gas for your planet. Gas "
    "production lowers the ozone of the planet. No requirements are needed. ",
    "Gas incubator#2/ Gas probe#2 / Gas refinery#2: The second gas building produces more gas per hour. "
    "Requires Gas incubator / Gas probe / Gas refinery #1 LEVEL 10. ",
    "Solar Absorber/ Infrared Transbot / Solar panels: This building produces energy for your planet "
    "using the Solar Rays. No requirements are needed. Upgrade levels to produce higher levels of "
    "energy. ",
    "Uranium Absorber /Uranium Bot /Nuclear Plant: This building produces a large amount of energy and "
    "burns gas to do so. Requires Gas incubator / Gas probe / Gas refinery #1 LEVEL 5 and Physics "
    "LEVEL 3. ",
    "Nesting grounds/ Vault/ Hangars: This building raises the population of your planet, which your "
    "ships and defences need. No requirements are needed. ",
    "Mutation Cocoon/ Construction Yard / Factory: This building shortens the construction time of all "
    "other buildings. No requirements are needed. Log into the browser version of the game to reassign "
    "your robots. ",
    "Hypermutation Cocoon / Ossarin Facility: This building shortens the construction time of all other "
    "buildings far more than the Factory. Requires Mutation Cocoon / Construction Yard / Factory LEVEL "
    "10. ",
    "Metal chamber/Metal depot/ Metal storage: This building raises the amount of metal your planet can "
    "store. No requirements are needed. ",
    "Mineral chamber/Mineral treasury/ Mineral storage: This building raises the amount of minerals your "
    "planet can store. No requirements are needed. ",
    "Gas Bubble / Gas Chamber/ Gas Tank: This building raises the amount of gas your planet can store. "
    "No requirements are needed. ",
    "Recycling Transformator / Junkyard/ Recycling Plant: This building turns scrap into metal, crystal "
    "and gas. Requires Mutation Cocoon / Construction Yard / Factory LEVEL 2. Log into the browser "
    "version of the game to recycle your scrap. ",
    "Trade Center: This building lets you trade resources with other commanders. Requires Mutation "
    "Cocoon / Construction Yard / Factory LEVEL 3. Log into the browser version of the game to trade. ",
    "",
    "Shipyard: This building constructs your ships, planetary defences and commander ships. Higher "
    "levels unlock bigger ships. Requires Mutation Cocoon / Construction Yard / Factory LEVEL 2. ",
    "Experimental facility / Overmind / Laboratory: This building researches your sciences. Upgrading it "
    "shortens the research time. No requirements are needed. ",
    "Stargate / Starport / Space channel: The building decreases the Upgrade Time of your ships so they "
    "are more powerful and effective in battles. Each level of this building reduces the time needed "
    "for each upgrade by a certain percentage.",
    "Government/ Hive/ Regulator palace: This building lets you rule more planets: one more planet for "
    "each level. Requires Mutation Cocoon / Construction Yard / Factory LEVEL 5. Log into the browser "
    "version of the game to manage your alliance. ",
    "Bank: This building keeps a share of each of your stocks safe from plunder. No requirements are "
    "needed. Log into the browser version of the game to take bank loans. ",
};

// The position in the table is the id, so the order must not change: the first text belongs to
// ship 1, the satellite to ship 13. Adjacent literals join into one text, and only a comma outside
// the quotes ends an entry. If such a comma were lost, two texts would merge, every later id would
// show its neighbour's text and the last slot would be empty, yet the code would still compile.
// Upgrades read this table too, so a changed text shows in both places.
constexpr std::array<std::string_view, 13> kShips = {
    "These ships carry resources between planets. They are small and fast but have little armour.\n\n"
    "Requirements: \nCargobot: Level 2 of Shipyard. \nCargoship: Level 2 of Shipyard. \nSupplier: Level 2 "
    "of Shipyard. ",
    "These ships carry large amounts of resources between planets.\n\nRequirements: \nBig Cargobot: Level 4 "
    "of Shipyard. \nMega Cargoship: Level 4 of Shipyard. \nMegasupplier: Level 4 of Shipyard. ",
    "This small fighter attacks in numbers and can pirate resources from other planets.\n\nRequirements: "
    "\nRogue Fighter: Level 1 of Shipyard. \nQuor Darth: Level 1 of Shipyard. ",
    "This upgraded fighter has stronger weapons and armour than the small fighters.\n\nRequirements: "
    "\nNemesis: Metamorphosis from 2 Quor Darths. \nInterceptor: Level 3 of Shipyard and Level 2 Ships "
    "Defense. \nCruiser: Level 3 of Shipyard and Level 2 Ships Defense. ",
    "This escort protects the other ships of its fleet and takes their hits.\n\nRequirements: \nAbsorber: "
    "Metamorphosis from 3 Nemesis. \nShieldbot & Guardian: Level 4 of Shipyard and Level 4 Ships Defense. ",
    "This medium to heavy ship is the backbone of every battle fleet.\n\nRequirements: \nGhost: "
    "Metamorphosis from 2 Absorbers. \nSpace Armada: Level 5 of Shipyard and Level 3 Laser Science. "
    "\nBattlecruiser: Level 5 of Shipyard and Level 3 Laser Science. ",
    "This heavy battleship carries the strongest weapons of a regular fleet.\n\nRequirements: \nHornet: "
    "Metamorphosis from 2 Ghosts. \nGoliath: Level 7 of Shipyard and Level 5 Ion Science. \nDestroyer: "
    "Level 7 of Shipyard and Level 5 Ion Science. ",
    "This bomber is built against planetary defences and deals them double damage.\n\nRequirements: "
    "\nSporethrower: Metamorphosis from 2 Hornets. \nBomberbot: Level 8 of Shipyard and Level 5 Plasma "
    "Science. \nBomber: Level 8 of Shipyard and Level 5 Plasma Science. ",
    "This master ship can destroy whole planets and is feared across the universe.\n\nRequirements: "
    "\nQueen Quor: Metamorphosis from 5 Sporethrowers. \nTitan: Level 12 of Shipyard and Level 7 "
    "Hyperspace. \nDeathStar: Level 12 of Shipyard and Level 7 Hyperspace. ",
    "This ship founds a colony on a free planet.\n\nRequirements: \nLevel 4 of Shipyard and Level 3 "
    "Astronomy. ",
    "This ship collects scrap from debris fields and can also transport resources.\n\nRequirements: "
    "\nLevel 4 of Shipyard. ",
    "These ships are used to to Spy other planets. This small unit is capable of small hyperspace jumps "
    "leading to unbelievable velocity.\n\nRequirements: \nLevel 3 of Shipyard, Level 3 fuel cells and "
    "Level 2 Espionage. ",
    "This satellite produces energy for the planet it orbits.\n\nRequirements: \nOrganic Satellite: Level "
    "1 of Shipyard. \nSolar Satellite: Level 1 of Shipyard. ",
};

// The empty entry keeps the place of id 16, between Parallel Universes (15) and Ultimate Building
// (17). Taking it out would still compile, because an array may have fewer initializers than its
// size: id 17 would then show Force Attack, and id 23 would have no text. A new science goes at
// the end, together with a larger array size; more texts than the size allows do not compile.
constexpr std::array<std::string_view, 23> kSciences = {
    "Physics : The basic science of every weapon and energy technology. Requires Experimental facility / "
    "Overmind / Laboratory LEVEL 1. ",
    "Chemistry : The basic science of fuels and materials. Requires Experimental facility / Overmind / "
    "Laboratory LEVEL 1. ",
    "Mathematics : The basic science of navigation and computing. Requires Experimental facility / "
    "Overmind / Laboratory LEVEL 1. ",
    "Astronomy : Increases ships Speed by 5% with each level. Requires Experimental facility / Overmind / "
    "Laboratory LEVEL 2. Astronomy is the basic science which deals with the study of celestial objects "
    "such as planets and suns and their movement in the space. ",
    "Espionage : Each level gives your spy probes more detail about the planets they visit. Requires "
    "Experimental facility / Overmind / Laboratory LEVEL 3. ",
    "Radar Systems : Each level shows incoming attacks earlier. Requires Experimental facility / Overmind "
    "/ Laboratory LEVEL 4. ",
    "Ships Defense : Increases the hull of your ships by 5% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 3. ",
    "Fuel Cells : Lowers the gas your fleets use by 5% with each level. Requires Experimental facility / "
    "Overmind / Laboratory LEVEL 2. ",
    "Jet Engines : Increases ships Speed by 15% with each level. Requires Experimental facility / "
    "Overmind / Laboratory LEVEL 7, Chemistry LEVEL 6, and Ships Defense 5. ",
    "Laser Science : Unlocks laser weapons for ships and defences. Requires Experimental facility / "
    "Overmind / Laboratory LEVEL 4 and Physics LEVEL 2. ",
    "Ion Science : Unlocks ion weapons. Requires Experimental facility / Overmind / Laboratory LEVEL 5 and "
    "Laser Science LEVEL 5. ",
    "Plasma Science : Unlocks plasma weapons, the strongest of all. Requires Experimental facility / "
    "Overmind / Laboratory LEVEL 8 and Ion Science LEVEL 5. ",
    "Ecology : Lowers the ozone your gas production destroys by 5% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 2. ",
    "Hyperspace : Increases ships Speed by 10% with each level. Requires Experimental facility / Overmind "
    "/ Laboratory LEVEL 7. ",
    "Parallel Universes : Shortens the research time of all sciences by 5% with each level. Requires "
    "Experimental facility / Overmind / Laboratory LEVEL 10 and Hyperspace LEVEL 8. ",
    "",
    "Ultimate Building : Shortens the construction time of all buildings by 2% with each level. Requires "
    "Experimental facility / Overmind / Laboratory LEVEL 8. ",
    "Force Attack : Increases the attack of your ships by 3% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 4. ",
    "Prompt Defense : Increases the attack of your defences by 3% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 4. ",
    "Critical Damage : Increases the attack of your ships by 2% with each level through critical hits. "
    "Requires Experimental facility / Overmind / Laboratory LEVEL 6 and Force Attack LEVEL 5. ",
    "Light Armor : Increases the hull of your light ships by 3% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 2. ",
    "Medium Armor : Increases the hull of your medium ships by 3% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 5 and Light Armor LEVEL 5. ",
    "Heavy Armor : Increases the hull of your heavy ships by 3% with each level. Requires Experimental "
    "facility / Overmind / Laboratory LEVEL 8 and Medium Armor LEVEL 5. ",
};

// Id 3 has no text, and its empty entry keeps the ion defence at 4 and the two planetary shields
// at 6 and 7. These ids are counted apart from the ship ids: 3 is a small fighter in the ships
// table and nothing here, so an id means something only together with its table.
constexpr std::array<std::string_view, 10> kDefences = {
    "Quor Archer, Balistic turret, Defense Matrix: Requires Shipyard LEVEL 1. The basic planetary defence, "
    "cheap and built in numbers.",
    "Laser Tissue, Laser turret, Laser Matrix: Requires Shipyard LEVEL 3 and Physics LEVEL 2. These special "
    "lasers have higher life points than the previous version of laser units.",
    "",
    "Ion Tissue,Ion turret, Ion Matrix: Requires Shipyard LEVEL 4 and Ion Science LEVEL 4. Ion weapons "
    "that break through the armour of heavy ships.",
    "Plasma Tissue, Plasma turret, Plasma Matrix: Requires Shipyard LEVEL 8 and Plasma Science LEVEL 7. The "
    "strongest single defence, with very high life points.",
    "Hitin shell, Turret shield, Matrix shield: Requires Shipyard LEVEL 2. This planetary shield takes the "
    "damage instead of your defences and ships until it is destroyed. A destroyed shield must be repaired "
    "for 5% of its building cost.",
    "Surface Shell, Planet E-Field, Planet Matrix: Requires Shipyard LEVEL 6 and the Turret shield. This "
    "great planetary shield takes the damage instead of your defences and ships until it is destroyed. A "
    "destroyed shield must be repaired for 5% of its building cost.",
    "Laser-Ion Tissue, Laser-Ion Battery, Laser-Ion Matrix: Requires Shipyard LEVEL 5, Laser Science LEVEL 6 "
    "and Ion Science LEVEL 3. A battery that joins laser and ion weapons.",
    "Plasma-Laser Tissue, Plasma-Laser Battery, Plasma-Laser Matrix: Requires Shipyard LEVEL 9 and Plasma "
    "Science LEVEL 5. A battery that joins plasma and laser weapons.",
    "Ion-Plasma Tissue, Ion-Plasma Battery, Ion-Plasma Matrix: Requires Shipyard LEVEL 10 and Plasma "
    "Science LEVEL 8. The heaviest battery of all planetary defences.",
};

// Twelve texts without a gap, so each id from 1 to 12 finds one. The whole text is the ID handed
// to tr, spacing and punctuation included; even a small correction here produces a different ID,
// and the translations have to be changed along with it. The same holds for the other tables.
constexpr std::array<std::string_view, 12> kCommanderShips = {
    "Requires Admiral Level 35. The nightmare of every building architect and builders.Well known in the "
    "universe as the Annihilator, it will increase the chances of Leveling Down Buildings by 0.5 % per "
    "level(when attacking with Titans / Death Stars / Queen Quor).",
    "Corsair flies on pirate mission along with Pellari Darths / Scouts / Rogue Fighters and increase the "
    "percentage of stolen resources(on these flights) with additional 0.25 % per level.",
    "Requires Admiral Level 15. The Regenerator repairs your damaged units on the battle field.This ship can "
    "repair up to 15 % of the destroyed units after each battle round.The chances to repair your units work "
    "are increased by 0.4 %.",
    "Requires Admiral Level 20. The Viper "
    "specializes in one simple thing - to find the weak spot of the "
    "enemy and to hit it as hard as it can.Each level of this ship increases your critical damage chance "
    "with 0.075 %.",
    "Requires Admiral Level 20. This Scorpion has the ability to infect the hostile ships with a new breed "
    "of computer virus which immediately paralyzes all their weapons in the current battle round.Chances "
    "for infection are increased by 0.1 % for every level of the ship.",
    "Requires Admiral Level 25. Corruptor infect the enemy fleets with computer viruses.It can take control "
    "of the computer systems of entire enemy fleet and send them back to their home planets, preventing "
    "hostile attacks.Each level of this incredible machine provides 0.75 % chance to its ability to "
    "succeed.",
    "Requires Admiral Level 2. Thanks to the most advanced technologies, the Hunter has the ability to "
    "detect hostile spy ships at the very moment they reach your planet's atmosphere, without leaving them "
    "a chance to get information. The chances for detection are increased by 0.4% for each level of the "
    "ship.",
    "Requires Admiral Level 10. It is also called the sword of the outer - space.With its aerodynamic corpus "
    "and innovative engines it increases the flight speed of your ships by 0.1 % per level.",
    "Requires Admiral Level 5. The Executor's purpose is to brutally transform the hostile units into scrap "
    "for a minimal amount of time, providing 0.15% bonus attack damage to your fleet for each level.",
    "Requires Admiral Level 5. Juggernaut increases the life points of your units by 0.15 % per level.",
    "The Argo has the ability to detect and examine every single piece of the Renegade's remains which will "
    "increase your Upgrade points gathered in battles against Renegades with additional 0.5% for each of "
    "its levels. Login to the web-version to learn how to unlock it. ",
    "Forged in the fires of hell'is not only a strange sign on the back of this ship. It sends a clear "
    "message to everyone who dares standing on its way. The origins of this evil project are unknown, but "
    "that doesn't really matters. What's more important here is that using a special alien hi-tech, this "
    "ship possesses the ability to interfere enemy defense systems, reducing the armor of all hostile units "
    "by 0.15% per level. Login to the web - version to learn how to unlock it. ",
};

// text-ids: end

template <std::size_t N>
std::optional<std::string> lookUp(const std::array<std::string_view, N>& table, int id)
{
    // The range tests must come before the table access, since the conditions are evaluated from
    // left to right and stop at the first that holds. With 23 entries, id 23 reads index 22, while
    // 0, negative ids and 24 return before any access. An empty entry gives the same result as an
    // id out of range, so callers can't tell the two apart and needn't.
    if (id < 1 || static_cast<std::size_t>(id) > N || table[id - 1].empty()) return std::nullopt;
    // The translation is made on each call and not kept. The table holds views of string literals,
    // so a std::string is built here for tr.
    return tr(std::string(table[id - 1]));
}

}  // namespace

// Id 18 gives nothing, because its entry is empty; it is also the building id that the buildings
// list leaves out.
std::optional<std::string> ItemHelp::building(int id) { return lookUp(kBuildings, id); }
// Serves ships and, through withCosts, upgrades as well; ids above 13 give nothing.
std::optional<std::string> ItemHelp::ship(int id) { return lookUp(kShips, id); }
// Gives nothing for id 16 and for ids outside 1 to 23.
std::optional<std::string> ItemHelp::science(int id) { return lookUp(kSciences, id); }
// Gives nothing for id 3 and for ids outside 1 to 10.
std::optional<std::string> ItemHelp::defence(int id) { return lookUp(kDefences, id); }
// Takes the plain number of the commander ship, from 1 to 12, not a row name such as
// "CommanderShips_2".
std::optional<std::string> ItemHelp::commanderShip(int id) { return lookUp(kCommanderShips, id); }

// Compares the name with the list names of C_ActionType and always returns a text, unlike the
// functions by id, which can return nothing. A list added later needs a branch here to get its own
// introduction.
std::string ItemHelp::list(const std::string& actionType)
{
    // Stays empty when no branch matches, for example for the commander ships, so that the result
    // is then the common note alone.
    std::string text;
    if (actionType == C_ActionType::UPGRADES)
        text = tr("Upgrade your ships here. Attack renegades to earn upgrade points.");
    else if (actionType == C_ActionType::BUILDINGS)
        text =
            tr("Build and upgrade your buildings here. Upgrades require that you build  the  Stargate // Starport // "
               "Space Channel. Upgrading the buildings to Higher Levels will shorten the Upgrade Time needed. ");
    else if (actionType == C_ActionType::DEFENCES)
        text = tr("Build and upgrade your planetary defences here.");
    else if (actionType == C_ActionType::SCIENCES)
        text =
            tr("Research technology here. Sciences require that you build  the Overmind // Experimental Facility // "
               "Laboratory buildings. Upgrading the buildings to Higher Levels will shorten the research time of "
               "Sciences. ");
    else if (actionType == C_ActionType::SHIPS)
        text = tr("Construct your planetary fleet here. Make sure you have a shipyard building.");
    // The note is translated apart from the introduction and so has one text ID shared by all
    // lists. Nothing is put between the two parts; any space or line break between them has to be
    // in the texts themselves.
    return text + tr(kCommonNote);
}

namespace {

// Builds the part that the four withCosts overloads have in common, so the order metal, crystal,
// gas and the labels are set in one place. The amounts arrive as text and are shown as they are,
// without rounding or grouping.
std::string costs(const std::string& metal, const std::string& crystal, const std::string& gas)
{
    // Opens with a blank line to set the costs off from the description, but ends without a line
    // break, so each caller adds its own before the next label. With untranslated labels, the
    // amounts 100, 50 and 0 give the lines "METAL: 100", "CRYSTAL: 50" and "GAS: 0".
    return "\n\n" + tr("METAL: ") + metal + "\n" + tr("CRYSTAL: ") + crystal + "\n" + tr("GAS: ") + gas;
}

}  // namespace

// Sciences add energy as the fourth cost and, unlike the other three overloads, show no build
// time.
std::optional<std::string> ItemHelp::withCosts(const Science& item)
{
    auto text = science(item.Id);
    // Without a description the costs are left out too: the caller gets nothing, not a text made
    // of figures alone. Science 16 ends here whatever its costs are. The test also has to come
    // before the text is dereferenced below, because reading an empty optional is undefined.
    if (!text) return std::nullopt;
    // The label ends in a space and the amount follows directly, so a translation of the label has
    // to keep that space.
    return *text + costs(item.metal, item.crystal, item.gas) + "\n" + tr("ENERGY: ") + item.energy;
}

// The overload is chosen by the record's type, and that choice also picks the table. A Ship with
// id 3 gets the small fighter's text, while a Defence with the same id gets nothing.
std::optional<std::string> ItemHelp::withCosts(const Ship& item)
{
    auto text = ship(item.Id);
    if (!text) return std::nullopt;
    // Population follows the gas line directly as a further cost, whereas the build time is set
    // off by a blank line because it is not one.
    return *text + costs(item.metal, item.crystal, item.gas) + "\n" + tr("POPULATION: ") + item.pop + "\n\n" +
           tr("Time to build: ") + item.timeToBuild;
}

// Has the same layout as for ships but reads the defence table. A change to the population or time
// lines has to be made in both functions, since only the three resource lines are shared.
std::optional<std::string> ItemHelp::withCosts(const Defence& item)
{
    auto text = defence(item.Id);
    // Reached for defence 3, whose entry is empty, and for ids above 10.
    if (!text) return std::nullopt;
    return *text + costs(item.metal, item.crystal, item.gas) + "\n" + tr("POPULATION: ") + item.pop + "\n\n" +
           tr("Time to build: ") + item.timeToBuild;
}

// The Id of an upgrade is looked up as a ship id, so upgrade 1 shows the text of the small
// carriers, including their shipyard requirements. The costs and the time come from the upgrade
// record, not from the ship.
std::optional<std::string> ItemHelp::withCosts(const Upgrade& item)
{
    // Upgrades are of ship kinds: the ship's text.
    auto text = ship(item.Id);
    // Upgrades with an id outside 1 to 13 have no ship text and so show no costs either.
    if (!text) return std::nullopt;
    // Upgrade points take the place that population has for ships and defences; the rest of the
    // layout is the same, with the build time last after a blank line.
    return *text + costs(item.metal, item.crystal, item.gas) + "\n" + tr("UPGRADE POINTS: ") + item.upgradePoints +
           "\n\n" + tr("Time to build: ") + item.timeToBuild;
}
