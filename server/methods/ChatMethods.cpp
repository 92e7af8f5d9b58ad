/*
 * Tells whether a session token and a player name belong together: the token is resolved to an
 * account within the request's universe and world, the session's age is checked, and only then is
 * the name compared.
 */
#include "server/methods/ChatMethods.h"

#include "server/methods/MethodDispatcher.h"
#include "server/methods/Services.h"
#include "server/rules/SessionLife.h"
#include "server/stores/AccountStore.h"
#include "server/stores/SessionStore.h"

namespace kvs {

void ChatMethods::install(MethodDispatcher& methods) {
    methods.add("Chat_Verify", {.session = false}, &ChatMethods::verify);
}

Reply ChatMethods::verify(MethodContext& ctx) {
    auto user = ctx.params.requiredText("user");
    if (!user) return ctx.malformed(user.message());
    auto token = ctx.params.requiredText("token");
    if (!token) return ctx.malformed(token.message());
    auto account = SessionStore(ctx.db).accountFor(*token, ctx.universe.key, ctx.world);
    bool matches = false;
    if (account && !SessionLife(ctx.services.sessionIdleSeconds).ended(account->lastUsed, ctx.now)) {
        // The chat server folds names to lower case; names are unique without regard to case.
        auto named = AccountStore(ctx.db).isNamed(account->id, *user);
        if (!named) return Reply::systemError();
        matches = *named;
    }
    // An unknown token, an ended session and a wrong name give the same answer, so the caller
    // cannot tell them apart.
    return Reply::ok({{"success", matches}});
}

}  // namespace kvs
