/*
 * Brings the world's raids, then the account's planets, then its daily grant up to `now`, stopping
 * at the first that fails.
 */
#include "server/Settlement.h"

#include "server/CapsuleStore.h"
#include "server/PlanetStore.h"
#include "server/RaidSchedule.h"

namespace kvs {

bool Settlement::settle(std::string_view universeKey, int world, std::int64_t accountId, std::int64_t now) {
    return RaidSchedule(db_).settle(universeKey, world, now) &&
           PlanetStore(db_).settleAccount(accountId, now) && CapsuleStore(db_).grantDaily(accountId, now);
}

}  // namespace kvs
