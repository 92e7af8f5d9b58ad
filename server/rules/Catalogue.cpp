/*
 * Holds the kinds as constant tables and finds one by its id with a linear search. The spans and
 * pointers handed out refer to these tables, which last as long as the program, so callers may
 * keep them and need not free anything. An id is not a position in its table, so code that has an
 * id should go through the lookups and not index a span.
 */
#include "server/rules/Catalogue.h"

#include <algorithm>
#include <array>

namespace kvs {

namespace {

// 18, the Capital, has no cost: it comes with the home planet and is never built.
constexpr std::array<Catalogue::Building, 23> buildingTable = {{
    {1, "Metal Mine #1", {60, 15, 0}, 1.5},
    {2, "Metal Mine #2", {600, 150, 0}, 1.5},
    {3, "Metal Mine #3", {6000, 1500, 0}, 1.5},
    {4, "Mineral Extractor #1", {48, 24, 0}, 1.6},
    {5, "Mineral Extractor #2", {480, 240, 0}, 1.6},
    {6, "Gas Refinery #1", {225, 75, 0}, 1.5},
    {7, "Gas Refinery #2", {2250, 750, 0}, 1.5},
    {8, "Solar Panels", {75, 30, 0}, 1.5},
    {9, "Nuclear Plant", {900, 360, 180}, 1.8},
    {10, "Hangars", {400, 120, 0}, 1.5},
    {11, "Factory", {400, 120, 200}, 2},
    {12, "Ossarin Facility", {1000000, 500000, 100000}, 2},
    {13, "Metal Storage", {1000, 0, 0}, 2},
    {14, "Mineral Storage", {1000, 500, 0}, 2},
    {15, "Gas Tank", {1000, 1000, 0}, 2},
    {16, "Recycling Plant", {500, 300, 100}, 1.7},
    {17, "Trade Center", {2000, 2000, 500}, 1.5},
    {18, "Capital", {0, 0, 0}, 1},
    {19, "Shipyard", {400, 200, 100}, 2},
    {20, "Laboratory", {200, 400, 200}, 2},
    {21, "Starport", {1000, 1500, 500}, 2},
    {22, "Regulator Palace", {10000, 10000, 2000}, 2},
    {23, "Bank", {2000, 1000, 0}, 1.8},
}};

// The values are matched to the fields of Ship by position: the Cargo Ship has attack 5, hull 400,
// speed 5000, cargo 5000, a cost of 2000 metal and 2000 crystal, and pop 1. A new row needs the
// array size raised as well; a size larger than the number of rows would add blank entries with id
// 0.
constexpr std::array<Catalogue::Ship, 13> shipTable = {{
    {1, "Cargo Ship", 5, 400, 5000, 5000, {2000, 2000, 0}, 1},
    {2, "Mega Cargo Ship", 5, 1200, 7500, 25000, {6000, 6000, 0}, 2},
    {3, "Rogue Fighter", 50, 400, 12500, 50, {3000, 1000, 0}, 1},
    {4, "Interceptor", 150, 1000, 10000, 100, {6000, 4000, 0}, 1},
    {5, "Guardian", 100, 2500, 9000, 200, {10000, 6000, 1000}, 2},
    {6, "Battlecruiser", 400, 6000, 10000, 800, {20000, 7000, 2000}, 3},
    {7, "Destroyer", 1000, 11000, 5000, 1500, {45000, 15000, 0}, 5},
    {8, "Bomber", 1000, 7500, 4000, 500, {50000, 25000, 15000}, 4},
    {9, "Death Star", 200000, 900000, 100, 1000000, {5000000, 4000000, 1000000}, 50},
    {10, "Colony Ship", 50, 3000, 2500, 7500, {10000, 20000, 10000}, 10},
    {11, "Recycler", 1, 1600, 2000, 20000, {10000, 6000, 2000}, 2},
    {12, "Spy Probe", 0, 100, 100000000, 5, {0, 1000, 0}, 0},
    {13, "Solar Satellite", 1, 200, 100, 0, {0, 2000, 500}, 0},
}};

// These rows have no speed or cargo, so the cost follows the hull. The ids skip 3: the third row,
// at index 2, is id 4.
constexpr std::array<Catalogue::Defence, 9> defenceTable = {{
    {1, "Ballistic Turret", 80, 2000, {2000, 0, 0}, 1},
    {2, "Laser Turret", 100, 2000, {1500, 500, 0}, 1},
    {4, "Ion Turret", 250, 8000, {6000, 2000, 0}, 2},
    {5, "Plasma Turret", 1100, 35000, {50000, 50000, 30000}, 4},
    {6, "Turret Shield", 0, 20000, {10000, 10000, 0}, 0},
    {7, "Planet E-Field", 0, 100000, {50000, 50000, 0}, 0},
    {8, "Laser-Ion Battery", 400, 12000, {10000, 6000, 0}, 2},
    {9, "Plasma-Laser Battery", 1500, 40000, {60000, 40000, 20000}, 4},
    {10, "Ion-Plasma Battery", 3000, 60000, {100000, 80000, 40000}, 6},
}};

// Returns the first row with the id, or null when there is none, as for defence 3. The result
// points into `table`, so it must be given a table that outlives the pointer, never a temporary.
template <class Kind, std::size_t N>
const Kind* byId(const std::array<Kind, N>& table, int id) {
    auto found = std::find_if(table.begin(), table.end(), [id](const Kind& kind) { return kind.id == id; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::span<const Catalogue::Building> Catalogue::buildings() { return buildingTable; }

std::span<const Catalogue::Ship> Catalogue::ships() { return shipTable; }

std::span<const Catalogue::Defence> Catalogue::defences() { return defenceTable; }

const Catalogue::Building* Catalogue::building(int id) { return byId(buildingTable, id); }

const Catalogue::Ship* Catalogue::ship(int id) { return byId(shipTable, id); }

const Catalogue::Defence* Catalogue::defence(int id) { return byId(defenceTable, id); }

}  // namespace kvs
