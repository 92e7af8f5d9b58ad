/*
 * Serves the news list and stores news items. Both sides share one convention: a NULL universe_key
 * marks an item for every universe, which publish() writes and latest() looks for.
 */
#include "server/NewsMethods.h"

#include "server/Database.h"
#include "server/MethodDispatcher.h"
#include "server/TimeText.h"

namespace kvs {

void NewsMethods::install(MethodDispatcher& methods) {
    methods.add("News_Fetch", {.session = false, .world = false, .mobileGameId = true}, &NewsMethods::latest);
}

Reply NewsMethods::latest(MethodContext& ctx) {
    auto limit = ctx.params.requiredInt("limit");
    if (!limit) return ctx.malformed(limit.message());
    // Checked before it reaches SQL, where SQLite takes a negative LIMIT as no limit at all.
    if (*limit < 1 || *limit > mostItems) return ctx.malformed("Limit must be 1 to 20.");
    // The endpoint has checked game_id: absent or a key means this universe, "mobile" every one.
    bool everyUniverse = ctx.params.text("game_id") == "mobile";
    auto query = ctx.db.cached(
        "SELECT id, title, content, created FROM news "
        "WHERE ?1 = 1 OR universe_key IS NULL OR universe_key = ?2 ORDER BY created DESC, id DESC LIMIT ?3");
    if (!query) return Reply::systemError();
    // With 1 the first condition holds for every row and the key no longer matters; with 0 only
    // items of this universe and those with a NULL key remain.
    query->bind(1, everyUniverse ? 1 : 0).bind(2, ctx.universe.key).bind(3, *limit);
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    Statement::StepResult step;
    while ((step = query->step()) == Statement::StepResult::Row) {
        nlohmann::ordered_json item;
        item["id"] = query->columnInt(0);
        item["title"] = query->columnText(1);
        item["content"] = query->columnText(2);
        item["date"] = TimeText::dateTime(query->columnInt(3));
        items.push_back(std::move(item));
    }
    // A failure midway discards the items read so far.
    if (step == Statement::StepResult::Error) return Reply::systemError();
    return Reply::ok(std::move(items));
}

bool NewsMethods::publish(Database& db, std::string_view universeKey, std::string_view title,
                          std::string_view content, std::int64_t now) {
    auto insert = db.cached("INSERT INTO news (universe_key, created, title, content) VALUES (?, ?, ?, ?)");
    if (!insert) return false;
    // An empty key must become NULL: stored as an empty string, it would fail the IS NULL test and
    // miss the universes it is meant for.
    if (universeKey.empty()) {
        insert->bindNull(1);
    } else {
        insert->bind(1, universeKey);
    }
    return insert->bind(2, now).bind(3, title).bind(4, content).run();
}

}  // namespace kvs
