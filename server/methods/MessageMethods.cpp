/*
 * Serves the player's message folders through one method whose action parameter picks the reply:
 * without an action the counts of the folders, with "viewMessages" the newest messages of one
 * folder.
 */
#include "server/methods/MessageMethods.h"

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/stores/MessageStore.h"

namespace kvs {

namespace {

// The reply is an object keyed by the folder number as text, from "0" to one below
// MessageStore::folders, and a folder without messages keeps its entry.
Reply counts(MethodContext& ctx) {
    auto counts = MessageStore(ctx.db).counts(ctx.accountId);
    if (!counts) return Reply::systemError();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (int folder = 0; folder < MessageStore::folders; ++folder) {
        const auto& count = (*counts)[static_cast<std::size_t>(folder)];
        body[std::to_string(folder)] = {{"new", count.unread}, {"total", count.total}};
    }
    return Reply::ok(std::move(body));
}

Reply folder(MethodContext& ctx) {
    auto type = ctx.params.text("type");
    auto folder = type ? RequestParams::parseInt(*type) : std::nullopt;
    // Checked before the narrowing to int below; a missing type, unreadable text and a number
    // outside the folders get the same answer.
    if (!folder || *folder < 0 || *folder >= MessageStore::folders) return Reply::failure("Unknown folder.");
    MessageStore messages(ctx.db);
    int code = static_cast<int>(*folder);
    // Listing comes before marking, and both calls take the same account, folder and limit, so
    // that the messages marked are the ones shown. If marking fails, the list is not sent.
    auto listed = messages.newest(ctx.accountId, code, MessageMethods::listed);
    if (!listed || !messages.markNewestRead(ctx.accountId, code, MessageMethods::listed))
        return Reply::systemError();
    nlohmann::ordered_json body = nlohmann::ordered_json::array();
    for (const auto& message : *listed) {
        nlohmann::ordered_json entry;
        entry["id"] = message.id;
        entry["subject"] = message.subject;
        entry["date"] = TimeText::dateTime(message.created);
        entry["text_message"] = message.text;
        entry["full_message"] = message.fullText;
        body.push_back(std::move(entry));
    }
    return Reply::ok(std::move(body));
}

}  // namespace

void MessageMethods::install(MethodDispatcher& methods) {
    // Viewing a folder changes rows, so the whole method needs write access, even when it only
    // counts.
    methods.add("Player_Messages_fetch", {.access = Access::Write}, &MessageMethods::messages);
}

Reply MessageMethods::messages(MethodContext& ctx) {
    std::string action = ctx.params.text("action").value_or("");
    if (action.empty()) return counts(ctx);
    if (action == "viewMessages") return folder(ctx);
    return Reply::failure("Unknown action.");
}

}  // namespace kvs
