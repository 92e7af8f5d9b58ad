/*
 * Answers the ranking request with the commanders of the caller's universe and world, best first,
 * cut off at `listed` entries. The points are the same sum that RaidSchedule weighs when it picks
 * its targets.
 */
#include "server/RankingMethods.h"

#include "server/Database.h"
#include "server/MethodDispatcher.h"

namespace kvs {

void RankingMethods::install(MethodDispatcher& methods) {
    methods.add("Dev_Ranking", {.errors = ErrorShape::Form}, &RankingMethods::ranking);
}

Reply RankingMethods::ranking(MethodContext& ctx) {
    // The left join keeps accounts without an alliance, which get an empty name. Equal points are
    // ordered by account id, so the order is stable between calls.
    auto query = ctx.db.cached(
        "SELECT a.name, a.race, a.resource_points / 1000 + a.battle_points AS points, COALESCE(al.name, '') "
        "FROM accounts a LEFT JOIN alliances al ON al.id = a.alliance_id "
        "WHERE a.universe_key = ? AND a.world = ? ORDER BY points DESC, a.id LIMIT ?");
    if (!query) return Reply::systemError();
    query->bind(1, ctx.universe.key).bind(2, ctx.world).bind(3, listed);
    nlohmann::ordered_json commanders = nlohmann::ordered_json::array();
    Statement::StepResult step;
    while ((step = query->step()) == Statement::StepResult::Row) {
        nlohmann::ordered_json entry;
        // The size is taken before the entry is appended, so ranks start at 1 and tied commanders
        // get different ranks.
        entry["rank"] = commanders.size() + 1;
        entry["name"] = query->columnText(0);
        entry["race_id"] = query->columnInt(1);
        entry["points"] = query->columnInt(2);
        entry["alliance"] = query->columnText(3);
        commanders.push_back(std::move(entry));
    }
    // The loop also ends on an error; the rows read so far are then dropped rather than sent as a
    // complete list.
    if (step == Statement::StepResult::Error) return Reply::systemError();
    nlohmann::ordered_json body;
    body["commander"] = std::move(commanders);
    return Reply::ok(std::move(body));
}

}  // namespace kvs
