/*
 * Reports the state of the caller's planets and the building, research and production queues. For
 * the planets, stored rows are combined with the account's ecology level and the request's time
 * into a PlanetStatus, from which the JSON is read. For queues, a fixed table translates the
 * requested process type into the key and the quantity its entries carry. Neither handler writes:
 * the figures are worked out for the reply alone.
 */
#include "server/methods/PlanetMethods.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <cmath>

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/Catalogue.h"
#include "server/rules/PlanetStatus.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/ProcessStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

namespace {

// Ties a process type, as the client sends it, to the shape of its queue entries. itemKey is the
// JSON key under which the item's id goes out.
struct QueueKind {
    std::string_view processType;
    std::string_view itemKey;
    // Buildings, sciences and upgrades go up a level; ships and defences come in numbers.
    bool levelled;
};

// A process type missing here is refused as unknown. Two rows share "ship_id": "shipsupgrades"
// entries carry a level, "ships" entries a count, so the key alone does not tell them apart.
constexpr std::array<QueueKind, 5> queueKinds = {{
    {"buildings", "building_id", true},
    {"sciences", "science_id", true},
    {"shipsupgrades", "ship_id", true},
    {"ships", "ship_id", false},
    {"defence", "defence_id", false},
}};

// The match is exact, case included. The result points into the constant table, so it stays valid
// for the whole run; null means an unknown type.
const QueueKind* queueKind(std::string_view processType) {
    for (const auto& kind : queueKinds) {
        if (kind.processType == processType) return &kind;
    }
    return nullptr;
}

std::int64_t roundedDown(double amount) { return static_cast<std::int64_t>(std::floor(amount)); }

nlohmann::ordered_json planetJson(const PlanetStore::Planet& planet, const PlanetStatus& status) {
    const Production& production = status.production();
    const PlanetStock& stock = status.stock();
    nlohmann::ordered_json json;
    json["name"] = planet.name;
    json["picture"] = planet.picture;
    json["ozone"] = roundedDown(stock.ozone);
    json["id"] = planet.id;
    json["metal"] = roundedDown(stock.metal);
    json["crystal"] = roundedDown(stock.crystal);
    json["gas"] = roundedDown(stock.gas);
    json["pop"] = production.populationCapacity();
    json["pop_used"] = status.shipPopulation();
    json["defence_pop_used"] = status.defencePopulation();
    // Subtracted first and rounded once. With 100.2 produced and 100.5 used the result is -1, so
    // even a small shortage shows as negative.
    json["free_energy"] = roundedDown(production.energyProduced() - production.energyUsed());
    // Scrap comes from the stored planet row, while the ozone, metal, crystal and gas above come
    // from the computed status.
    json["recycle"] = roundedDown(planet.scrap);
    json["c1"] = planet.galaxy;
    json["c2"] = planet.system;
    json["c3"] = planet.position;
    // Rounded down, so 100 means full: the client colours a full store.
    json["storage_used_percent"] = status.storageUsedPercent();
    json["ozone_problem"] = Production::ozoneProblem(stock.ozone);
    json["ozone_warning"] = Production::ozoneWarning(stock.ozone);
    json["is_team"] = planet.team ? 1 : 0;
    json["max_metal"] = roundedDown(production.metalCap());
    json["max_crystal"] = roundedDown(production.crystalCap());
    json["max_gas"] = roundedDown(production.gasCap());
    return json;
}

}  // namespace

void PlanetMethods::install(MethodDispatcher& methods) {
    methods.add("Player_Planets_Fetch", {}, &PlanetMethods::planets);
    methods.add("Process_Queue", {}, &PlanetMethods::processQueue);
}

Reply PlanetMethods::planets(MethodContext& ctx) {
    auto planets = PlanetStore(ctx.db).ofAccount(ctx.accountId);
    // The level belongs to the account, so it is read once and used for each planet below.
    auto ecology = ScienceStore(ctx.db).level(ctx.accountId, Catalogue::ecology);
    if (!planets || !ecology) return Reply::systemError();
    // A player without planets gets an empty array, others an object keyed by planet id; the
    // client meets two different JSON types.
    if (planets->empty()) return Reply::ok(nlohmann::ordered_json::array());
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    for (const auto& planet : *planets) {
        // Each planet is worked out for the same ctx.now, so the figures of one reply belong to
        // one moment.
        reply[std::to_string(planet.id)] = planetJson(planet, PlanetStatus(planet, *ecology, ctx.now));
    }
    return Reply::ok(std::move(reply));
}

// Checks the type first and then the planet, so an unknown type is refused before any store is
// asked. A malformed request is answered in the method's own shape, an unknown type or a foreign
// planet with a plain failure.
Reply PlanetMethods::processQueue(MethodContext& ctx) {
    auto type = ctx.params.requiredText("process_type");
    if (!type) return ctx.malformed(type.message());
    const QueueKind* kind = queueKind(*type);
    if (!kind) return Reply::failure("Unknown process type.");
    // Stays 0 when no planet_id is sent, and the store gets that 0 together with the account.
    std::int64_t planetId = 0;
    if (ctx.params.has("planet_id")) {
        auto planet = ctx.params.requiredInt("planet_id");
        if (!planet) return ctx.malformed(planet.message());
        // The id comes from the client, so it is used only after the store confirms that the
        // caller owns the planet.
        auto owned = PlanetStore(ctx.db).owns(ctx.accountId, *planet);
        if (!owned) return Reply::systemError();
        if (!*owned) return Reply::failure("Not your planet.");
        planetId = *planet;
    }

    auto queue = ProcessStore(ctx.db).queue(ctx.accountId, kind->processType, planetId);
    if (!queue) return Reply::systemError();
    nlohmann::ordered_json processes = nlohmann::ordered_json::array();
    for (const auto& process : *queue) {
        nlohmann::ordered_json entry;
        entry["id"] = process.id;
        entry[std::string(kind->itemKey)] = process.itemId;
        entry["planet_id"] = process.planetId;
        // An entry carries either "level" or "count", never both, as the table's flag says.
        if (kind->levelled) {
            entry["level"] = process.level;
        } else {
            entry["count"] = process.count;
        }
        entry["start_time"] = TimeText::dateTime(process.startAt);
        entry["end_time"] = TimeText::dateTime(process.endAt);
        // Held at zero for a process whose end has passed: an end of 1000 read at 1003 gives 0,
        // not -3, while at 940 it gives 60.
        entry["time_left"] = std::max<std::int64_t>(0, process.endAt - ctx.now);
        processes.push_back(std::move(entry));
    }
    nlohmann::ordered_json body;
    // An empty queue is still a success, with "processes" as [].
    body["success"] = true;
    body["processes"] = std::move(processes);
    return Reply::ok(std::move(body));
}

}  // namespace kvs
