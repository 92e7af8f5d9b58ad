/*
 * Answers the public news request by checking the limit, reading the latest items for one universe
 * or for all, and listing them as JSON.
 */
#include "server/methods/NewsMethods.h"

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/stores/NewsStore.h"

namespace kvs {

void NewsMethods::install(MethodDispatcher& methods) {
    // With no session there is no account to settle, so the handler must not rely on accountId,
    // nor on a world, which may be 0.
    methods.add("News_Fetch", {.session = false, .world = false, .mobileGameId = true}, &NewsMethods::latest);
}

Reply NewsMethods::latest(MethodContext& ctx) {
    auto limit = ctx.params.requiredInt("limit");
    if (!limit) return ctx.malformed(limit.message());
    // Both ends are allowed: 1 and 20 pass, 0 and 21 are refused before the store is asked.
    if (*limit < 1 || *limit > mostItems) return ctx.malformed("Limit must be 1 to 20.");
    // The endpoint has checked game_id: absent or a key means this universe, "mobile" every one.
    bool everyUniverse = ctx.params.text("game_id") == "mobile";
    auto latest = NewsStore(ctx.db).latest(ctx.universe.key, everyUniverse, *limit);
    if (!latest) return Reply::systemError();
    // Made an array at once, so that no news gives [] and not null.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& news : *latest) {
        nlohmann::ordered_json item;
        item["id"] = news.id;
        item["title"] = news.title;
        item["content"] = news.content;
        item["date"] = TimeText::dateTime(news.created);
        items.push_back(std::move(item));
    }
    return Reply::ok(std::move(items));
}

}  // namespace kvs
