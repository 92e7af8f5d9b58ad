/*
 * Reads an account's vacation end to tell whether it is away, and starts a vacation by storing the
 * planets before the account.
 */
#include "server/rules/VacationMode.h"

#include "server/rules/PlanetLedger.h"
#include "server/stores/PremiumStore.h"

namespace kvs {

std::optional<bool> VacationMode::on(std::int64_t accountId, std::int64_t now) {
    auto account = PremiumStore(db_).account(accountId);
    if (!account) return std::nullopt;
    // The outer optional is the query, the inner one the account: an account not found counts as
    // not on vacation. At the second vacationUntil itself the vacation is over.
    return *account && (*account)->vacationUntil > now;
}

bool VacationMode::start(std::int64_t accountId, std::int64_t now, std::int64_t until) {
    auto planets = PlanetLedger(db_, accountId, now).all();
    if (!planets) return false;
    PlanetLedger ledger(db_, accountId, now);
    for (const auto& entry : *planets)
        if (!ledger.store(entry, until)) return false;
    // Reached only once every planet is stored with the same end.
    return PremiumStore(db_).setVacationUntil(accountId, until);
}

Reply VacationMode::refusal(ErrorShape shape) {
    return shape == ErrorShape::Form ? Reply::formError(refusalText) : Reply::refused(refusalText);
}

}  // namespace kvs
