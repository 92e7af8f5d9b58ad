/*
 * Answers the client's calls about buildings, research, upgrades, units and commander ships. Each
 * request loads a ProcessEngine of its own for the caller; where a planet matters, it is brought
 * up to the request's time in memory before anything is read from it or ordered on it. Lists are
 * then built from the engine and the rule tables and are never flushed. Orders change the engine
 * and count as accepted only after flush() succeeds. The shared helpers at the top carry most
 * orders and cancellations; the registration below decides the rules and the error shape they run
 * under.
 */
#include "server/methods/EconomyMethods.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/Catalogue.h"
#include "server/rules/ItemRules.h"
#include "server/rules/ProcessEngine.h"

namespace kvs {

namespace {

using json = nlohmann::ordered_json;
using Cost = ItemRules::Cost;

// Looks a key up without inserting it. A missing key gives the type's zero value, so a building
// never built reads as level 0 and a shield not listed as destroyed reads as false.
template <class Map, class Key>
auto valueIn(const Map& map, Key key) -> typename Map::mapped_type {
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

// The stock holds fractions and the cost does not, so the comparison is made in double: 99.9 metal
// does not cover a cost of 100, exactly 100 does. All three resources must suffice.
bool covers(const PlanetStock& stock, const Cost& cost) {
    return stock.metal >= static_cast<double>(cost.metal) &&
           stock.crystal >= static_cast<double>(cost.crystal) && stock.gas >= static_cast<double>(cost.gas);
}

// The engine for the caller, loaded; nullopt on a database failure.
std::optional<ProcessEngine> engineFor(MethodContext& ctx) {
    // A new engine per request, so nothing computed for one call is left over for the next.
    // Callers must test the result before they use it.
    ProcessEngine engine(ctx.db);
    if (!engine.load(ctx.accountId, ctx.universe.key, ctx.world)) return std::nullopt;
    return engine;
}

// The caller's planet named by `planet_id`, brought up to now in memory; a reply when there is none.
struct PlanetArg {
    // Null exactly when `refusal` is set, so callers test the refusal first and may then use the
    // pointer. The engine hands it out and must outlive its use.
    ProcessEngine::Planet* planet = nullptr;
    std::optional<Reply> refusal;
};

// The engine holds the caller's planets alone, so another player's planet and one that does not
// exist get the same answer. Bringing the planet up comes last and must precede any look at its
// stock, levels or queues; otherwise an order would be judged by the state of the last visit.
PlanetArg planetArg(MethodContext& ctx, ProcessEngine& engine) {
    auto id = ctx.params.requiredInt("planet_id");
    if (!id) return {nullptr, ctx.malformed(id.message())};
    ProcessEngine::Planet* planet = engine.planet(*id);
    if (!planet) return {nullptr, ctx.malformed("Not your planet.")};
    engine.bringUp(*planet, ctx.now);
    return {planet, std::nullopt};
}

// An order's reply: accepted, refused by a rule (the reason, shown), or malformed.
Reply orderReply(MethodContext& ctx, ProcessEngine& engine, const ProcessEngine::Result& result,
                 const json& accepted) {
    // `accepted` was built by the caller before the result was judged, so it may describe an order
    // that was refused; it is sent in the ok case alone.
    switch (result.kind) {
        case ProcessEngine::Result::ok:
            // Stored before it is confirmed: when flush() fails, the client gets a system error
            // and not an acceptance of something the database does not hold.
            return engine.flush() ? Reply::ok(accepted) : Reply::systemError();
        case ProcessEngine::Result::refused:
            // The shape comes from the method's registration, so one helper serves the form calls
            // and the others.
            return ctx.errors == ErrorShape::Form ? Reply::formError(result.message)
                                                  : Reply::refused(result.message);
        case ProcessEngine::Result::malformed:
            return ctx.malformed(result.message);
        case ProcessEngine::Result::failed:
            break;
    }
    // Reached for a failed result, where the engine could not do its work and there is no rule to
    // explain to the player.
    return Reply::systemError();
}

// Units are reported by number and everything else by the level ordered: counted gives {"id": 7,
// "count": 20}, otherwise {"id": 7, "level": 4}. The two keys never appear together.
json processOf(const ProcessEngine::Result& result, bool counted) {
    json process;
    process["id"] = result.processId;
    if (counted)
        process["count"] = result.count;
    else
        process["level"] = result.level;
    return json{{"success", true}, {"process", std::move(process)}};
}

// Writes the three amounts straight into `item`, beside its other fields, and replaces values
// already there.
void addCost(json& item, const Cost& cost) {
    item["metal"] = cost.metal;
    item["crystal"] = cost.crystal;
    item["gas"] = cost.gas;
}

// By the building's id, not its level: 10 gives 1, 11 and 18 give 2, 19 gives 3.
int pictureStage(int id) { return id <= 10 ? 1 : id <= 18 ? 2 : 3; }

// The research list, an object keyed by science id. Costs, energy and needs are judged on the
// first planet whatever planet the request named, so the caller must bring that planet up before
// calling. Without a first planet the list is still complete, but nothing in it can be started.
json scienceList(MethodContext& ctx, ProcessEngine& engine) {
    json list = json::object();
    ProcessEngine::Planet* first = engine.firstPlanet();
    for (const auto& science : ItemRules::sciences()) {
        // Counts the levels still in the queue, so the price shown is that of the next order: with
        // level 3 reached and level 4 queued, the cost is computed from 4.
        int level = engine.scienceLevelAfterQueue(science.id);
        bool queued = engine.queued(ProcessEngine::sciences, 0, science.id) > 0;
        Cost cost = ItemRules::scienceCost(science.id, level);
        // `first` is tested before the terms that dereference it. This repeats the conditions as a
        // hint for the client; an order is judged again by the engine.
        bool can = first && level < ItemRules::maxScienceLevel &&
                   ItemRules::met(science.needs, engine.levelsOf(*first)) &&
                   !engine.queueFull(ProcessEngine::sciences, 0, ctx.now) &&
                   engine.freeEnergy(*first) >= science.energy && covers(first->stock, cost);
        json item;
        item["id"] = science.id;
        item["name"] = science.name;
        item["level"] = level;
        item["maxLevel"] = ItemRules::maxScienceLevel;
        item["isInQueue"] = queued ? 1 : 0;
        item["canUpgrade"] = can ? 1 : 0;
        // At the highest level there is no next one to price, so cost, energy and time are left
        // out altogether instead of being sent as zero.
        if (level < ItemRules::maxScienceLevel) {
            addCost(item, cost);
            item["energy"] = science.energy;
            item["time"] =
                ItemRules::researchSeconds(cost, first ? valueIn(first->levels, Catalogue::laboratory) : 0);
        }
        // The keys are strings because JSON object keys must be; the id inside the item stays a
        // number.
        list[std::to_string(science.id)] = std::move(item);
    }
    return list;
}

// The ship upgrades, as an array in catalogue order, unlike the research list. They depend on the
// first planet's starport and stock, so that planet must be brought up beforehand.
json upgradeList(MethodContext& ctx, ProcessEngine& engine) {
    json list = json::array();
    ProcessEngine::Planet* first = engine.firstPlanet();
    // True only with a first planet, which is what lets the condition below dereference `first`
    // without testing it again.
    bool starport = first && valueIn(first->levels, ItemRules::starport) >= 1;
    for (const auto& ship : Catalogue::ships()) {
        int level = engine.upgradeLevelAfterQueue(ship.id);
        // Only the science needs of the ship count here; its building needs are ignored, since an
        // upgrade asks for the starport instead. One missing science is enough to bar it.
        bool researched = true;
        for (const auto& need : ItemRules::shipNeeds(ship.id))
            if (need.kind == ItemRules::Need::science &&
                valueIn(engine.scienceLevels(), need.id) < need.level)
                researched = false;
        Cost cost = ItemRules::upgradeCost(ship.id, level);
        // Two currencies must suffice at once: the account's upgrade points, priced by level, and
        // the first planet's resources. The level includes queued upgrades, so both prices belong
        // to the next order.
        bool can = starport && researched && level < ItemRules::maxUpgradeLevel &&
                   !engine.queueFull(ProcessEngine::upgrades, 0, ctx.now) &&
                   engine.account().upgradePoints >= ItemRules::upgradePoints(level) &&
                   covers(first->stock, cost);
        json item;
        item["ship_id"] = ship.id;
        item["name"] = ship.name;
        item["current_level"] = level;
        item["in_progress"] = engine.queued(ProcessEngine::upgrades, 0, ship.id) > 0 ? 1 : 0;
        // A JSON boolean, while "in_progress" above is sent as 0 or 1.
        item["can_start"] = can;
        json requirements;
        addCost(requirements, cost);
        requirements["upgrade_points"] = ItemRules::upgradePoints(level);
        item["requirements"] = std::move(requirements);
        list.push_back(std::move(item));
    }
    return list;
}

// Shared by every cancellation. The process id alone names the order, so no planet is asked for;
// `kind` is handed to the engine along with it, which ties each cancel method to its own queue.
// The ErrorShape of the calling method shapes a refusal.
Reply cancelOf(MethodContext& ctx, const char* kind) {
    auto id = ctx.params.requiredInt("process_id");
    if (!id) return ctx.malformed(id.message());
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    auto result = engine->cancel(*id, kind, ctx.now);
    return orderReply(ctx, *engine, result, json{{"success", true}});
}

// The orders of a level (buildings, research, upgrades): `itemKey` and "planet_id".
using LevelOrder = ProcessEngine::Result (ProcessEngine::*)(std::int64_t, int, std::int64_t);

// Parameters are read before the engine is loaded, so a malformed request costs no database work.
// The planet is brought up before the order, because what it has gathered since the last visit may
// pay for it.
Reply levelOrder(MethodContext& ctx, const char* itemKey, LevelOrder order) {
    auto item = ctx.params.requiredInt(itemKey);
    if (!item) return ctx.malformed(item.message());
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg planet = planetArg(ctx, *engine);
    if (planet.refusal) return *planet.refusal;
    // The id is clamped before it is narrowed to int. Without that, 4294967297 would wrap round to
    // 1 on a 32-bit int and order a real item; clamped, it arrives as 1000.
    auto result = ((*engine).*order)(planet.planet->id,
                                     static_cast<int>(std::clamp<std::int64_t>(*item, -1, 1000)), ctx.now);
    return orderReply(ctx, *engine, result, processOf(result, false));
}

// Like levelOrder, with a number of units besides. The item id is clamped before narrowing, but
// the count goes on in full width, so the engine judges the number the client really sent.
Reply unitsOrder(MethodContext& ctx, const char* kind, const char* itemKey) {
    auto item = ctx.params.requiredInt(itemKey);
    if (!item) return ctx.malformed(item.message());
    auto count = ctx.params.requiredInt("count");
    if (!count) return ctx.malformed(count.message());
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg planet = planetArg(ctx, *engine);
    if (planet.refusal) return *planet.refusal;
    auto result =
        engine->orderUnits(kind, planet.planet->id,
                           static_cast<int>(std::clamp<std::int64_t>(*item, -1, 1000)), *count, ctx.now);
    return orderReply(ctx, *engine, result, processOf(result, true));
}

// The commander ship orders: "commander_ship_id" and "planet_id", then one of the engine's two.
using CommanderOrder = ProcessEngine::Result (ProcessEngine::*)(std::int64_t, int, bool, std::int64_t);

// `buy` goes to the engine unchanged and is all that separates ordering from buying. The reply
// carries a fixed text instead of a process, so clients look the order up through the queue
// methods.
Reply commanderOrder(MethodContext& ctx, CommanderOrder order, bool buy, const char* accepted) {
    auto number = ctx.params.requiredInt("commander_ship_id");
    if (!number) return ctx.malformed(number.message());
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg planet = planetArg(ctx, *engine);
    if (planet.refusal) return *planet.refusal;
    // Clamped to 100 before narrowing, so that a huge number cannot wrap round to that of an
    // existing ship.
    auto result = ((*engine).*order)(
        planet.planet->id, static_cast<int>(std::clamp<std::int64_t>(*number, -1, 100)), buy, ctx.now);
    return orderReply(ctx, *engine, result, json{{"success", true}, {"message", accepted}});
}

// The commander queues belong to the account, so planet 0 stands in the place of a planet id and
// none is asked for.
Reply commanderQueueOf(MethodContext& ctx, const char* kind) {
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    json processes = json::array();
    for (const auto* p : engine->queue(kind, 0)) {
        json entry;
        entry["id"] = p->id;
        entry["commander_ship_id"] = p->itemId;
        entry["end_time"] = TimeText::dateTime(p->endAt);
        // Never negative: an entry that ended at 100 and is read at 130 shows 0. No planet is
        // brought up here, so one whose end has passed may still be listed.
        entry["time_left"] = std::max<std::int64_t>(0, p->endAt - ctx.now);
        processes.push_back(std::move(entry));
    }
    return Reply::ok(json{{"processes", std::move(processes)}});
}

// One price block, used for building and for repairing a commander ship, so both have the same
// fields.
json timeAndCredits(std::int64_t seconds, std::int64_t credits, const Cost& cost) {
    json part;
    part["time"] = seconds;
    part["credits"] = credits;
    part["gas"] = cost.gas;
    part["metal"] = cost.metal;
    part["crystal"] = cost.crystal;
    return part;
}

}  // namespace

// Binds each method name to its handler and rules. A handler that flushes must be registered with
// write access, and the error shape chosen here is what ctx.errors holds when orderReply picks the
// form of a refusal.
void EconomyMethods::install(MethodDispatcher& methods) {
    const MethodRules read{};
    // Every change here is an order, which vacation mode stops (rule book 8.1).
    const MethodRules write{.access = Access::Write, .order = true};
    // The commander ship calls are sent as forms and expect the form's error shape; apart from
    // that, these two match the rules above.
    const MethodRules formRead{.errors = ErrorShape::Form};
    const MethodRules formWrite{.errors = ErrorShape::Form, .access = Access::Write, .order = true};
    methods.add("player_buildings_fetch", read, &EconomyMethods::buildings);
    methods.add("Building_Construct", write, &EconomyMethods::construct);
    methods.add("Building_Cancel", write, &EconomyMethods::cancelBuilding);
    methods.add("Building_Demolish", write, &EconomyMethods::demolish);
    methods.add("Player_Sciences_Fetch", read, &EconomyMethods::sciences);
    methods.add("Sciences_Research", write, &EconomyMethods::research);
    methods.add("Sciences_Cancel", write, &EconomyMethods::cancelScience);
    methods.add("Upgrade_Fetch", read, &EconomyMethods::upgrades);
    methods.add("Upgrade_Start", write, &EconomyMethods::startUpgrade);
    methods.add("Upgrade_Cancel", write, &EconomyMethods::cancelUpgrade);
    methods.add("Player_Technics_Fetch", read, &EconomyMethods::technics);
    methods.add("Shipyard_Ships_Fetch", read, &EconomyMethods::ships);
    methods.add("Shipyard_Ships_Train", write, &EconomyMethods::trainShips);
    methods.add("Shipyard_Ships_Cancel", write, &EconomyMethods::cancelShips);
    methods.add("Shipyard_Defence_Fetch", read, &EconomyMethods::defences);
    methods.add("Shipyard_Defence_Train", write, &EconomyMethods::trainDefences);
    methods.add("Shipyard_Defence_Cancel", write, &EconomyMethods::cancelDefences);
    // Asking for the price goes through the same method as paying it, so the question too runs
    // with write access and counts as an order.
    methods.add("Process_Boost", write, &EconomyMethods::boost);
    methods.add("Shipyard_CommanderShips_Fetch", formRead, &EconomyMethods::commanderShips);
    methods.add("Shipyard_Commanderships_Train", formWrite, &EconomyMethods::trainCommander);
    methods.add("Shipyard_Commanderships_Buy", formWrite, &EconomyMethods::buyCommander);
    methods.add("Shipyard_Commanderships_Upgrade_Fetch", formRead, &EconomyMethods::commanderUpgrades);
    methods.add("Shipyard_Commanderships_Upgrade_Start", formWrite, &EconomyMethods::startCommanderUpgrade);
    methods.add("Shipyard_Commanderships_Upgrade_Buy", formWrite, &EconomyMethods::buyCommanderUpgrade);
    methods.add("Shipyard_Commanderships_Cancel", formWrite, &EconomyMethods::cancelCommander);
    methods.add("Shipyard_Commanderships_Upgrade_Cancel", formWrite, &EconomyMethods::cancelCommanderUpgrade);
    methods.add("Shipyard_Commanderships_Queue", formRead, &EconomyMethods::commanderQueue);
    methods.add("Shipyard_Commanderships_Upgrade_Queue", formRead, &EconomyMethods::commanderUpgradeQueue);
}

// Buildings.

Reply EconomyMethods::buildings(MethodContext& ctx) {
    // Lists each building of the catalogue for one planet, with the cost of its next level and the
    // first thing that stands in its way.
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    const ProcessEngine::Planet& planet = *arg.planet;
    // 0 means no race chosen yet; it is shown as race 1, so the client always gets a usable race.
    std::int64_t race = engine->account().race == 0 ? 1 : engine->account().race;
    // The same for each building of the planet, so it is asked once before the loop.
    bool queueFull = engine->queueFull(ProcessEngine::buildings, planet.id, ctx.now);
    json reply = json::object();
    for (const auto& kind : Catalogue::buildings()) {
        // Includes levels still in the queue, which makes cost and maximum refer to the next order
        // and not to what stands now.
        int level = engine->buildingLevelAfterQueue(planet, kind.id);
        bool queued = engine->queued(ProcessEngine::buildings, planet.id, kind.id) > 0;
        Cost cost = ItemRules::buildingCost(kind.id, level);
        // The first obstacle found is the one reported, from the lasting to the passing: a
        // building with unmet needs says so even when the queue is full and the stock too small.
        // An empty reason means it can be built, and can_be_upgraded is taken from exactly that.
        // The capital is always reported as being at its maximum.
        std::string reason;
        if (kind.id == Catalogue::capital || level >= ItemRules::maxBuildingLevel)
            reason = "Maximum level reached";
        else if (!ItemRules::met(ItemRules::buildingNeeds(kind.id), engine->levelsOf(planet)))
            reason = "Requirements not met";
        else if (queueFull)
            reason = "Queue is full";
        else if (!covers(planet.stock, cost))
            reason = "Not enough resources";
        json item;
        item["building_id"] = kind.id;
        item["race_id"] = std::to_string(race);
        item["name"] = kind.name;
        item["can_be_upgraded"] = reason.empty();
        item["cant_upgrade_reason"] = reason;
        // Looks at the level that stands, not the one after the queue: a first level still under
        // construction leaves nothing to demolish. A building with work queued must have it
        // finished or cancelled first, and the capital is never offered.
        item["can_be_demolished"] =
            valueIn(planet.levels, kind.id) >= 1 && kind.id != Catalogue::capital && !queued;
        item["picture_stage"] = pictureStage(kind.id);
        item["level"] = level;
        // A JSON boolean: the client reads "0" or a boolean here.
        item["in_progress"] = queued;
        addCost(item, cost);
        item["time"] = ItemRules::buildingSeconds(cost, engine->levelsOf(planet));
        reply[std::to_string(kind.id)] = std::move(item);
    }
    return Reply::ok(std::move(reply));
}

// The member pointer selects the engine's rule for buildings; parameters, planet and reply are
// handled as for research and upgrades.
Reply EconomyMethods::construct(MethodContext& ctx) {
    return levelOrder(ctx, "building_id", &ProcessEngine::orderBuilding);
}

Reply EconomyMethods::cancelBuilding(MethodContext& ctx) { return cancelOf(ctx, ProcessEngine::buildings); }

// Every refusal of a demolition carries "error", which is what the client looks for.
Reply EconomyMethods::demolish(MethodContext& ctx) {
    // Does without levelOrder because its refusals have another shape: status OK with an "error"
    // text, for bad parameters too. Both parameters are read before either is judged; when both
    // are bad, the building's message is sent.
    auto building = ctx.params.requiredInt("building_id");
    auto planetId = ctx.params.requiredInt("planet_id");
    if (!building || !planetId)
        return Reply::ok(json{{"error", !building ? building.message() : planetId.message()}});
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    // The planet id goes to the engine unchecked, so an unknown planet comes back as a result like
    // any other refusal.
    auto result =
        engine->demolish(*planetId, static_cast<int>(std::clamp<std::int64_t>(*building, -1, 1000)), ctx.now);
    // A database failure is sorted out first, so it is sent as a system error and not as an
    // "error" text that reads like a rule.
    if (result.kind == ProcessEngine::Result::failed) return Reply::systemError();
    if (result.kind != ProcessEngine::Result::ok) return Reply::ok(json{{"error", result.message}});
    // The new level may be reported only once it is stored.
    if (!engine->flush()) return Reply::systemError();
    return Reply::ok(json{{"success", true}, {"level", result.level}});
}

// Sciences and upgrades: on the first planet.

Reply EconomyMethods::sciences(MethodContext& ctx) {
    // planet_id must name a planet of the caller, although the list is worked out on the first
    // one.
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    // planetArg brought up the planet that was named, which may be another one; scienceList
    // compares costs with the first planet's stock, which would otherwise be out of date.
    if (ProcessEngine::Planet* first = engine->firstPlanet()) engine->bringUp(*first, ctx.now);
    return Reply::ok(json{{"sciences", scienceList(ctx, *engine)}});
}

// The planet the request names goes to the engine, which applies the rules of research to it.
Reply EconomyMethods::research(MethodContext& ctx) {
    return levelOrder(ctx, "science_id", &ProcessEngine::orderScience);
}

Reply EconomyMethods::cancelScience(MethodContext& ctx) { return cancelOf(ctx, ProcessEngine::sciences); }

// The upgrade list by itself; the call for all technics sends the same entries beside the
// sciences.
Reply EconomyMethods::upgrades(MethodContext& ctx) {
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    ProcessEngine::Planet* first = engine->firstPlanet();
    // Without a starport on the first planet this call sends an error text in place of the list.
    // The technics call has no such test: there the list is sent and each entry has can_start
    // false.
    if (!first || valueIn(first->levels, ItemRules::starport) < 1)
        return Reply::ok(json{{"error", "An error occured"}});
    engine->bringUp(*first, ctx.now);
    return Reply::ok(upgradeList(ctx, *engine));
}

Reply EconomyMethods::startUpgrade(MethodContext& ctx) {
    return levelOrder(ctx, "ship_id", &ProcessEngine::orderUpgrade);
}

Reply EconomyMethods::cancelUpgrade(MethodContext& ctx) { return cancelOf(ctx, ProcessEngine::upgrades); }

// Both lists come from one engine at one moment, so they show the same stock and levels. The first
// planet is brought up once, before either is built, because both price against it.
Reply EconomyMethods::technics(MethodContext& ctx) {
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    if (ProcessEngine::Planet* first = engine->firstPlanet()) engine->bringUp(*first, ctx.now);
    return Reply::ok(json{{"sciences", scienceList(ctx, *engine)}, {"upgrades", upgradeList(ctx, *engine)}});
}

// Ships and defences.

Reply EconomyMethods::ships(MethodContext& ctx) {
    // Lists each ship type of the catalogue with the number at home on the planet, types it has
    // none of included.
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    const ProcessEngine::Planet& planet = *arg.planet;
    // Listed on every planet: the mission chooser sends stationed ships from here too. Only
    // building needs a Shipyard, which every ship's requirements name.
    int shipyard = valueIn(planet.levels, Catalogue::shipyard);
    bool queueFull = engine->queueFull(ProcessEngine::ships, planet.id, ctx.now);
    json list = json::object();
    for (const auto& ship : Catalogue::ships()) {
        json item;
        item["id"] = ship.id;
        item["name"] = ship.name;
        // Ships at home only; a type the planet has none of reads as 0.
        item["available"] = valueIn(planet.shipsAtHome, ship.id);
        item["cargo"] = ship.cargo;
        // Requirements and queue decide this, not the stock: the costs are sent beside it, and how
        // many ships they allow depends on the number the player enters. Sent as 1 or 0.
        item["can_be_constructed"] =
            ItemRules::met(ItemRules::shipNeeds(ship.id), engine->levelsOf(planet)) && !queueFull ? 1 : 0;
        // Worked out for a single ship at the planet's present Shipyard level, which may be 0
        // here.
        item["time_formatted"] = TimeText::duration(ItemRules::unitSeconds(ship.cost, shipyard));
        addCost(item, ship.cost);
        item["pop"] = ship.pop;
        item["speed"] = ship.speed;
        item["attack"] = ship.attack;
        item["hull"] = ship.hull;
        list[std::to_string(ship.id)] = std::move(item);
    }
    return Reply::ok(json{{"ships", std::move(list)}});
}

// The count is read by unitsOrder, and the reply repeats the number the engine took.
Reply EconomyMethods::trainShips(MethodContext& ctx) {
    return unitsOrder(ctx, ProcessEngine::ships, "ship_id");
}

Reply EconomyMethods::cancelShips(MethodContext& ctx) { return cancelOf(ctx, ProcessEngine::ships); }

// Lists the planet's defences. Shields follow rules of their own: one at most is offered, and a
// destroyed one is rebuilt at a reduced price.
Reply EconomyMethods::defences(MethodContext& ctx) {
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    const ProcessEngine::Planet& planet = *arg.planet;
    int shipyard = valueIn(planet.levels, Catalogue::shipyard);
    // Other than the ship list, this one is not sent without a Shipyard; the client gets a code to
    // show instead.
    if (shipyard < 1) return Reply::ok(json{{"error", "SHIPYARD_IS_REQUIRED"}});
    // Read from the store and not from the engine. A failure must end the call, since an empty
    // answer would show destroyed shields as whole and at the full price.
    auto destroyed = EconomyStore(ctx.db).destroyedShields(planet.id);
    if (!destroyed) return Reply::systemError();
    bool queueFull = engine->queueFull(ProcessEngine::defences, planet.id, ctx.now);
    json list = json::object();
    for (const auto& defence : Catalogue::defences()) {
        // Ids 6 and 7 are the shields, for which "available" and the price below are worked out
        // differently.
        bool shield = defence.id == 6 || defence.id == 7;
        bool broken = valueIn(*destroyed, defence.id);
        Cost cost = defence.cost;
        // A destroyed shield costs a twentieth, each resource rounded down: 10000 metal becomes
        // 500, and an amount below 20 becomes 0.
        if (shield && broken) cost = {cost.metal / 20, cost.crystal / 20, cost.gas / 20};
        std::int64_t standing = valueIn(planet.defences, defence.id);
        bool queued = engine->queued(ProcessEngine::defences, planet.id, defence.id) > 0;
        json item;
        item["id"] = defence.id;
        item["name"] = defence.name;
        // Two meanings in one field. For a shield it is a flag: 1 when none stands or the one
        // there is destroyed, and none is queued. For any other defence it is the number standing.
        item["available"] = shield ? ((standing == 0 || broken) && !queued ? 1 : 0) : standing;
        item["can_be_constructed"] =
            ItemRules::met(ItemRules::defenceNeeds(defence.id), engine->levelsOf(planet)) && !queueFull ? 1
                                                                                                        : 0;
        // Taken from the cost after the reduction, so the time shown belongs to the same price as
        // the amounts below.
        item["time_formatted"] = TimeText::duration(ItemRules::unitSeconds(cost, shipyard));
        addCost(item, cost);
        item["pop"] = defence.pop;
        list[std::to_string(defence.id)] = std::move(item);
    }
    return Reply::ok(json{{"defences", std::move(list)}});
}

Reply EconomyMethods::trainDefences(MethodContext& ctx) {
    return unitsOrder(ctx, ProcessEngine::defences, "defence_id");
}

Reply EconomyMethods::cancelDefences(MethodContext& ctx) { return cancelOf(ctx, ProcessEngine::defences); }

// The boost: the price of finishing now, then finishing.

Reply EconomyMethods::boost(MethodContext& ctx) {
    // Works in two steps through one method: confirmed=0 names the price and changes nothing,
    // confirmed=1 pays it and finishes the process. All parameters are checked before the engine
    // is loaded.
    auto id = ctx.params.requiredInt("process_id");
    if (!id) return ctx.malformed(id.message());
    auto type = ctx.params.requiredText("process_type");
    if (!type) return ctx.malformed(type.message());
    auto confirmed = ctx.params.requiredText("confirmed");
    if (!confirmed) return ctx.malformed(confirmed.message());
    if (*confirmed != "0" && *confirmed != "1") return ctx.malformed("Parameter confirmed must be 0 or 1");
    // The kinds that may be boosted. Commander ships and their upgrades are missing, so a request
    // for them ends as an unknown type.
    static constexpr const char* kinds[] = {ProcessEngine::buildings, ProcessEngine::sciences,
                                            ProcessEngine::upgrades, ProcessEngine::ships,
                                            ProcessEngine::defences};
    // Compares the text, since *type is a std::string; the addresses of the constants play no
    // part.
    if (std::find(std::begin(kinds), std::end(kinds), *type) == std::end(kinds))
        return Reply::failure("Unknown process type.");
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    bool finish = *confirmed == "1";
    // The engine is told whether to finish or only to price, and its result carries the credits in
    // both cases. orderReply is not used because refusals and messages differ here.
    auto result = engine->boost(*id, *type, finish, ctx.now);
    if (result.kind == ProcessEngine::Result::failed) return Reply::systemError();
    if (result.kind != ProcessEngine::Result::ok) return Reply::failure(result.message);
    std::string credits = std::to_string(result.credits);
    // Returns before flush(), so asking stores nothing. The price is worked out again on
    // confirmation and may differ by then.
    if (!finish)
        return Reply::ok(json{{"success", true},
                              {"message", "This process will take " + TimeText::duration(result.secondsLeft) +
                                              " more. Finish it now for " + credits + " credits?"}});
    // The message that credits were spent must not be sent before the spending is stored.
    if (!engine->flush()) return Reply::systemError();
    return Reply::ok(
        json{{"success", true}, {"message", "The process is finished. " + credits + " credits were spent."}});
}

// Commander ships: form calls. No reply of theirs that is not an accepted order holds the word
// "success", which the client would take for one.

Reply EconomyMethods::commanderShips(MethodContext& ctx) {
    // A planet is needed although the ships belong to the account: its Shipyard decides which of
    // them can be started.
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    PlanetArg arg = planetArg(ctx, *engine);
    if (arg.refusal) return *arg.refusal;
    int shipyard = valueIn(arg.planet->levels, Catalogue::shipyard);
    json list = json::object();
    for (int n = 1; n <= ItemRules::commanderShips; ++n) {
        // Null while the ship was never built, so `built` guards each look at the record.
        const EconomyStore::Commander* known = engine->commanderShip(n);
        bool built = known != nullptr;
        bool dead = built && known->dead;
        bool queued = engine->queued(ProcessEngine::commander, 0, n) > 0;
        Cost cost = ItemRules::commanderBuildCost(n);
        json ship;
        ship["id"] = n;
        ship["name"] = ItemRules::commanderName(n);
        ship["is_built"] = built;
        ship["is_available"] = built && !dead;
        ship["is_dead"] = dead;
        ship["in_queue"] = queued;
        // Ship n needs Shipyard level n + 1: ship 1 starts at level 2, ship 3 at level 4. A dead
        // ship may be started again, which is its repair; a living or queued one may not.
        // Resources and credits are not looked at here.
        ship["can_be_started"] = (!built || dead) && !queued && shipyard >= n + 1;
        ship["build"] =
            timeAndCredits(ItemRules::commanderBuildSeconds(n), ItemRules::commanderBuildCredits(n), cost);
        // A repair takes half the build time and half the resources, while its credits have a rule
        // of their own.
        ship["repair"] = timeAndCredits(ItemRules::commanderBuildSeconds(n) / 2,
                                        ItemRules::commanderRepairCredits(n), ItemRules::halved(cost));
        list[std::to_string(n)] = std::move(ship);
    }
    return Reply::ok(json{{"commanderShips", std::move(list)}});
}

// Passes buy as false, the plain order; buyCommander differs in that flag alone.
Reply EconomyMethods::trainCommander(MethodContext& ctx) {
    return commanderOrder(ctx, &ProcessEngine::orderCommander, false, "Commander ship ordered.");
}

Reply EconomyMethods::buyCommander(MethodContext& ctx) {
    return commanderOrder(ctx, &ProcessEngine::orderCommander, true, "Commander ship ordered.");
}

// Asks for no planet, as nothing in this list depends on one.
Reply EconomyMethods::commanderUpgrades(MethodContext& ctx) {
    auto engine = engineFor(ctx);
    if (!engine) return Reply::systemError();
    json list = json::object();
    for (int n = 1; n <= ItemRules::commanderShips; ++n) {
        const EconomyStore::Commander* known = engine->commanderShip(n);
        // A ship never built counts as level 0, so the price of its first upgrade is shown
        // although it cannot be started.
        int level = known ? known->level : 0;
        bool running = engine->queued(ProcessEngine::commanderUpgrade, 0, n) > 0;
        Cost cost = ItemRules::commanderUpgradeCost(n, level);
        json resources;
        resources["metal"] = cost.metal;
        resources["crystal"] = cost.crystal;
        resources["gas"] = cost.gas;
        json item;
        // `known` is tested first because the next term dereferences it. A dead ship must be
        // repaired before it can be upgraded, and one upgrade per ship runs at a time.
        item["can_be_started"] = known && !known->dead && !running && level < ItemRules::maxCommanderLevel;
        item["in_progress"] = running;
        // The resources lie one level deeper than in the build and repair prices, so
        // timeAndCredits does not fit here.
        item["upgrade_cost"] = json{{"time", ItemRules::commanderUpgradeSeconds(n, level)},
                                    {"credits", ItemRules::commanderUpgradeCredits(level)},
                                    {"resources", std::move(resources)}};
        item["level"] = level;
        list[std::to_string(n)] = std::move(item);
    }
    return Reply::ok(json{{"upgrades", std::move(list)}});
}

// The ship must be named along with a planet, as for building one, although the upgrade list asks
// for none.
Reply EconomyMethods::startCommanderUpgrade(MethodContext& ctx) {
    return commanderOrder(ctx, &ProcessEngine::orderCommanderUpgrade, false, "Upgrade ordered.");
}

Reply EconomyMethods::buyCommanderUpgrade(MethodContext& ctx) {
    return commanderOrder(ctx, &ProcessEngine::orderCommanderUpgrade, true, "Upgrade ordered.");
}

// Takes the process id from the queue list below, not the number of the ship.
Reply EconomyMethods::cancelCommander(MethodContext& ctx) { return cancelOf(ctx, ProcessEngine::commander); }

Reply EconomyMethods::cancelCommanderUpgrade(MethodContext& ctx) {
    return cancelOf(ctx, ProcessEngine::commanderUpgrade);
}

Reply EconomyMethods::commanderQueue(MethodContext& ctx) {
    return commanderQueueOf(ctx, ProcessEngine::commander);
}

// Same entries as the build queue: commander_ship_id names the ship being upgraded, and the level
// it is going to is not sent.
Reply EconomyMethods::commanderUpgradeQueue(MethodContext& ctx) {
    return commanderQueueOf(ctx, ProcessEngine::commanderUpgrade);
}

}  // namespace kvs
