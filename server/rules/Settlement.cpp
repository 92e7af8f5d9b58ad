#include "server/rules/Settlement.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/rules/DailyCapsules.h"
#include "server/rules/RaidSchedule.h"

namespace kvs {

bool Settlement::settle(std::string_view universeKey, int world, std::int64_t accountId, std::int64_t now) {
    Transaction transaction(db_.handle());
    if (!transaction.active()) return false;
    if (!RaidSchedule(db_).settle(universeKey, world, now) || !DailyCapsules(db_).grant(accountId, now))
        return false;
    return transaction.commit();
}

}  // namespace kvs
