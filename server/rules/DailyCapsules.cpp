/*
 * Turns the time into a day number for the store, in both methods alike: second 86399 is day 0,
 * second 86400 is day 1.
 */
#include "server/rules/DailyCapsules.h"

#include "server/stores/CapsuleStore.h"

namespace kvs {

std::optional<bool> DailyCapsules::due(std::int64_t accountId, std::int64_t now) {
    auto granted = CapsuleStore(db_).grantedOn(accountId, now / secondsPerDay);
    if (!granted) return std::nullopt;
    return !*granted;
}

bool DailyCapsules::grant(std::int64_t accountId, std::int64_t now) {
    return CapsuleStore(db_).grant(accountId, now / secondsPerDay, mostOfAKind);
}

}  // namespace kvs
