/*
 * Answers one question for the chat server: whether a token and a player name belong together in
 * this world now. The checks run in a fixed order: the address's waiting time, the shared secret,
 * the parameters, then the session and its account's name. A wrong secret gives 403, while a wrong
 * token, world or name gives a plain false, so the answer names no reason.
 */
#include "server/methods/ChatMethods.h"

#include <sodium.h>

#include <string>

#include "server/core/FailureThrottle.h"
#include "server/core/UniverseTable.h"
#include "server/methods/MethodDispatcher.h"
#include "server/methods/Services.h"
#include "server/rules/SessionLife.h"
#include "server/rules/SessionUses.h"
#include "server/stores/AccountStore.h"
#include "server/stores/SessionStore.h"

namespace kvs {

namespace {

// An empty configured secret matches nothing, so the method stays closed until one is set. The
// sizes are compared first because sodium_memcmp reads the same number of bytes from both sides;
// its time does not depend on where they differ.
bool sameSecret(std::string_view given, const std::string& secret) {
    return !secret.empty() && given.size() == secret.size() &&
           sodium_memcmp(given.data(), secret.data(), secret.size()) == 0;
}

}  // namespace

void ChatMethods::install(MethodDispatcher& methods) {
    methods.add("Chat_Verify", {.session = false}, &ChatMethods::verify);
}

Reply ChatMethods::verify(MethodContext& ctx) {
    FailureThrottle* throttle = ctx.services.chatFailures;
    if (throttle) {
        // Asked before the secret is compared, so even the right secret waits while the address is
        // held back.
        if (auto wait = throttle->waitFor(ctx.origin.address, ctx.now); wait > 0) {
            Reply slow = Reply::failure("Too many attempts", 429);
            slow.retryAfterSeconds = static_cast<int>(wait);
            return slow;
        }
    }
    if (!sameSecret(ctx.origin.chatSecret, ctx.services.chatSecret)) {
        if (throttle) throttle->failed(ctx.origin.address, ctx.now);
        return Reply::failure("Forbidden", 403);
    }
    if (throttle) throttle->succeeded(ctx.origin.address);
    auto user = ctx.params.requiredText("user");
    if (!user) return ctx.malformed(user.message());
    auto token = ctx.params.requiredText("token");
    if (!token) return ctx.malformed(token.message());
    // The chat's accounts write the universe's key in lower case, as its addresses fold it.
    if (ctx.params.text("game_id") != UniverseTable::lowerCase(ctx.universe.key) ||
        ctx.params.text("world_id") != std::to_string(ctx.world))
        return Reply::ok({{"success", false}});
    auto account = SessionStore(ctx.db).accountFor(*token, ctx.universe.key, ctx.world);
    bool matches = false;
    std::int64_t lastUse = 0;
    if (account)
        lastUse = ctx.services.sessionUses ? ctx.services.sessionUses->lastUse(*token, account->lastUsed)
                                           : account->lastUsed;
    if (account && !SessionLife(ctx.services.sessionIdleSeconds).ended(lastUse, ctx.now)) {
        // The chat server folds names to lower case; names are unique without regard to case.
        auto named = AccountStore(ctx.db).isNamed(account->id, *user);
        // A database failure is a system error, not a false that would read as a wrong name.
        if (!named) return Reply::systemError();
        matches = *named;
    }
    return Reply::ok({{"success", matches}});
}

}  // namespace kvs
