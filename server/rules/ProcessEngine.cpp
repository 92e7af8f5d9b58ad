/*
 * Runs the timed orders of one account: buildings, sciences, upgrades, ships, defences and
 * commander ships. load() copies the account's rows into memory, settle() applies the steps that
 * have fallen due, and the order methods then check, charge and queue new processes. Levels,
 * units, processes and account balances go to the store as they change, while planet stocks change
 * in memory and reach the store in flush(), which therefore has to come last. Production is
 * brought up to the moment of a change before that change is made, so that each stretch of time is
 * produced at the levels that held during it.
 */
#include "server/rules/ProcessEngine.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include "server/rules/Production.h"
#include "server/stores/AccountStore.h"

namespace kvs {

namespace {

using Cost = ItemRules::Cost;

constexpr const char* notEnoughResources = "Not enough resources.";
constexpr const char* requirementsNotMet = "Requirements not met.";
constexpr const char* maximumLevel = "Maximum level reached.";
constexpr const char* notYourProcess = "Not your process.";
constexpr const char* notYourPlanet = "Not your planet.";
constexpr const char* notEnoughCredits =
    "You do not have enough Credits in your account. You can purchase Credits in the store.";

// The answer when a rule of the game stands in the way of the order; the message is the text for
// the player.
ProcessEngine::Result refused(std::string message) {
    ProcessEngine::Result r;
    r.kind = ProcessEngine::Result::refused;
    r.message = std::move(message);
    return r;
}

// The answer when a request names something that does not exist or does not belong to the account,
// such as an unknown building or another account's process.
ProcessEngine::Result malformed(std::string message) {
    ProcessEngine::Result r;
    r.kind = ProcessEngine::Result::malformed;
    r.message = std::move(message);
    return r;
}

// The answer when the store fails. It carries no message.
ProcessEngine::Result failed() {
    ProcessEngine::Result r;
    r.kind = ProcessEngine::Result::failed;
    return r;
}

// Returns a copy, and zero or false for a missing key. Unlike operator[] it adds no entry, so it
// works on const maps and leaves no empty levels behind.
template <class Map, class Key>
auto valueIn(const Map& map, Key key) -> typename Map::mapped_type {
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

// Stocks are fractional because production adds parts of a unit: 99.9 metal does not cover a cost
// of 100.
bool covers(const PlanetStock& stock, const Cost& cost) {
    return stock.metal >= static_cast<double>(cost.metal) &&
           stock.crystal >= static_cast<double>(cost.crystal) && stock.gas >= static_cast<double>(cost.gas);
}

const char* queueFullText(std::string_view kind) {
    if (kind == ProcessEngine::buildings) return "The building queue is full.";
    if (kind == ProcessEngine::sciences) return "The research queue is full.";
    if (kind == ProcessEngine::upgrades) return "The upgrade queue is full.";
    // Ships, defences, commander ships and their upgrades share this text.
    return "The shipyard queue is full.";
}

}  // namespace

// For the kinds not named here the queue spans the whole account, and the planet id passed to the
// queue methods is ignored; callers pass 0 for it.
bool ProcessEngine::perPlanet(std::string_view kind) {
    return kind == buildings || kind == ships || kind == defences;
}

std::optional<bool> ProcessEngine::due(Database& db, std::string_view universeKey, int world,
                                       std::int64_t now) {
    return EconomyStore(db).anyDue(universeKey, world, now);
}

bool ProcessEngine::settleWorld(Database& db, std::string_view universeKey, int world, std::int64_t now) {
    auto accounts = EconomyStore(db).accountsDue(universeKey, world, now);
    if (!accounts) return false;
    // Each account gets its own engine, so no planets or processes carry over from the one before.
    // The first failure ends the loop and leaves the remaining accounts untouched.
    for (std::int64_t accountId : *accounts) {
        ProcessEngine engine(db);
        if (!engine.load(accountId, universeKey, world) || !engine.settle(now) || !engine.flush())
            return false;
    }
    return true;
}

bool ProcessEngine::load(std::int64_t accountId, std::string_view universeKey, int world) {
    accountId_ = accountId;
    universeKey_ = std::string(universeKey);
    world_ = world;
    auto account = store_.account(accountId);
    auto planets = PlanetStore(db_).ofAccount(accountId);
    auto sciences = store_.sciences(accountId);
    auto upgrades = store_.upgrades(accountId);
    auto commanders = store_.commanders(accountId);
    auto processes = store_.processes(accountId);
    // The loaded rows replace the members only when all six reads succeeded, so a failed load
    // leaves no mix of old and new lists. The account, universe and world have been set by then.
    if (!account || !planets || !sciences || !upgrades || !commanders || !processes) return false;
    account_ = *account;
    planets_ = std::move(*planets);
    sciences_ = std::move(*sciences);
    upgrades_ = std::move(*upgrades);
    commanders_ = std::move(*commanders);
    processes_ = std::move(*processes);
    return true;
}

// The pointer leads into planets_ and is valid until the next load(). nullptr means the planet is
// not the account's, which is how the orders check ownership.
ProcessEngine::Planet* ProcessEngine::planet(std::int64_t id) {
    for (auto& p : planets_)
        if (p.id == id) return &p;
    return nullptr;
}

// Research and upgrades are paid by this planet and measured against its buildings. It is the
// first in the order in which the store lists them.
ProcessEngine::Planet* ProcessEngine::firstPlanet() { return planets_.empty() ? nullptr : &planets_.front(); }

const EconomyStore::Commander* ProcessEngine::commanderShip(int number) const {
    for (const auto& c : commanders_)
        if (c.number == number) return &c;
    return nullptr;
}

void ProcessEngine::bringUp(Planet& planet, std::int64_t t) {
    // A planet settled up to a later time, as in a vacation, is left alone; time never runs
    // backwards here.
    if (t <= planet.settledAt) return;
    // The whole stretch is produced at the levels, satellites and sciences as they stand now. Call
    // this before changing any of them on the planet, or the new level would also count for the
    // time before it.
    Production production(planet.levels, valueIn(planet.shipsAtHome, Catalogue::solarSatellite),
                          valueIn(sciences_, Catalogue::ecology));
    planet.stock = production.advance(planet.stock, t - planet.settledAt);
    planet.settledAt = t;
    changedStocks_.insert(planet.id);
}

bool ProcessEngine::flush() {
    // Writes just the planets whose stock or settled time moved. On a failure the set is kept, so
    // the ids remain marked as changed.
    for (std::int64_t id : changedStocks_) {
        Planet* p = planet(id);
        if (p && !store_.setStock(p->id, p->stock, p->settledAt)) return false;
    }
    changedStocks_.clear();
    return true;
}

// Queues.

std::vector<const ProcessEngine::Process*> ProcessEngine::queue(std::string_view kind,
                                                                std::int64_t planetId) const {
    // The pointers lead into processes_, so they must not be used after a process is added or
    // removed.
    std::vector<const Process*> found;
    bool byPlanet = perPlanet(kind);
    for (const auto& p : processes_)
        if (p.kind == kind && (!byPlanet || p.planetId == planetId)) found.push_back(&p);
    // The order in which the queue runs. The id breaks ties between processes that start together,
    // so the result does not depend on how the store listed them.
    std::sort(found.begin(), found.end(), [](const Process* a, const Process* b) {
        return a->startAt != b->startAt ? a->startAt < b->startAt : a->id < b->id;
    });
    return found;
}

bool ProcessEngine::queueFull(std::string_view kind, std::int64_t planetId, std::int64_t now) const {
    // The running process counts as well as the waiting ones. With premium time at `now` the limit
    // is 3, otherwise 1.
    return static_cast<int>(queue(kind, planetId).size()) >= ItemRules::queueSlots(premium(now));
}

std::int64_t ProcessEngine::queueStart(std::string_view kind, std::int64_t planetId, std::int64_t now) const {
    // A new process starts when the last one ends, or now if nothing is queued. At time 1000, with
    // entries ending at 1300 and 1900, it starts at 1900.
    std::int64_t start = now;
    for (const Process* p : queue(kind, planetId)) start = std::max(start, p->endAt);
    return start;
}

int ProcessEngine::queued(std::string_view kind, std::int64_t planetId, int item) const {
    int n = 0;
    for (const Process* p : queue(kind, planetId))
        if (p->itemId == item) ++n;
    return n;
}

// The level the building will have once its queue has run: with level 4 standing and 5 and 6
// queued this gives 6, so the next order is for level 7.
int ProcessEngine::buildingLevelAfterQueue(const Planet& planet, int building) const {
    int level = valueIn(planet.levels, building);
    for (const Process* p : queue(buildings, planet.id))
        if (p->itemId == building) level = std::max(level, p->level);
    return level;
}

int ProcessEngine::scienceLevelAfterQueue(int science) const {
    int level = valueIn(sciences_, science);
    // The 0 stands in for a planet id, which this kind of queue does not look at.
    for (const Process* p : queue(sciences, 0))
        if (p->itemId == science) level = std::max(level, p->level);
    return level;
}

int ProcessEngine::upgradeLevelAfterQueue(int ship) const {
    int level = valueIn(upgrades_, ship);
    for (const Process* p : queue(upgrades, 0))
        if (p->itemId == ship) level = std::max(level, p->level);
    return level;
}

// The result holds references to the planet's maps and to sciences_, so it must not outlive them;
// the orders use it within a single call.
ItemRules::Levels ProcessEngine::levelsOf(const Planet& planet) const {
    return {planet.levels, sciences_, planet.defences};
}

// Ordered units hold their population from the moment of the order, so that several queued orders
// cannot together exceed the capacity. Ships in flight still count for their planet, and ids the
// catalogue does not know count nothing.
std::int64_t ProcessEngine::populationUsed(const Planet& planet) const {
    std::int64_t used = 0;
    for (const auto& [id, count] : planet.shipsAtHome)
        if (const auto* ship = Catalogue::ship(id)) used += ship->pop * count;
    for (const auto& [id, count] : planet.shipsAway)
        if (const auto* ship = Catalogue::ship(id)) used += ship->pop * count;
    for (const auto& [id, count] : planet.defences)
        if (const auto* defence = Catalogue::defence(id)) used += defence->pop * count;
    for (const auto& p : processes_) {
        if (p.planetId != planet.id) continue;
        // Delivered units are already in the planet's counts. Of 10 ships with 4 delivered, the 4
        // were counted above and just the other 6 are added here.
        std::int64_t waiting = p.count - p.delivered;
        if (p.kind == ships) {
            if (const auto* ship = Catalogue::ship(p.itemId)) used += ship->pop * waiting;
        } else if (p.kind == defences) {
            if (const auto* defence = Catalogue::defence(p.itemId)) used += defence->pop * waiting;
        }
    }
    return used;
}

std::int64_t ProcessEngine::populationCapacity(const Planet& planet) const {
    // Satellites and ecology are passed as 0, so the capacity is worked out from the planet's
    // building levels alone.
    return Production(planet.levels, 0, 0).populationCapacity();
}

// Energy produced less energy used, at the present levels. The result is below zero when the
// planet uses more than it makes.
double ProcessEngine::freeEnergy(const Planet& planet) const {
    Production production(planet.levels, valueIn(planet.shipsAtHome, Catalogue::solarSatellite),
                          valueIn(sciences_, Catalogue::ecology));
    return production.energyProduced() - production.energyUsed();
}

ProcessEngine::Process* ProcessEngine::findProcess(std::int64_t id) {
    for (auto& p : processes_)
        if (p.id == id) return &p;
    return nullptr;
}

bool ProcessEngine::pay(Planet& planet, const Cost& cost, std::int64_t now) {
    // Production up to now can be spent, so it is added before the comparison. A refusal takes
    // none of the three resources, though the stock stays brought up.
    bringUp(planet, now);
    if (!covers(planet.stock, cost)) return false;
    planet.stock.metal -= static_cast<double>(cost.metal);
    planet.stock.crystal -= static_cast<double>(cost.crystal);
    planet.stock.gas -= static_cast<double>(cost.gas);
    changedStocks_.insert(planet.id);
    return true;
}

std::optional<std::int64_t> ProcessEngine::enqueue(Process process) {
    process.accountId = accountId_;
    // Stored first, because the store gives the id. The push may move the whole list, so pointers
    // to processes taken earlier are no longer valid afterwards.
    auto id = store_.insertProcess(process, universeKey_, world_);
    if (!id) return std::nullopt;
    process.id = *id;
    processes_.push_back(std::move(process));
    return id;
}

// Settlement.

std::int64_t ProcessEngine::nextStep(const Process& p) {
    // A unit process has a step for each unit. Started at 1000 with 30 seconds a unit and 2
    // delivered, its next step is at 1090. endAt caps this, since boost() can move the end ahead
    // of the units' own times.
    if (p.unitSeconds > 0 && p.delivered < p.count)
        return std::min(p.endAt, p.startAt + (p.delivered + 1) * p.unitSeconds);
    return p.endAt;
}

ItemRules::Cost ProcessEngine::paidFor(const Process& p, std::int64_t units) {
    if (p.count <= 0) return {};
    // Multiplies before dividing, so that a share is not lost to rounding. Unit orders store unit
    // cost × count, which divides evenly: 10 units paid with 30000 metal make 12000 for 4 units. A
    // count of 0 is turned away above, before it could divide.
    return {p.metal * units / p.count, p.crystal * units / p.count, p.gas * units / p.count};
}

// The order in time matters across kinds: a finished building changes what its planet produces
// from then on, and so the stock at the next step. Returns false at the first step that fails and
// applies no further ones.
bool ProcessEngine::settle(std::int64_t now) {
    // The steps due by now, earliest first (ties by id), from a heap filled in one pass: a step
    // changes no other process's time, so k steps cost O(n + k log n), not a pass over every
    // process per step. The processes that steps end leave the list after the last step, so that
    // the heap's pointers stay valid.
    using Due = std::tuple<std::int64_t, std::int64_t, Process*>;
    std::vector<Due> due;
    for (auto& p : processes_)
        if (nextStep(p) <= now) due.emplace_back(nextStep(p), p.id, &p);
    // std::greater turns the standard max-heap into one with the smallest tuple on top: the
    // earliest time, then the lowest id.
    std::make_heap(due.begin(), due.end(), std::greater<>{});
    std::vector<std::int64_t> ended;
    // While this is set, removeProcess() notes ids here instead of erasing from processes_.
    endedInSettle_ = &ended;
    bool done = true;
    while (done && !due.empty()) {
        std::pop_heap(due.begin(), due.end(), std::greater<>{});
        auto [at, id, process] = due.back();
        due.pop_back();
        done = applyStep(*process, now);
        // A step can end just its own process, so looking at the last noted id is enough. An ended
        // process must not go back on the heap.
        bool gone = !ended.empty() && ended.back() == id;
        if (done && !gone && nextStep(*process) <= now) {
            due.emplace_back(nextStep(*process), id, process);
            std::push_heap(due.begin(), due.end(), std::greater<>{});
        }
    }
    // Reset before anything else, as it points at a local that is gone once the method returns;
    // later removals then erase directly again.
    endedInSettle_ = nullptr;
    std::unordered_set<std::int64_t> gone(ended.begin(), ended.end());
    std::erase_if(processes_, [&gone](const Process& p) { return gone.count(p.id) != 0; });
    return done;
}

// One step: a unit process delivers every unit due by `now` at once (at the last one's time), any
// other process finishes at its end.
bool ProcessEngine::applyStep(Process& p, std::int64_t now) {
    std::int64_t units = 1;
    std::int64_t at = p.endAt;
    if (p.unitSeconds > 0) {
        // Started at 1000 with 60 seconds a unit, 10 units, 2 delivered and now 1310: 310 / 60
        // gives 5 due, so 3 units are handed over, dated 1300.
        std::int64_t due = std::min(p.count, (std::min(now, p.endAt) - p.startAt) / p.unitSeconds);
        // At its end a process owes every unit, even when boost() has set that end earlier than
        // the units' own times add up to.
        if (p.endAt <= now) due = p.count;
        units = due - p.delivered;
        at = std::min(p.endAt, p.startAt + due * p.unitSeconds);
        // Nothing is left to hand over, so the process closes without complete(), which would
        // otherwise count the units and their cost once more.
        if (units <= 0) {
            p.delivered = p.count;
            return removeProcess(p.id);
        }
    }
    // Brought up to the step's own time and not to `now`: a mine finished at 500 must produce at
    // its old level before 500 and at its new one after it.
    if (Planet* planet = this->planet(p.planetId)) bringUp(*planet, at);
    if (!complete(p, units)) return false;
    // Units remain, so the process stays and the number delivered is stored; without that the next
    // settlement would deliver the same units again.
    if (p.unitSeconds > 0 && p.delivered + units < p.count) {
        p.delivered += units;
        return store_.updateProcess(p);
    }
    return removeProcess(p.id);
}

// Puts the result of a process into both the loaded state and the store, so that later steps and
// orders in the same engine see it. The planet may be missing from the loaded list; then just the
// store is written. Bought commander ships also come through here, without ever having been
// queued.
bool ProcessEngine::complete(const Process& p, std::int64_t units) {
    Planet* planet = this->planet(p.planetId);
    // A level raises what stands by one, whatever level its order named: the level is never lost
    // or lowered, whichever of two queued levels of an item happens to end first.
    if (p.kind == buildings) {
        // Without a loaded planet there is no standing level to raise, so this comes out as the
        // level the order named.
        int level = (planet ? valueIn(planet->levels, p.itemId) : p.level - 1) + 1;
        if (planet) planet->levels[p.itemId] = level;
        if (!store_.setBuilding(p.planetId, p.itemId, level)) return false;
    } else if (p.kind == sciences) {
        int level = valueIn(sciences_, p.itemId) + 1;
        sciences_[p.itemId] = level;
        if (!store_.setScience(accountId_, p.itemId, level)) return false;
    } else if (p.kind == upgrades) {
        int level = valueIn(upgrades_, p.itemId) + 1;
        upgrades_[p.itemId] = level;
        if (!store_.setUpgrade(accountId_, p.itemId, level)) return false;
    } else if (p.kind == ships) {
        if (planet) planet->shipsAtHome[p.itemId] += units;
        if (!store_.addShips(p.planetId, p.itemId, units)) return false;
    } else if (p.kind == defences) {
        bool shield = p.itemId == 6 || p.itemId == 7;
        // Defences 6 and 7 are shields, of which a planet has one each. The count is set to 1 and
        // not added to, because a destroyed shield that is being rebuilt may still have its entry.
        if (planet) planet->defences[p.itemId] = shield ? 1 : planet->defences[p.itemId] + units;
        if (!(shield ? store_.restoreShield(p.planetId, p.itemId)
                     : store_.addDefences(p.planetId, p.itemId, units)))
            return false;
    } else if (p.kind == commander || p.kind == commanderUpgrade) {
        EconomyStore::Commander ship{p.itemId, p.planetId, false, 0};
        // Starting from the ship as it is known lets a repair keep its level and an upgrade keep
        // its planet.
        if (const auto* known = commanderShip(p.itemId)) ship = *known;
        // A build or repair brings the ship back; an upgrade leaves this state as it was.
        ship.dead = ship.dead && p.kind != commander;
        if (p.kind == commander) ship.planetId = p.planetId;
        if (p.kind == commanderUpgrade) ship.level = p.level;
        auto known = std::find_if(commanders_.begin(), commanders_.end(),
                                  [&](const auto& c) { return c.number == ship.number; });
        if (known == commanders_.end())
            commanders_.push_back(ship);
        else
            *known = ship;
        if (!store_.setCommander(accountId_, ship)) return false;
    }
    // Credits the account with the sum paid for the delivered units, the same amount that
    // demolish() takes off again for a building level.
    return store_.adjust(accountId_, 0, 0, ItemRules::sum(paidFor(p, units)));
}

// The id is taken by value because the process it came from may be erased here. During settle()
// the entry has to stay in place, since erasing would shift the processes the heap points to.
bool ProcessEngine::removeProcess(std::int64_t id) {
    if (endedInSettle_)
        endedInSettle_->push_back(id);
    else
        std::erase_if(processes_, [id](const Process& p) { return p.id == id; });
    return store_.deleteProcess(id);
}

// Moves waiting processes forward after one has left the queue, keeping their order and length. At
// time 1000, entries at 1500 to 1800 and 1800 to 2000 become 1000 to 1300 and 1300 to 1500. A
// process that has already started is not moved, so the times of its units stay right.
bool ProcessEngine::closeGaps(std::string_view kind, std::int64_t planetId, std::int64_t now) {
    std::int64_t free = now;
    for (const Process* entry : queue(kind, planetId)) {
        // queue() gives const pointers, so the entry is looked up again to change it. Changing
        // times in place does not disturb the list being walked.
        Process* p = findProcess(entry->id);
        if (p->startAt > free) {
            std::int64_t earlier = p->startAt - free;
            p->startAt -= earlier;
            p->endAt -= earlier;
            if (!store_.updateProcess(*p)) return false;
        }
        free = std::max(free, p->endAt);
    }
    return true;
}

// Orders.

ProcessEngine::Result ProcessEngine::queueLevel(std::int64_t planetId, std::string_view kind, int item,
                                                int level, const Cost& cost, std::int64_t seconds,
                                                std::int64_t now) {
    // The caller has already taken the payment. The cost is kept with the process because a refund
    // and the points at completion are worked out from it, and the duration stays as computed when
    // ordered.
    Process process;
    process.planetId = planetId;
    process.kind = std::string(kind);
    process.itemId = item;
    process.level = level;
    process.startAt = queueStart(kind, planetId, now);
    process.endAt = process.startAt + seconds;
    process.metal = cost.metal;
    process.crystal = cost.crystal;
    process.gas = cost.gas;
    auto id = enqueue(process);
    if (!id) return failed();
    Result r;
    r.processId = *id;
    r.level = level;
    return r;
}

// The checks come before pay(), so a refused order takes nothing, and their order decides which
// refusal the player sees. Requirements are judged on the levels that stand now, not on those
// still queued.
ProcessEngine::Result ProcessEngine::orderBuilding(std::int64_t planetId, int building, std::int64_t now) {
    Planet* p = planet(planetId);
    if (!p) return malformed(notYourPlanet);
    if (!Catalogue::building(building) || building == Catalogue::capital)
        return malformed("Unknown building.");
    int next = buildingLevelAfterQueue(*p, building) + 1;
    if (next > ItemRules::maxBuildingLevel) return refused(maximumLevel);
    if (!ItemRules::met(ItemRules::buildingNeeds(building), levelsOf(*p))) return refused(requirementsNotMet);
    if (queueFull(buildings, planetId, now)) return refused(queueFullText(buildings));
    // Prices start from the level before: with 3 standing and 4 queued, `next` is 5 and the cost
    // is that of going from 4 to 5.
    Cost cost = ItemRules::buildingCost(building, next - 1);
    if (!pay(*p, cost, now)) return refused(notEnoughResources);
    return queueLevel(planetId, buildings, building, next, cost,
                      ItemRules::buildingSeconds(cost, levelsOf(*p)), now);
}

ProcessEngine::Result ProcessEngine::orderScience(std::int64_t planetId, int science, std::int64_t now) {
    Planet* first = firstPlanet();
    // The given planet just has to be one of the account's own. The first planet pays and holds
    // the process, so a refund goes back to it as well.
    if (!planet(planetId) || !first) return malformed(notYourPlanet);
    const ItemRules::Science* kind = ItemRules::science(science);
    if (!kind) return malformed("Unknown science.");
    int next = scienceLevelAfterQueue(science) + 1;
    if (next > ItemRules::maxScienceLevel) return refused(maximumLevel);
    if (!ItemRules::met(kind->needs, levelsOf(*first))) return refused(requirementsNotMet);
    if (queueFull(sciences, 0, now)) return refused(queueFullText(sciences));
    // Energy is compared but not used up; nothing is taken from it while the research runs.
    if (freeEnergy(*first) < kind->energy) return refused("Not enough energy.");
    Cost cost = ItemRules::scienceCost(science, next - 1);
    if (!pay(*first, cost, now)) return refused(notEnoughResources);
    std::int64_t seconds = ItemRules::researchSeconds(cost, valueIn(first->levels, Catalogue::laboratory));
    return queueLevel(first->id, sciences, science, next, cost, seconds, now);
}

ProcessEngine::Result ProcessEngine::orderUpgrade(std::int64_t planetId, int ship, std::int64_t now) {
    Planet* first = firstPlanet();
    if (!planet(planetId) || !first) return malformed(notYourPlanet);
    if (!Catalogue::ship(ship)) return malformed("Unknown ship.");
    int next = upgradeLevelAfterQueue(ship) + 1;
    if (next > ItemRules::maxUpgradeLevel) return refused(maximumLevel);
    bool researched = true;
    // Of the ship's requirements just the sciences count for an upgrade. The shipyard levels are
    // passed over, and a starport on the first planet takes their place.
    for (const auto& need : ItemRules::shipNeeds(ship))
        if (need.kind == ItemRules::Need::science && valueIn(sciences_, need.id) < need.level)
            researched = false;
    if (valueIn(first->levels, ItemRules::starport) < 1 || !researched) return refused(requirementsNotMet);
    if (queueFull(upgrades, 0, now)) return refused(queueFullText(upgrades));
    if (account_.upgradePoints < ItemRules::upgradePoints(next - 1))
        return refused("Not enough upgrade points.");
    Cost cost = ItemRules::upgradeCost(ship, next - 1);
    if (!pay(*first, cost, now)) return refused(notEnoughResources);
    // Going from level 2 to 3 costs upgradePoints(2) = 30 points. cancel() returns the same
    // number, so the two must change together.
    if (!store_.adjust(accountId_, 0, -ItemRules::upgradePoints(next - 1), 0)) return failed();
    account_.upgradePoints -= ItemRules::upgradePoints(next - 1);
    std::int64_t seconds = ItemRules::upgradeSeconds(cost, valueIn(first->levels, ItemRules::starport));
    return queueLevel(first->id, upgrades, ship, next, cost, seconds, now);
}

ProcessEngine::Result ProcessEngine::orderUnits(std::string_view kind, std::int64_t planetId, int item,
                                                std::int64_t count, std::int64_t now) {
    Planet* p = planet(planetId);
    if (!p) return malformed(notYourPlanet);
    bool isShip = kind == ships;
    const Catalogue::Ship* ship = isShip ? Catalogue::ship(item) : nullptr;
    const Catalogue::Defence* defence = isShip ? nullptr : Catalogue::defence(item);
    // Exactly one of the two pointers is set from here on, chosen by isShip, which the later lines
    // rely on when they read a cost or a population.
    if (!ship && !defence) return malformed(isShip ? "Unknown ship." : "Unknown defence.");
    if (count < 1 || count > ItemRules::maxUnits)
        return refused("You can order 1 to 10,000 units at a time.");
    bool shield = !isShip && (item == 6 || item == 7);
    Cost unitCost = isShip ? ship->cost : defence->cost;
    if (shield) {
        auto destroyed = store_.destroyedShields(planetId);
        if (!destroyed) return failed();
        // A destroyed shield may keep its entry on the planet, so the count alone does not tell
        // whether it stands.
        bool standing = valueIn(p->defences, item) > 0 && !valueIn(*destroyed, item);
        if (count != 1 || standing || queued(defences, planetId, item) > 0)
            return refused("Only one shield of each kind per planet.");
        // Rebuilding a destroyed shield costs a twentieth, rounded down: 10000 metal becomes 500.
        // The building time below follows from this lower cost too.
        if (valueIn(*destroyed, item))
            unitCost = {unitCost.metal / 20, unitCost.crystal / 20, unitCost.gas / 20};
    }
    auto needs = isShip ? ItemRules::shipNeeds(item) : ItemRules::defenceNeeds(item);
    if (!ItemRules::met(needs, levelsOf(*p))) return refused(requirementsNotMet);
    if (queueFull(kind, planetId, now)) return refused(queueFullText(kind));
    Cost cost = ItemRules::scaled(unitCost, count);
    bringUp(*p, now);
    // Resources are compared here but taken only after the population check, so a refusal for
    // population leaves the stock unspent.
    if (!covers(p->stock, cost)) return refused(notEnoughResources);
    std::int64_t pop = (isShip ? ship->pop : defence->pop) * count;
    // populationUsed() includes the units still waiting in earlier orders, so this order has to
    // fit on top of them.
    if (populationUsed(*p) + pop > populationCapacity(*p)) return refused("Not enough free population.");
    // The result needs no check: the same stock was found to cover the same cost at the same `now`
    // just above.
    pay(*p, cost, now);
    Process process;
    process.planetId = planetId;
    process.kind = std::string(kind);
    process.itemId = item;
    process.count = count;
    process.unitSeconds = ItemRules::unitSeconds(unitCost, valueIn(p->levels, Catalogue::shipyard));
    process.startAt = queueStart(kind, planetId, now);
    // The end is that of the last unit: 10 units of 60 seconds starting at 1000 end at 1600, while
    // settle() hands over the first from 1060 on.
    process.endAt = process.startAt + process.unitSeconds * count;
    process.metal = cost.metal;
    process.crystal = cost.crystal;
    process.gas = cost.gas;
    auto id = enqueue(process);
    if (!id) return failed();
    Result r;
    r.processId = *id;
    r.count = count;
    return r;
}

// Builds a new commander ship or repairs a dead one, either queued and paid with resources, or at
// once for credits when `buy` is set. One of each number exists per account, so the queue is
// searched across all its planets.
ProcessEngine::Result ProcessEngine::orderCommander(std::int64_t planetId, int number, bool buy,
                                                    std::int64_t now) {
    Planet* p = planet(planetId);
    if (!p) return malformed(notYourPlanet);
    if (number < 1 || number > ItemRules::commanderShips) return malformed("Unknown commander ship.");
    const EconomyStore::Commander* known = commanderShip(number);
    bool repair = known && known->dead;
    if (known && !known->dead) return refused("This commander ship is already built.");
    if (queued(commander, 0, number) > 0) return refused("This commander ship is already in the queue.");
    // Each number asks for one Shipyard level more than itself: commander 3 needs level 4.
    if (valueIn(p->levels, Catalogue::shipyard) < number + 1) return refused(requirementsNotMet);
    Cost cost = ItemRules::commanderBuildCost(number);
    if (repair) cost = ItemRules::halved(cost);
    Process process;
    process.planetId = planetId;
    process.kind = commander;
    process.itemId = number;
    // A repaired ship comes back with the level it had; a new one starts at 0.
    process.level = known ? known->level : 0;
    if (buy) {
        std::int64_t credits =
            repair ? ItemRules::commanderRepairCredits(number) : ItemRules::commanderBuildCredits(number);
        if (account_.credits < credits) return refused(notEnoughCredits);
        if (!store_.adjust(accountId_, -credits, 0, 0)) return failed();
        account_.credits -= credits;
        // Nothing is taken from the planet when buying with credits. The cost is filled in because
        // complete() works out the account's points from it.
        process.metal = cost.metal;
        process.crystal = cost.crystal;
        process.gas = cost.gas;
        // Takes effect at once without being queued, so a full queue does not stand in the way and
        // the result has no process id to give.
        if (!complete(process, 1)) return failed();
        return {};
    }
    if (queueFull(commander, 0, now)) return refused(queueFullText(commander));
    if (!pay(*p, cost, now)) return refused(notEnoughResources);
    std::int64_t seconds = ItemRules::commanderBuildSeconds(number);
    process.startAt = queueStart(commander, 0, now);
    // A repair takes half the time as well as half the cost.
    process.endAt = process.startAt + (repair ? seconds / 2 : seconds);
    process.metal = cost.metal;
    process.crystal = cost.crystal;
    process.gas = cost.gas;
    auto id = enqueue(process);
    if (!id) return failed();
    Result r;
    r.processId = *id;
    return r;
}

ProcessEngine::Result ProcessEngine::orderCommanderUpgrade(std::int64_t planetId, int number, bool buy,
                                                           std::int64_t now) {
    Planet* p = planet(planetId);
    if (!p) return malformed(notYourPlanet);
    if (number < 1 || number > ItemRules::commanderShips) return malformed("Unknown commander ship.");
    const EconomyStore::Commander* known = commanderShip(number);
    // One upgrade of a ship can be queued at a time, so its level cannot change between the order
    // and its end through a second upgrade.
    if (!known || known->dead || queued(commanderUpgrade, 0, number) > 0)
        return refused("This commander ship cannot be upgraded now.");
    if (known->level >= ItemRules::maxCommanderLevel) return refused(maximumLevel);
    Cost cost = ItemRules::commanderUpgradeCost(number, known->level);
    Process process;
    process.planetId = planetId;
    process.kind = commanderUpgrade;
    process.itemId = number;
    // complete() sets this level outright instead of adding one to what stands, unlike for
    // buildings and sciences.
    process.level = known->level + 1;
    process.metal = cost.metal;
    process.crystal = cost.crystal;
    process.gas = cost.gas;
    if (buy) {
        // From level 4 to 5 this is 5 × 5 = 25 credits, whichever ship it is.
        std::int64_t credits = ItemRules::commanderUpgradeCredits(known->level);
        if (account_.credits < credits) return refused(notEnoughCredits);
        if (!store_.adjust(accountId_, -credits, 0, 0)) return failed();
        account_.credits -= credits;
        if (!complete(process, 1)) return failed();
        return {};
    }
    if (queueFull(commanderUpgrade, 0, now)) return refused(queueFullText(commanderUpgrade));
    if (!pay(*p, cost, now)) return refused(notEnoughResources);
    process.startAt = queueStart(commanderUpgrade, 0, now);
    // Commander 2 at level 3 takes 1800 × 2 × 4 = 14400 seconds.
    process.endAt = process.startAt + ItemRules::commanderUpgradeSeconds(number, known->level);
    auto id = enqueue(process);
    if (!id) return failed();
    Result r;
    r.processId = *id;
    return r;
}

// Takes one level off at once and refunds nothing. A building with a queued level is refused,
// since that level was priced on the one now standing.
ProcessEngine::Result ProcessEngine::demolish(std::int64_t planetId, int building, std::int64_t now) {
    Planet* p = planet(planetId);
    if (!p) return refused(notYourPlanet);
    int level = valueIn(p->levels, building);
    if (!Catalogue::building(building) || building == Catalogue::capital || level < 1 ||
        queued(buildings, planetId, building) > 0)
        return refused("This building cannot be demolished.");
    // What was produced up to now came from the old level, so it has to be settled before the
    // level drops.
    bringUp(*p, now);
    p->levels[building] = level - 1;
    if (!store_.setBuilding(planetId, building, level - 1)) return failed();
    // Takes back the points that the lost level brought: the cost from level - 1 up to the level
    // removed.
    if (!store_.adjust(accountId_, 0, 0, -ItemRules::sum(ItemRules::buildingCost(building, level - 1))))
        return failed();
    Result r;
    r.level = level - 1;
    return r;
}

std::vector<std::int64_t> ProcessEngine::sameItemLevels(const Process& process, bool later) const {
    std::vector<std::int64_t> ids;
    // Unit and commander orders do not build on one another, so cancelling or boosting one of them
    // touches no other.
    if (process.kind != buildings && process.kind != sciences && process.kind != upgrades) return ids;
    // With `later` set these are the higher levels, otherwise the lower ones, in the order of the
    // queue.
    for (const Process* p : queue(process.kind, process.planetId))
        if (p->id != process.id && p->itemId == process.itemId && (p->level > process.level) == later)
            ids.push_back(p->id);
    return ids;
}

ProcessEngine::Result ProcessEngine::cancel(std::int64_t processId, std::string_view kind, std::int64_t now) {
    Process* found = findProcess(processId);
    if (!found || found->kind != kind) return malformed(notYourProcess);
    // The later levels of the item were priced and timed on this one: they go with it.
    std::vector<std::int64_t> cancelled = sameItemLevels(*found, true);
    cancelled.insert(cancelled.begin(), found->id);
    // Copied now, because removing processes below leaves `found` pointing at a moved or erased
    // entry.
    std::string queueKind = found->kind;
    std::int64_t planetId = found->planetId;
    for (std::int64_t id : cancelled) {
        // A copy, since removeProcess() erases the original while its values are still in use.
        Process p = *findProcess(id);
        // Units already delivered are kept and not refunded: with 4 of 10 delivered and 30000
        // metal paid, 18000 comes back.
        Cost refund = paidFor(p, p.count - p.delivered);
        if (Planet* planet = this->planet(p.planetId)) {
            bringUp(*planet, now);
            planet->stock.metal += static_cast<double>(refund.metal);
            planet->stock.crystal += static_cast<double>(refund.crystal);
            planet->stock.gas += static_cast<double>(refund.gas);
            changedStocks_.insert(planet->id);
        }
        if (p.kind == upgrades) {
            std::int64_t points = ItemRules::upgradePoints(p.level - 1);
            if (!store_.adjust(accountId_, 0, points, 0)) return failed();
            account_.upgradePoints += points;
        }
        if (!removeProcess(p.id)) return failed();
    }
    // Closed once at the end, when all the cancelled levels are gone, so that no process is moved
    // up only to be removed.
    if (!closeGaps(queueKind, planetId, now)) return failed();
    return {};
}

ProcessEngine::Result ProcessEngine::boost(std::int64_t processId, std::string_view kind, bool confirmed,
                                           std::int64_t now) {
    Process* p = findProcess(processId);
    if (!p || p->kind != kind) return malformed(notYourProcess);
    Result r;
    r.secondsLeft = std::max<std::int64_t>(0, p->endAt - now);
    r.credits = ItemRules::boostPrice(r.secondsLeft);
    // Without confirmation this is a quote: the time left and the price are returned and nothing
    // changes.
    if (!confirmed) return r;
    if (account_.credits < r.credits) return refused("You do not have enough Credits in your account.");
    if (!store_.adjust(accountId_, -r.credits, 0, 0)) return failed();
    account_.credits -= r.credits;
    // Kept as copies, because settle() removes the process that `p` points to.
    std::string queueKind = p->kind;
    std::int64_t planetId = p->planetId;
    // The earlier levels of the item end first; the price already covers them, as this one waited
    // for them.
    std::vector<std::int64_t> finished = sameItemLevels(*p, false);
    finished.push_back(p->id);
    for (std::int64_t id : finished) {
        Process* done = findProcess(id);
        // A process still waiting starts in the future; pulling its start back to `now` keeps it
        // from ending before it begins. The changed end is what makes settle() pick it up.
        done->startAt = std::min(done->startAt, now);
        done->endAt = now;
        if (!store_.updateProcess(*done)) return failed();
    }
    // settle() completes the processes just ended, together with anything else due by now. The
    // gaps are closed after that, when the finished ones have left the queue and the waiting ones
    // can move forward.
    if (!settle(now) || !closeGaps(queueKind, planetId, now)) return failed();
    return r;
}

}  // namespace kvs
