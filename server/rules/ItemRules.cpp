/*
 * Holds the fixed tables of sciences, commander ship names and item requirements, and the
 * arithmetic that turns levels into costs, durations and prices. Lookups go by id and hand out
 * spans or pointers into constexpr tables, so callers own nothing and nothing here changes at run
 * time. An order looks up an item's requirements, tests them with met(), takes the cost from the
 * level it starts from, and passes that cost on to one of the duration functions. Levels and
 * counts are used as given, so their limits are for the caller to check.
 */
#include "server/rules/ItemRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kvs {

namespace {

using Need = ItemRules::Need;
using B = Catalogue::BuildingId;
constexpr int lab = B::laboratory;
constexpr int shipyard = B::shipyard;

// Each entry is kind, id, level. These arrays must keep static storage, because the tables below
// hold spans that point into them.
constexpr Need lab1[] = {{Need::building, lab, 1}};
constexpr Need lab2[] = {{Need::building, lab, 2}};
constexpr Need lab3[] = {{Need::building, lab, 3}};
constexpr Need lab4[] = {{Need::building, lab, 4}};
constexpr Need lab7[] = {{Need::building, lab, 7}};
constexpr Need lab8[] = {{Need::building, lab, 8}};
// Every entry must hold at once: this science asks for Laboratory 7, science 2 at level 6 and
// science 7 at level 5.
constexpr Need jetEngines[] = {{Need::building, lab, 7}, {Need::science, 2, 6}, {Need::science, 7, 5}};
constexpr Need laser[] = {{Need::building, lab, 4}, {Need::science, 1, 2}};
constexpr Need ion[] = {{Need::building, lab, 5}, {Need::science, 10, 5}};
constexpr Need plasma[] = {{Need::building, lab, 8}, {Need::science, 11, 5}};
constexpr Need parallel[] = {{Need::building, lab, 10}, {Need::science, 14, 8}};
constexpr Need critical[] = {{Need::building, lab, 6}, {Need::science, 18, 5}};
constexpr Need medium[] = {{Need::building, lab, 5}, {Need::science, 21, 5}};
constexpr Need heavy[] = {{Need::building, lab, 8}, {Need::science, 22, 5}};

// Columns are id, name, base cost as metal, crystal and gas, energy, and requirements. The ids
// skip 16, so a row's index is not its id less one and lookups have to compare ids. The array size
// must match the rows: a size too large would leave rows with id 0 at the end.
constexpr std::array<ItemRules::Science, 22> scienceTable = {{
    {1, "Physics", {200, 400, 0}, 20, lab1},
    {2, "Chemistry", {400, 200, 100}, 20, lab1},
    {3, "Mathematics", {300, 300, 0}, 20, lab1},
    {4, "Astronomy", {400, 800, 400}, 40, lab2},
    {5, "Espionage", {200, 1000, 200}, 40, lab3},
    {6, "Radar Systems", {800, 1600, 0}, 60, lab4},
    {7, "Ships Defense", {1000, 500, 0}, 60, lab3},
    {8, "Fuel Cells", {400, 600, 200}, 40, lab2},
    {9, "Jet Engines", {1000, 2000, 600}, 100, jetEngines},
    {10, "Laser Science", {1000, 400, 0}, 80, laser},
    {11, "Ion Science", {2000, 1200, 400}, 120, ion},
    {12, "Plasma Science", {4000, 8000, 4000}, 200, plasma},
    {13, "Ecology", {1000, 1000, 0}, 40, lab2},
    {14, "Hyperspace", {8000, 8000, 4000}, 300, lab7},
    {15, "Parallel Universes", {50000, 80000, 20000}, 500, parallel},
    {17, "Ultimate Building", {20000, 20000, 10000}, 300, lab8},
    {18, "Force Attack", {800, 200, 0}, 60, lab4},
    {19, "Prompt Defense", {600, 600, 0}, 60, lab4},
    {20, "Critical Damage", {2000, 2000, 1000}, 120, critical},
    {21, "Light Armor", {600, 200, 0}, 40, lab2},
    {22, "Medium Armor", {2000, 1000, 0}, 80, medium},
    {23, "Heavy Armor", {6000, 3000, 1000}, 160, heavy},
}};

constexpr std::array<std::string_view, 12> commanderNames = {
    "Annihilator", "Corsair",  "Regenerator", "Viper",      "Scorpion", "Corruptor",
    "Hunter",      "Falchion", "Executor",    "Juggernaut", "Argo",     "Hellforge",
};

// Ties an item id to its requirements without owning them.
struct Needs {
    int id;
    std::span<const Need> needs;
};

constexpr Need mine1Ten[] = {{Need::building, B::metalMine1, 10}};
constexpr Need mine2Ten[] = {{Need::building, B::metalMine2, 10}};
constexpr Need extractorTen[] = {{Need::building, B::mineralExtractor1, 10}};
constexpr Need refineryTen[] = {{Need::building, B::gasRefinery1, 10}};
constexpr Need nuclear[] = {{Need::building, B::gasRefinery1, 5}, {Need::science, 1, 3}};
constexpr Need factory2[] = {{Need::building, B::factory, 2}};
constexpr Need factory3[] = {{Need::building, B::factory, 3}};
constexpr Need factory5[] = {{Need::building, B::factory, 5}};
constexpr Need factory10[] = {{Need::building, B::factory, 10}};
constexpr Need shipyard2[] = {{Need::building, shipyard, 2}};

// An id with no row has no requirements. Building 9, for example, needs building gasRefinery1 at
// level 5 and science 1 at level 3.
constexpr Needs buildingNeedTable[] = {
    {2, mine1Ten},  {3, mine2Ten},  {5, extractorTen}, {7, refineryTen}, {9, nuclear},   {12, factory10},
    {16, factory2}, {17, factory3}, {19, factory2},    {21, shipyard2},  {22, factory5},
};

constexpr Need yard1[] = {{Need::building, shipyard, 1}};
constexpr Need yard3[] = {{Need::building, shipyard, 3}};
constexpr Need yard4[] = {{Need::building, shipyard, 4}};
constexpr Need interceptor[] = {{Need::building, shipyard, 3}, {Need::science, 7, 2}};
constexpr Need guardian[] = {{Need::building, shipyard, 4}, {Need::science, 7, 4}};
constexpr Need battlecruiser[] = {{Need::building, shipyard, 5}, {Need::science, 10, 3}};
constexpr Need destroyer[] = {{Need::building, shipyard, 7}, {Need::science, 11, 5}};
constexpr Need bomber[] = {{Need::building, shipyard, 8}, {Need::science, 12, 5}};
constexpr Need deathStar[] = {{Need::building, shipyard, 12}, {Need::science, 14, 7}};
constexpr Need colony[] = {{Need::building, shipyard, 4}, {Need::science, 4, 3}};
constexpr Need spy[] = {{Need::building, shipyard, 3}, {Need::science, 8, 3}, {Need::science, 5, 2}};

// Ship upgrades read the science entries of this table too, so a changed science requirement here
// also changes who may upgrade that ship.
constexpr Needs shipNeedTable[] = {
    {1, shipyard2},     {2, yard4},     {3, yard1},  {4, interceptor}, {5, guardian},
    {6, battlecruiser}, {7, destroyer}, {8, bomber}, {9, deathStar},   {10, colony},
    {11, yard4},        {12, spy},      {13, yard1},
};

constexpr Need laserTurret[] = {{Need::building, shipyard, 3}, {Need::science, 1, 2}};
constexpr Need ionTurret[] = {{Need::building, shipyard, 4}, {Need::science, 11, 4}};
constexpr Need plasmaTurret[] = {{Need::building, shipyard, 8}, {Need::science, 12, 7}};
// For a defence the last number is how many must stand on the planet, not a level: one of defence
// 6 here.
constexpr Need planetField[] = {{Need::building, shipyard, 6}, {Need::defence, 6, 1}};
constexpr Need laserIon[] = {{Need::building, shipyard, 5}, {Need::science, 10, 6}, {Need::science, 11, 3}};
constexpr Need plasmaLaser[] = {{Need::building, shipyard, 9}, {Need::science, 12, 5}};
constexpr Need ionPlasma[] = {{Need::building, shipyard, 10}, {Need::science, 12, 8}};

constexpr Needs defenceNeedTable[] = {
    {1, yard1},       {2, laserTurret}, {4, ionTurret},   {5, plasmaTurret}, {6, shipyard2},
    {7, planetField}, {8, laserIon},    {9, plasmaLaser}, {10, ionPlasma},
};

// The table's length is deduced from the array. An unknown id gives the same empty span as an item
// without requirements, so this cannot serve to check that an id exists.
template <std::size_t N>
std::span<const Need> needsOf(const Needs (&table)[N], int id) {
    for (const Needs& entry : table)
        if (entry.id == id) return entry.needs;
    return {};
}

std::int64_t floorOf(double value) { return static_cast<std::int64_t>(std::floor(value)); }

// Reads without inserting, and counts a missing key as level 0. It serves both the int levels and
// the 64-bit defence counts.
template <class Map, class Key>
std::int64_t levelIn(const Map& map, Key key) {
    auto found = map.find(key);
    return found == map.end() ? 0 : static_cast<std::int64_t>(found->second);
}

std::int64_t atLeast(double seconds, std::int64_t minimum) {
    return std::max<std::int64_t>(minimum, floorOf(seconds));
}

}  // namespace

std::span<const ItemRules::Science> ItemRules::sciences() { return scienceTable; }

const ItemRules::Science* ItemRules::science(int id) {
    auto found =
        std::find_if(scienceTable.begin(), scienceTable.end(), [id](const Science& s) { return s.id == id; });
    // The pointer leads into the static table and stays valid for the whole run.
    return found == scienceTable.end() ? nullptr : &*found;
}

// Numbers start at 1 and the array at 0, so number 1 is the first name; a number outside 1 to 12
// gives an empty view.
std::string_view ItemRules::commanderName(int number) {
    return number >= 1 && number <= commanderShips ? commanderNames[number - 1] : std::string_view();
}

std::span<const ItemRules::Need> ItemRules::buildingNeeds(int id) { return needsOf(buildingNeedTable, id); }
std::span<const ItemRules::Need> ItemRules::shipNeeds(int id) { return needsOf(shipNeedTable, id); }
std::span<const ItemRules::Need> ItemRules::defenceNeeds(int id) { return needsOf(defenceNeedTable, id); }

// An empty list is met, since all_of holds for an empty range.
bool ItemRules::met(std::span<const Need> needs, const Levels& levels) {
    return std::all_of(needs.begin(), needs.end(), [&](const Need& need) {
        switch (need.kind) {
            case Need::building:
                return levelIn(levels.buildings, need.id) >= need.level;
            case Need::science:
                return levelIn(levels.sciences, need.id) >= need.level;
            case Need::defence:
                return levelIn(levels.defences, need.id) >= need.level;
        }
        return false;
    });
}

ItemRules::Cost ItemRules::levelCost(const Cost& base, double factor, int level) {
    // `level` is the level already reached, so level 0 costs the base. With base metal 1000,
    // factor 2 and level 3 the next level costs 8000.
    double growth = std::pow(factor, level);
    return {floorOf(static_cast<double>(base.metal) * growth),
            floorOf(static_cast<double>(base.crystal) * growth),
            floorOf(static_cast<double>(base.gas) * growth)};
}

ItemRules::Cost ItemRules::buildingCost(int id, int level) {
    const Catalogue::Building* kind = Catalogue::building(id);
    // An unknown id is not reported: it yields a default Cost, so orders check the id before they
    // ask for a price.
    return kind ? levelCost(kind->base, kind->factor, level) : Cost{};
}

ItemRules::Cost ItemRules::scienceCost(int id, int level) {
    const Science* kind = science(id);
    return kind ? levelCost(kind->base, 2, level) : Cost{};
}

ItemRules::Cost ItemRules::upgradeCost(int shipId, int level) {
    // The tier uses whole division: ship 7 has tier 7 / 3 + 1 = 3, so from level 2 the step is 9
    // and the cost 9000, 4500 and 1800.
    std::int64_t step = static_cast<std::int64_t>(level + 1) * (shipId / 3 + 1);
    return {1000 * step, 500 * step, 200 * step};
}

ItemRules::Cost ItemRules::commanderBuildCost(int number) {
    return {20000LL * number, 10000LL * number, 5000LL * number};
}

ItemRules::Cost ItemRules::commanderUpgradeCost(int number, int level) {
    // Commander 4 at level 2 gives step 4 × 3 = 12, so 120000, 60000 and 24000.
    std::int64_t step = static_cast<std::int64_t>(number) * (level + 1);
    return {10000 * step, 5000 * step, 2000 * step};
}

ItemRules::Cost ItemRules::scaled(const Cost& cost, std::int64_t count) {
    return {cost.metal * count, cost.crystal * count, cost.gas * count};
}

ItemRules::Cost ItemRules::halved(const Cost& cost) {
    return {cost.metal / 2, cost.crystal / 2, cost.gas / 2};
}

std::int64_t ItemRules::buildingSeconds(const Cost& cost, const Levels& levels) {
    // The 1 keeps the divisor above zero on a planet without either building. Gas does not count
    // towards the time. With metal and crystal of 10000 together, factory 3 and no
    // ossarinFacility, the speed is 10000 an hour and the level takes 3600 seconds;
    // ultimateBuilding at level 5 takes off 10 percent, leaving 3240.
    double speed = 2500.0 * (1 + levelIn(levels.buildings, Catalogue::factory) +
                             2 * levelIn(levels.buildings, ossarinFacility));
    double seconds = static_cast<double>(cost.metal + cost.crystal) * 3600 / speed *
                     (1 - 0.02 * static_cast<double>(levelIn(levels.sciences, ultimateBuilding)));
    return atLeast(seconds, 10);
}

std::int64_t ItemRules::researchSeconds(const Cost& cost, int laboratory) {
    // A base of 1000 metal and 2000 crystal at Laboratory 7 takes 3000 × 3600 / 8000 = 1350
    // seconds.
    return atLeast(static_cast<double>(cost.metal + cost.crystal) * 3600 / (1000.0 * (1 + laboratory)), 10);
}

std::int64_t ItemRules::upgradeSeconds(const Cost& cost, int starportLevel) {
    return atLeast(static_cast<double>(cost.metal + cost.crystal) * 3600 / (1000.0 * (1 + starportLevel)),
                   10);
}

std::int64_t ItemRules::unitSeconds(const Cost& cost, int shipyardLevel) {
    // The minimum of 5 also keeps the result above zero, which unit processes depend on:
    // ProcessEngine divides by it and takes 0 to mean a process without units.
    return atLeast(static_cast<double>(cost.metal + cost.crystal) * 3600 / (2500.0 * (1 + shipyardLevel)), 5);
}

std::int64_t ItemRules::boostPrice(std::int64_t secondsLeft) {
    // Adding 599 before the whole division rounds up: 600 seconds cost 1 credit and 601 cost 2.
    // Time already past counts as 0, which the outer max still prices at 1.
    return std::max<std::int64_t>(1, (std::max<std::int64_t>(0, secondsLeft) + 599) / 600);
}

}  // namespace kvs
