/*
 * Keeps the planets in the database: it finds a free position and founds a planet there, brings
 * stocks up to date and builds the planet list for the client. Stocks are stored as of settled_at,
 * and settling adds the production since then and moves that time forward. Production is worked
 * out from building levels, solar satellites and the ecology science, for settling and listing
 * alike. Throughout, nullopt or false from a failed query is passed up to the caller, while a
 * missing row counts as zero or as "no".
 */
#include "server/PlanetStore.h"

#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/Catalogue.h"
#include "server/Database.h"
#include "server/Transaction.h"

namespace kvs {

namespace {

using Step = Statement::StepResult;

// found() searches these positions for every planet it places, not just for homes, which makes
// nine places per system.
constexpr int firstHomePosition = 4;
constexpr int lastHomePosition = 12;
// Accounts with consecutive ids start their search 37 systems apart, which spreads new homes out.
constexpr int homeSequenceStride = 37;
constexpr int pictures = 20;

constexpr PlanetStore::BuildingLevel homeLevels[] = {
    {Catalogue::metalMine1, 1},
    {Catalogue::mineralExtractor1, 1},
    {Catalogue::solarPanels, 1},
    {Catalogue::capital, 1},
};
// In the order metal, crystal, gas, ozone.
constexpr PlanetStock homeStock{1000, 1000, 500, 100};

// Uses floor because a plain cast rounds towards zero: an energy balance of -0.5 becomes -1 and so
// still shows as a shortage.
std::int64_t roundedDown(double amount) { return static_cast<std::int64_t>(std::floor(amount)); }

}  // namespace

// nullopt means the lookup failed and must not be read as a free position.
std::optional<bool> PlanetStore::positionTaken(std::string_view universeKey, int world, int galaxy,
                                               int system, int position) {
    auto query = db_.cached(
        "SELECT 1 FROM planets WHERE universe_key = ? AND world = ? AND galaxy = ? AND system = ? AND "
        "position = ?");
    if (!query) return std::nullopt;
    query->bind(1, universeKey).bind(2, world).bind(3, galaxy).bind(4, system).bind(5, position);
    Step step = query->step();
    if (step == Step::Error) return std::nullopt;
    return step == Step::Row;
}

PlanetStore::Founding PlanetStore::homeFounding(std::int64_t accountId, std::int64_t now) {
    Founding home;
    home.name = "Homeworld";
    // Gives pictures 1 to 20: account 20 gets 1 and account 45 gets 6.
    home.picture = static_cast<int>(1 + accountId % pictures);
    home.stock = homeStock;
    home.levels = homeLevels;
    home.nextRaidAt = now + raidInterval;
    return home;
}

int PlanetStore::homeSystemIndex(std::int64_t accountId) {
    // The product is taken and reduced in 64 bits, and only the result, which is below the number
    // of systems, is narrowed to int. Account 3 gives 111 before the reduction.
    return static_cast<int>(accountId * homeSequenceStride % (galaxies * systems));
}

std::optional<std::int64_t> PlanetStore::createHome(std::int64_t accountId, std::string_view universeKey,
                                                    int world, std::int64_t now) {
    return found(accountId, universeKey, world, homeSystemIndex(accountId), homeFounding(accountId, now),
                 now);
}

// Starts at the given system and takes the first free position, moving on system by system and
// wrapping round at the end, so each system is visited at most once. Only when all of them are
// full does it log an error and give up.
std::optional<std::int64_t> PlanetStore::found(std::int64_t accountId, std::string_view universeKey,
                                               int world, int systemIndex, const Founding& founding,
                                               std::int64_t now) {
    constexpr int systemCount = galaxies * systems;
    for (int offset = 0; offset < systemCount; ++offset) {
        int index = (systemIndex + offset) % systemCount;
        // The index counts from 0, galaxies and systems from 1: index 0 is system 1 of galaxy 1,
        // and index `systems` is system 1 of galaxy 2.
        int galaxy = 1 + index / systems;
        int system = 1 + index % systems;
        for (int position = firstHomePosition; position <= lastHomePosition; ++position) {
            auto taken = positionTaken(universeKey, world, galaxy, system, position);
            if (!taken) return std::nullopt;
            if (!*taken)
                return insert(accountId, universeKey, world, galaxy, system, position, founding, now);
        }
    }
    spdlog::error("planets: world {} of {} has no free position for a planet", world, universeKey);
    return std::nullopt;
}

// Writes the planet row first and then a row for each building level. It opens no transaction
// itself, so after a failure on a building row the planet row stays unless the caller rolls it
// back.
std::optional<std::int64_t> PlanetStore::insert(std::int64_t accountId, std::string_view universeKey,
                                                int world, int galaxy, int system, int position,
                                                const Founding& founding, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO planets (account_id, universe_key, world, galaxy, system, position, name, picture, "
        "metal, crystal, gas, scrap, ozone, is_team, created, settled_at, next_raid_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    if (!insert) return std::nullopt;
    insert->bind(1, accountId).bind(2, universeKey).bind(3, world).bind(4, galaxy).bind(5, system);
    insert->bind(6, position).bind(7, founding.name).bind(8, founding.picture);
    insert->bind(9, founding.stock.metal).bind(10, founding.stock.crystal).bind(11, founding.stock.gas);
    // Scrap is a literal 0 in the statement and takes no parameter, so ozone is number 12. `now`
    // goes in twice, as the creation time and as settled_at, so production counts from the
    // founding.
    insert->bind(12, founding.stock.ozone).bind(13, founding.team ? 1 : 0).bind(14, now).bind(15, now);
    if (!insert->bind(16, founding.nextRaidAt).run()) return std::nullopt;
    // Must be read before the building rows go in, as those inserts can change the connection's
    // last row id.
    std::int64_t planetId = sqlite3_last_insert_rowid(db_.handle());
    auto level = db_.cached("INSERT INTO planet_buildings (planet_id, building_id, level) VALUES (?, ?, ?)");
    if (!level) return std::nullopt;
    for (const auto& entry : founding.levels) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
        // round starts with a reset.
        level->reset();
        if (!level->bind(1, planetId).bind(2, entry.building).bind(3, entry.level).run()) return std::nullopt;
    }
    return planetId;
}

// A building without a row is absent from the map, and a planet without any gives an empty map,
// not nullopt.
std::optional<std::map<int, int>> PlanetStore::buildingLevels(std::int64_t planetId) {
    auto query = db_.cached("SELECT building_id, level FROM planet_buildings WHERE planet_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, planetId);
    std::map<int, int> levels;
    Step step;
    while ((step = query->step()) == Step::Row) {
        levels[static_cast<int>(query->columnInt(0))] = static_cast<int>(query->columnInt(1));
    }
    if (step == Step::Error) return std::nullopt;
    return levels;
}

// Counts only ships stationed on the planet; those in fleets are left out. No row gives 0.
std::optional<std::int64_t> PlanetStore::shipsAtHome(std::int64_t planetId, int shipId) {
    auto query = db_.cached("SELECT count FROM planet_ships WHERE planet_id = ? AND ship_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, planetId).bind(2, shipId);
    Step step = query->step();
    if (step == Step::Error) return std::nullopt;
    return step == Step::Row ? query->columnInt(0) : 0;
}

std::optional<int> PlanetStore::scienceLevel(std::int64_t accountId, int scienceId) {
    auto query = db_.cached("SELECT level FROM account_sciences WHERE account_id = ? AND science_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, scienceId);
    Step step = query->step();
    if (step == Step::Error) return std::nullopt;
    return step == Step::Row ? static_cast<int>(query->columnInt(0)) : 0;
}

// Gathers all that production depends on. If any of the three lookups fails there is no result,
// since a guessed zero would give wrong amounts.
std::optional<Production> PlanetStore::productionOf(std::int64_t planetId, std::int64_t accountId) {
    auto levels = buildingLevels(planetId);
    auto satellites = shipsAtHome(planetId, Catalogue::solarSatellite);
    auto ecology = scienceLevel(accountId, Catalogue::ecology);
    if (!levels || !satellites || !ecology) return std::nullopt;
    return Production(*levels, *satellites, *ecology);
}

bool PlanetStore::settle(const Planet& planet, std::int64_t now) {
    auto production = productionOf(planet.id, planet.accountId);
    if (!production) return false;
    // Advances the stock by the time since the last settlement: settled at 1000 with `now` at
    // 1600, that is 600.
    PlanetStock stock = production->advance(planet.stock, now - planet.settledAt);
    auto update = db_.cached(
        "UPDATE planets SET metal = ?, crystal = ?, gas = ?, ozone = ?, settled_at = ? WHERE id = ?");
    if (!update) return false;
    // Stock and settled_at change in one statement. Written apart, a failure in between could
    // credit the same time twice or lose it.
    update->bind(1, stock.metal).bind(2, stock.crystal).bind(3, stock.gas).bind(4, stock.ozone);
    return update->bind(5, now).bind(6, planet.id).run();
}

// Settles those planets of the account that lag behind `now`, all or none. A second call with the
// same `now` finds nothing, because the comparison is strict, and returns before opening a
// transaction. The strict test also keeps the elapsed time positive, so a planet settled later
// than `now` is left alone.
bool PlanetStore::settleAccount(std::int64_t accountId, std::int64_t now) {
    std::vector<Planet> stale;
    {
        // The rows are copied out and the query goes out of scope before the updates begin, so no
        // planet is rewritten while the same table is still being read.
        auto query = db_.cached(
            "SELECT id, metal, crystal, gas, ozone, settled_at FROM planets WHERE account_id = ? AND "
            "settled_at < ?");
        if (!query) return false;
        query->bind(1, accountId).bind(2, now);
        Step step;
        while ((step = query->step()) == Step::Row) {
            Planet planet;
            planet.id = query->columnInt(0);
            planet.accountId = accountId;
            planet.stock = {query->columnDouble(1), query->columnDouble(2), query->columnDouble(3),
                            query->columnDouble(4)};
            planet.settledAt = query->columnInt(5);
            stale.push_back(planet);
        }
        if (step == Step::Error) return false;
    }
    if (stale.empty()) return true;
    Transaction transaction(db_.handle());
    if (!transaction.active()) return false;
    for (const auto& planet : stale) {
        // Leaves without reaching commit() as soon as one planet fails.
        if (!settle(planet, now)) return false;
    }
    return transaction.commit();
}

// Adds up the population of ships on the planet and of ships in fleets that belong to it, so
// sending a fleet out frees no room.
std::optional<std::int64_t> PlanetStore::populationUsedByShips(std::int64_t planetId) {
    auto query = db_.cached(
        "SELECT ship_id, count FROM planet_ships WHERE planet_id = ? "
        "UNION ALL SELECT fs.ship_id, fs.count FROM fleet_ships fs JOIN fleets f ON f.id = fs.fleet_id "
        "WHERE f.planet_id = ?");
    if (!query) return std::nullopt;
    // UNION ALL is needed here: UNION drops equal rows, so 10 ships of a type at home and 10 of
    // the same type in a fleet would count as 10 instead of 20.
    query->bind(1, planetId).bind(2, planetId);
    std::int64_t used = 0;
    Step step;
    while ((step = query->step()) == Step::Row) {
        // A ship id that the catalogue does not know adds nothing.
        if (const auto* ship = Catalogue::ship(static_cast<int>(query->columnInt(0))))
            used += ship->pop * query->columnInt(1);
    }
    if (step == Step::Error) return std::nullopt;
    return used;
}

// Works like the ship count but reads one table only, as defences have no fleet part.
std::optional<std::int64_t> PlanetStore::populationUsedByDefences(std::int64_t planetId) {
    auto query = db_.cached("SELECT defence_id, count FROM planet_defences WHERE planet_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, planetId);
    std::int64_t used = 0;
    Step step;
    while ((step = query->step()) == Step::Row) {
        if (const auto* defence = Catalogue::defence(static_cast<int>(query->columnInt(0))))
            used += defence->pop * query->columnInt(1);
    }
    if (step == Step::Error) return std::nullopt;
    return used;
}

// Builds an object keyed by planet id, in id order. It does not settle: the amounts are those last
// stored, so a caller who wants current ones settles the account first. One failed lookup for any
// planet fails the whole list.
std::optional<nlohmann::ordered_json> PlanetStore::list(std::int64_t accountId) {
    struct Row {
        std::int64_t id;
        std::string name;
        std::int64_t picture, galaxy, system, position, isTeam;
        PlanetStock stock;
        double scrap;
    };
    std::vector<Row> rows;
    {
        auto query = db_.cached(
            "SELECT id, name, picture, metal, crystal, gas, ozone, scrap, galaxy, system, position, is_team "
            "FROM planets WHERE account_id = ? ORDER BY id");
        if (!query) return std::nullopt;
        query->bind(1, accountId);
        Step step;
        while ((step = query->step()) == Step::Row) {
            // The values follow the order of Row's members, not of the SELECT: the coordinates and
            // is_team (columns 8 to 11) come before the stock (3 to 6) and the scrap (7). A change
            // to either order has to be matched here.
            rows.push_back({query->columnInt(0),
                            query->columnText(1),
                            query->columnInt(2),
                            query->columnInt(8),
                            query->columnInt(9),
                            query->columnInt(10),
                            query->columnInt(11),
                            {query->columnDouble(3), query->columnDouble(4), query->columnDouble(5),
                             query->columnDouble(6)},
                            query->columnDouble(7)});
        }
        if (step == Step::Error) return std::nullopt;
    }
    // An account without planets gets an empty array, whereas one with planets gets an object.
    if (rows.empty()) return nlohmann::ordered_json::array();
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    for (const auto& row : rows) {
        auto production = productionOf(row.id, accountId);
        auto shipPop = populationUsedByShips(row.id);
        auto defencePop = populationUsedByDefences(row.id);
        if (!production || !shipPop || !defencePop) return std::nullopt;
        // The percentage pools the three stores and leaves out ozone and scrap. 2500 stored of
        // 30000 is 83.3 thousandths, floored to 83 and shown as 8.3; 99.97 percent shows as 99.9.
        // With equal capacities, one full store beside two empty ones shows as 33.3.
        double stored = row.stock.metal + row.stock.crystal + row.stock.gas;
        double capacity = production->metalCap() + production->crystalCap() + production->gasCap();
        nlohmann::ordered_json planet;
        planet["name"] = row.name;
        planet["picture"] = row.picture;
        planet["ozone"] = roundedDown(row.stock.ozone);
        planet["id"] = row.id;
        planet["metal"] = roundedDown(row.stock.metal);
        planet["crystal"] = roundedDown(row.stock.crystal);
        planet["gas"] = roundedDown(row.stock.gas);
        planet["pop"] = production->populationCapacity();
        planet["pop_used"] = *shipPop;
        planet["defence_pop_used"] = *defencePop;
        // Negative when the planet uses more energy than it produces.
        planet["free_energy"] = roundedDown(production->energyProduced() - production->energyUsed());
        planet["recycle"] = roundedDown(row.scrap);
        planet["c1"] = row.galaxy;
        planet["c2"] = row.system;
        planet["c3"] = row.position;
        // Rounded down, so 100 means full: the client colours a full store.
        planet["storage_used_percent"] = std::floor(1000 * stored / capacity) / 10;
        planet["ozone_problem"] = Production::ozoneProblem(row.stock.ozone);
        planet["ozone_warning"] = Production::ozoneWarning(row.stock.ozone);
        planet["is_team"] = row.isTeam;
        planet["max_metal"] = roundedDown(production->metalCap());
        planet["max_crystal"] = roundedDown(production->crystalCap());
        planet["max_gas"] = roundedDown(production->gasCap());
        // JSON object keys are strings, so the id is converted; the planet also carries it as a
        // number in "id".
        reply[std::to_string(row.id)] = std::move(planet);
    }
    return reply;
}

// False covers both a planet of another account and one that does not exist, so a caller cannot
// tell them apart; nullopt is a failed query.
std::optional<bool> PlanetStore::owns(std::int64_t accountId, std::int64_t planetId) {
    auto query = db_.cached("SELECT 1 FROM planets WHERE id = ? AND account_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, planetId).bind(2, accountId);
    Step step = query->step();
    if (step == Step::Error) return std::nullopt;
    return step == Step::Row;
}

}  // namespace kvs
