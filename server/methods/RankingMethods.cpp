/*
 * Answers the ranking call with one store query for the caller's universe and world, then turns
 * the accounts into numbered entries in the order the store returns them.
 */
#include "server/methods/RankingMethods.h"

#include "server/methods/MethodDispatcher.h"
#include "server/rules/Points.h"
#include "server/stores/AccountStore.h"

namespace kvs {

void RankingMethods::install(MethodDispatcher& methods) {
    methods.add("Dev_Ranking", {.errors = ErrorShape::Form}, &RankingMethods::ranking);
}

Reply RankingMethods::ranking(MethodContext& ctx) {
    auto ranked = AccountStore(ctx.db).ranking(ctx.universe.key, ctx.world, listed);
    if (!ranked) return Reply::systemError();
    nlohmann::ordered_json commanders = nlohmann::ordered_json::array();
    for (const auto& account : *ranked) {
        nlohmann::ordered_json entry;
        // The entry is pushed only at the end of the loop body, so the array's size is the number
        // of commanders already listed: 0 gives rank 1. Equal points still get different ranks.
        entry["rank"] = commanders.size() + 1;
        entry["name"] = account.name;
        entry["race_id"] = account.race;
        entry["points"] = Points::ranking(account.resourcePoints, account.battlePoints);
        entry["alliance"] = account.alliance;
        commanders.push_back(std::move(entry));
    }
    nlohmann::ordered_json body;
    body["commander"] = std::move(commanders);
    return Reply::ok(std::move(body));
}

}  // namespace kvs
