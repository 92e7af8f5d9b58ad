#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/rules/ItemRules.h"
#include "server/stores/EconomyStore.h"
#include "server/stores/PlanetStore.h"

namespace kvs {

class Database;

// The economy of one account (rule book 4.3 to 5.5): orders paid when placed and queued as
// processes, queues per planet or per account of 1 slot (3 with premium time), ships and defences
// delivered unit by unit, cancels that refund what is undelivered and move the later processes up,
// boosts, and the settlement of what has come due, in time order, with the production of a planet
// brought up to each event first. It works on the account loaded in memory and writes each change
// through the stores as it makes it; the planets' stocks are written by flush().
class ProcessEngine {
  public:
    using Process = EconomyStore::Process;
    using Planet = PlanetStore::Planet;

    // What an order, cancel or boost came to. `refused` is a game rule's no (the client shows the
    // message), `malformed` a bad request (unknown id, a foreign planet or process).
    struct Result {
        enum Kind { ok, refused, malformed, failed } kind = ok;
        std::string message;
        std::int64_t processId = 0;
        int level = 0;
        std::int64_t count = 0;
        std::int64_t credits = 0;
        std::int64_t secondsLeft = 0;
    };

    static constexpr const char* buildings = "buildings";
    static constexpr const char* sciences = "sciences";
    static constexpr const char* upgrades = "shipsupgrades";
    static constexpr const char* ships = "ships";
    static constexpr const char* defences = "defence";
    static constexpr const char* commander = "commandership";
    static constexpr const char* commanderUpgrade = "commandership_upgrade";

    explicit ProcessEngine(Database& db) : db_(db), store_(db) {}

    // Whether a process step of the world is due by `now`; settles every account that has one.
    static std::optional<bool> due(Database& db, std::string_view universeKey, int world, std::int64_t now);
    static bool settleWorld(Database& db, std::string_view universeKey, int world, std::int64_t now);

    // Loads the account; false (logged) on a database failure.
    bool load(std::int64_t accountId, std::string_view universeKey, int world);
    // Settles the loaded account's due steps up to `now`.
    bool settle(std::int64_t now);
    // Writes the stocks of the planets that changed.
    bool flush();

    Planet* planet(std::int64_t id);
    // The account's oldest planet; research and upgrades run there.
    Planet* firstPlanet();
    const std::vector<Planet>& planets() const { return planets_; }
    const std::map<int, int>& scienceLevels() const { return sciences_; }
    const std::map<int, int>& upgradeLevels() const { return upgrades_; }
    const std::vector<EconomyStore::Commander>& commanders() const { return commanders_; }
    const EconomyStore::Commander* commanderShip(int number) const;
    const EconomyStore::Account& account() const { return account_; }
    const std::vector<Process>& processes() const { return processes_; }
    // Brings a planet's stocks up to `t`, in memory.
    void bringUp(Planet& planet, std::int64_t t);

    // The processes of one queue by start: per planet for buildings, ships and defences, per
    // account (`planetId` ignored) for the rest.
    std::vector<const Process*> queue(std::string_view kind, std::int64_t planetId) const;
    bool queueFull(std::string_view kind, std::int64_t planetId, std::int64_t now) const;
    // Processes of an item, on a planet where the kind is a planet's.
    int queued(std::string_view kind, std::int64_t planetId, int item) const;
    // The level a building will have when its queued levels are done.
    int buildingLevelAfterQueue(const Planet& planet, int building) const;
    int scienceLevelAfterQueue(int science) const;
    int upgradeLevelAfterQueue(int ship) const;
    ItemRules::Levels levelsOf(const Planet& planet) const;
    // Population the planet's units and the queued ones take, and what it has.
    std::int64_t populationUsed(const Planet& planet) const;
    std::int64_t populationCapacity(const Planet& planet) const;
    double freeEnergy(const Planet& planet) const;
    bool premium(std::int64_t now) const { return account_.premiumUntil > now; }
    static bool perPlanet(std::string_view kind);

    Result orderBuilding(std::int64_t planetId, int building, std::int64_t now);
    Result orderScience(std::int64_t planetId, int science, std::int64_t now);
    Result orderUpgrade(std::int64_t planetId, int ship, std::int64_t now);
    Result orderUnits(std::string_view kind, std::int64_t planetId, int item, std::int64_t count,
                      std::int64_t now);
    Result orderCommander(std::int64_t planetId, int number, bool buy, std::int64_t now);
    Result orderCommanderUpgrade(std::int64_t planetId, int number, bool buy, std::int64_t now);
    Result demolish(std::int64_t planetId, int building, std::int64_t now);
    // A process of the account of kind `kind`; refunds what is undelivered and moves the rest up.
    Result cancel(std::int64_t processId, std::string_view kind, std::int64_t now);
    // Asks the price of finishing a process now (confirmed false) or finishes it.
    Result boost(std::int64_t processId, std::string_view kind, bool confirmed, std::int64_t now);

  private:
    Process* findProcess(std::int64_t id);
    bool pay(Planet& planet, const ItemRules::Cost& cost, std::int64_t now);
    std::int64_t queueStart(std::string_view kind, std::int64_t planetId, std::int64_t now) const;
    std::optional<std::int64_t> enqueue(Process process);
    // Queues the paid level `level` of an item; its id and level, or a failure.
    Result queueLevel(std::int64_t planetId, std::string_view kind, int item, int level,
                      const ItemRules::Cost& cost, std::int64_t seconds, std::int64_t now);
    // The next moment the process has a step: its next unit, or its end.
    static std::int64_t nextStep(const Process& process);
    bool applyStep(Process& process, std::int64_t now);
    bool complete(const Process& process, std::int64_t units);
    // Moves the processes of the queue up so that none waits behind a gap.
    bool closeGaps(std::string_view kind, std::int64_t planetId, std::int64_t now);
    bool removeProcess(std::int64_t id);
    // The other queued levels of a level process's item: the later ones, or the earlier ones.
    std::vector<std::int64_t> sameItemLevels(const Process& process, bool later) const;
    static ItemRules::Cost paidFor(const Process& process, std::int64_t units);

    Database& db_;
    EconomyStore store_;
    std::int64_t accountId_ = 0;
    std::string universeKey_;
    int world_ = 0;
    EconomyStore::Account account_;
    std::vector<Planet> planets_;
    std::map<int, int> sciences_;
    std::map<int, int> upgrades_;
    std::vector<EconomyStore::Commander> commanders_;
    std::vector<Process> processes_;
    // While settle() runs: the processes its steps ended, which leave processes_ when it is done.
    std::vector<std::int64_t>* endedInSettle_ = nullptr;
    std::set<std::int64_t> changedStocks_;
};

}  // namespace kvs
