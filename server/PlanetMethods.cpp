/*
 * Answers two requests about a player's planets: the planet list, which PlanetStore builds, and
 * the running processes of one kind. For the latter, the requested type selects a row of
 * queueKinds, which supplies the database filter and decides the shape of each entry in the reply.
 */
#include "server/PlanetMethods.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "server/Database.h"
#include "server/MethodDispatcher.h"
#include "server/PlanetStore.h"
#include "server/TimeText.h"

namespace kvs {

namespace {

// processType is both the request's value and the one stored in processes.kind; itemKey is the
// name under which item_id appears in the reply.
struct QueueKind {
    std::string_view processType;
    std::string_view itemKey;
    // Buildings, sciences and upgrades go up a level; ships and defences come in numbers.
    bool levelled;
};

// Ship upgrades and ships share "ship_id", so the level or count field tells their entries apart.
constexpr std::array<QueueKind, 5> queueKinds = {{
    {"buildings", "building_id", true},
    {"sciences", "science_id", true},
    {"shipsupgrades", "ship_id", true},
    {"ships", "ship_id", false},
    {"defence", "defence_id", false},
}};

// Matches the exact spelling and returns null for an unknown type. The pointer leads into a static
// array, so it stays valid.
const QueueKind* queueKind(std::string_view processType) {
    for (const auto& kind : queueKinds) {
        if (kind.processType == processType) return &kind;
    }
    return nullptr;
}

}  // namespace

void PlanetMethods::install(MethodDispatcher& methods) {
    methods.add("Player_Planets_Fetch", {}, &PlanetMethods::planets);
    methods.add("Process_Queue", {}, &PlanetMethods::processQueue);
}

Reply PlanetMethods::planets(MethodContext& ctx) {
    auto list = PlanetStore(ctx.db).list(ctx.accountId);
    if (!list) return Reply::systemError();
    return Reply::ok(std::move(*list));
}

Reply PlanetMethods::processQueue(MethodContext& ctx) {
    auto type = ctx.params.requiredText("process_type");
    if (!type) return ctx.malformed(type.message());
    const QueueKind* kind = queueKind(*type);
    if (!kind) return Reply::failure("Unknown process type.");
    // 0 stands for no planet filter: the query's `? = 0` test then lets through the processes of
    // the whole account.
    std::int64_t planetId = 0;
    if (ctx.params.has("planet_id")) {
        auto planet = ctx.params.requiredInt("planet_id");
        if (!planet) return ctx.malformed(planet.message());
        // Tells a failed lookup (nullopt) from a planet that is not the player's (false), which
        // get different replies. A planet_id of 0 sent by the client is checked here too, so it is
        // no shortcut to the unfiltered list.
        auto owned = PlanetStore(ctx.db).owns(ctx.accountId, *planet);
        if (!owned) return Reply::systemError();
        if (!*owned) return Reply::failure("Not your planet.");
        planetId = *planet;
    }

    auto query = ctx.db.cached(
        "SELECT id, item_id, planet_id, level, count, start_at, end_at FROM processes "
        "WHERE account_id = ? AND kind = ? AND (? = 0 OR planet_id = ?) ORDER BY start_at, id");
    if (!query) return Reply::systemError();
    // The planet is bound twice because each plain question mark is a parameter of its own.
    query->bind(1, ctx.accountId).bind(2, kind->processType).bind(3, planetId).bind(4, planetId);
    nlohmann::ordered_json processes = nlohmann::ordered_json::array();
    Statement::StepResult step;
    while ((step = query->step()) == Statement::StepResult::Row) {
        nlohmann::ordered_json entry;
        entry["id"] = query->columnInt(0);
        entry[std::string(kind->itemKey)] = query->columnInt(1);
        entry["planet_id"] = query->columnInt(2);
        if (kind->levelled) {
            entry["level"] = query->columnInt(3);
        } else {
            entry["count"] = query->columnInt(4);
        }
        std::int64_t endAt = query->columnInt(6);
        entry["start_time"] = TimeText::dateTime(query->columnInt(5));
        entry["end_time"] = TimeText::dateTime(endAt);
        // Never negative: with an end at 100, a `now` of 70 gives 30 and a `now` of 130 gives 0,
        // for a process that is over but still stored.
        entry["time_left"] = std::max<std::int64_t>(0, endAt - ctx.now);
        processes.push_back(std::move(entry));
    }
    // Without this check a read that broke off would look like a shorter queue.
    if (step == Statement::StepResult::Error) return Reply::systemError();
    nlohmann::ordered_json body;
    body["success"] = true;
    body["processes"] = std::move(processes);
    return Reply::ok(std::move(body));
}

}  // namespace kvs
