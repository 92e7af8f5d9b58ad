/*
 * Carries one game method call from admission to reply, choosing the transaction by the method's
 * access rule. A read call is admitted and checked for due settlement inside a read transaction;
 * if anything must be written first, that attempt is dropped and the whole call starts again on
 * the write path. There the session touch, the sweep of expired rows and the settlement precede
 * the handler, so it sees the game as of call.now. The handler's writes and these steps share one
 * commit.
 */
#include "server/methods/MethodRunner.h"

#include "server/db/Connections.h"
#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/methods/MethodContext.h"
#include "server/rules/ExpiredRows.h"
#include "server/rules/SessionLife.h"
#include "server/rules/SessionUses.h"
#include "server/rules/Settlement.h"
#include "server/rules/VacationMode.h"
#include "server/stores/SessionStore.h"

namespace kvs {

namespace {

// Takes the world from the admission, not from the call, whose world may be 0 when the method
// doesn't require one.
Settlement::Scope scopeOf(const MethodRunner::Call& call, std::int64_t accountId, int world) {
    return {call.universe.key, world, accountId, call.now};
}

}  // namespace

Reply MethodRunner::run(const Call& call) {
    Database* db = connections_.local();
    if (!db) return Reply::systemError();
    switch (call.method.rules.access) {
        case Access::OwnTransactions:
            // Skips admit, since the dispatcher refuses to register a session together with this
            // access; account 0 also bypasses the vacation check.
            return invoke(call, *db, Admission{0, call.world, false, std::nullopt});
        case Access::Read: {
            bool needsWrite = false;
            Reply reply = runRead(call, *db, needsWrite);
            if (!needsWrite) return reply;
            break;
        }
        case Access::Write:
            break;
    }
    return runWrite(call, *db);
}

MethodRunner::Admission MethodRunner::admit(const Call& call, Database& db) const {
    if (!call.method.rules.session) return {0, call.world, false, std::nullopt};
    if (!call.token) return {0, 0, false, Reply::notLoggedIn()};
    auto account = SessionStore(db).accountFor(*call.token, call.universe.key, call.world);
    SessionLife life(services_.sessionIdleSeconds);
    if (!account) return {0, 0, false, Reply::notLoggedIn()};
    SessionUses* uses = services_.sessionUses;
    // Without the shared record of uses, the time stored in the session row decides alone.
    std::int64_t lastUse = uses ? uses->lastUse(*call.token, account->lastUsed) : account->lastUsed;
    // An ended session's row goes with the next sweep of expired rows.
    if (life.ended(lastUse, call.now)) return {0, 0, false, Reply::notLoggedIn()};
    // Recorded only after the check above, so a late request can't revive an ended session.
    if (uses) uses->record(*call.token, call.now);
    return {account->id, account->world, life.touchDue(account->lastUsed, call.now), std::nullopt};
}

Reply MethodRunner::invoke(const Call& call, Database& db, const Admission& caller) const {
    if (call.method.rules.order && caller.accountId != 0) {
        auto resting = VacationMode(db).on(caller.accountId, call.now);
        // An empty result means the lookup failed, which is different from false, not on vacation.
        if (!resting) return Reply::systemError();
        if (*resting) return VacationMode::refusal(call.method.rules.errors);
    }
    MethodContext context{
        call.universe, call.world, call.params, db, caller.accountId, call.now, call.method.rules.errors,
        services_,     call.origin};
    return MethodDispatcher::call(call.name, call.method, context);
}

Reply MethodRunner::runRead(const Call& call, Database& db, bool& needsWrite) const {
    Transaction read(db, Transaction::Kind::Read);
    if (!read.active()) return Reply::systemError();
    Admission caller = admit(call, db);
    if (caller.refusal) return *caller.refusal;
    if (call.method.rules.session) {
        auto due = caller.touch ? std::optional<bool>(true)
                                : Settlement(db).due(scopeOf(call, caller.accountId, caller.world));
        if (!due) return Reply::systemError();
        if (*due) {
            // The error returned with this flag is a placeholder that run discards; no handler has
            // run yet, so nothing happens twice.
            needsWrite = true;
            return Reply::systemError();
        }
    }
    Reply reply = invoke(call, db, caller);
    read.commit();
    return reply;
}

Reply MethodRunner::runWrite(const Call& call, Database& db) const {
    Transaction write(db, Transaction::Kind::Write);
    if (!write.active()) return Reply::systemError();
    // Checked again: the session may have ended since the read transaction's snapshot.
    Admission caller = admit(call, db);
    if (caller.refusal) return *caller.refusal;
    // Touching before the sweep lets the sweep judge this session by its new time of use.
    if (caller.touch && !SessionStore(db).touch(*call.token, call.now)) return Reply::systemError();
    if (!ExpiredRows(db).sweepIfDue(services_.sweeps, SessionLife(services_.sessionIdleSeconds), call.now))
        return Reply::systemError();
    if (call.method.rules.session && !Settlement(db).settle(scopeOf(call, caller.accountId, caller.world)))
        return Reply::systemError();
    Reply reply = invoke(call, db, caller);
    // Leaves without committing, so settlement and touch are undone too; a refusal below 500, say
    // 400, still commits them.
    if (reply.status >= 500) return reply;
    if (!write.commit()) return Reply::systemError();
    return reply;
}

}  // namespace kvs
