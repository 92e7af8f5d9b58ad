/*
 * Reports the hostile fleets on their way to the player's planets. The handler looks up the
 * account's radar level, turns it into a time window and lets one query pick the fleets, earliest
 * arrival first.
 */
#include "server/FleetMethods.h"

#include "server/Database.h"
#include "server/MethodDispatcher.h"
#include "server/RaidSchedule.h"
#include "server/TimeText.h"

namespace kvs {

namespace {

using Step = Statement::StepResult;

// No row means level 0, while nullopt means the query failed, so the caller can tell an
// unresearched radar from a database error.
std::optional<int> radarLevel(MethodContext& ctx) {
    auto query = ctx.db.cached("SELECT level FROM account_sciences WHERE account_id = ? AND science_id = ?");
    if (!query) return std::nullopt;
    query->bind(1, ctx.accountId).bind(2, FleetMethods::radarSystems);
    Step step = query->step();
    if (step == Step::Error) return std::nullopt;
    return step == Step::Row ? static_cast<int>(query->columnInt(0)) : 0;
}

}  // namespace

void FleetMethods::install(MethodDispatcher& methods) {
    methods.add("player_attacks_fetch", {}, &FleetMethods::attacks);
}

Reply FleetMethods::attacks(MethodContext& ctx) {
    auto radar = radarLevel(ctx);
    if (!radar) return Reply::systemError();
    // Renegade raids always show; another player's hostile fleet only within the radar's window.
    auto query = ctx.db.cached(
        "SELECT f.id, f.target_planet_id, f.arrive_at FROM fleets f JOIN planets p ON p.id = "
        "f.target_planet_id "
        "WHERE p.account_id = ?1 AND f.state = 'outbound' AND f.arrive_at > ?2 AND (f.mission = ?3 OR "
        "(f.mission IN ('attack', 'pirate', 'espionage') AND f.account_id IS NOT ?1 AND f.arrive_at - ?2 <= "
        "?4)) "
        "ORDER BY f.arrive_at, f.id");
    if (!query) return Reply::systemError();
    // The numbered parameters are reused inside the query, so four values fill all its places. A
    // fleet arriving exactly at `now` is no longer listed, and IS NOT also lets through fleets
    // whose account is NULL.
    query->bind(1, ctx.accountId).bind(2, ctx.now).bind(3, RaidSchedule::mission);
    // Level 0 sees one window ahead, level 2 sees three.
    query->bind(4, radarWindowSeconds * (1 + *radar));
    std::string serverTime = TimeText::dateTime(ctx.now);
    nlohmann::ordered_json attacks = nlohmann::ordered_json::array();
    Step step;
    while ((step = query->step()) == Step::Row) {
        nlohmann::ordered_json entry;
        entry["fleet_id"] = query->columnInt(0);
        entry["de_pl_id"] = query->columnInt(1);
        entry["forward_time"] = TimeText::dateTime(query->columnInt(2));
        entry["server_time"] = serverTime;
        attacks.push_back(std::move(entry));
    }
    // The loop also ends on an error, so this check keeps a partial list from passing as complete.
    if (step == Step::Error) return Reply::systemError();
    return Reply::ok(std::move(attacks));
}

}  // namespace kvs
