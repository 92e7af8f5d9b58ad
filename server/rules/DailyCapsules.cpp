#include "server/rules/DailyCapsules.h"

#include "server/stores/CapsuleStore.h"

namespace kvs {

bool DailyCapsules::grant(std::int64_t accountId, std::int64_t now) {
    return CapsuleStore(db_).grant(accountId, now / secondsPerDay, mostOfAKind);
}

}  // namespace kvs
