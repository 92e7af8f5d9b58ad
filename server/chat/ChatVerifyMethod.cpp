/*
 * Registers one method and answers it from the session store and the accounts table: the token is
 * resolved to an account first, then that account's name is compared with the given one.
 */
#include "server/chat/ChatVerifyMethod.h"

#include "server/Database.h"
#include "server/SessionStore.h"

namespace kvs {

void ChatVerifyMethod::install(MethodDispatcher& methods) {
    methods.add(name, {.session = false, .world = true}, &ChatVerifyMethod::verify);
}

Reply ChatVerifyMethod::verify(MethodContext& ctx) {
    auto user = ctx.params.requiredText("user");
    auto token = ctx.params.requiredText("token");
    if (!user) return ctx.malformed(user.message());
    if (!token) return ctx.malformed(token.message());
    auto account = SessionStore(ctx.db).accountFor(*token, ctx.universe.key, ctx.world);
    bool matches = false;
    if (account) {
        // Names are unique without regard to case; the chat server folds them to lower case.
        auto query = ctx.db.cached("SELECT 1 FROM accounts WHERE id = ? AND name = ? COLLATE NOCASE");
        if (!query) return Reply::systemError();
        query->bind(1, account->id).bind(2, *user);
        matches = query->step() == Statement::StepResult::Row;
    }
    // A token without an account and a token of another name give the same answer, so the caller
    // cannot tell which it was.
    return Reply::ok({{"success", matches}});
}

}  // namespace kvs
