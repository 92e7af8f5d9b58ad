/*
 * Keeps one record per address under a mutex: failed() counts and sets when the wait ends,
 * waitFor() only reads that, and succeeded() erases the record.
 */
#include "server/core/FailureThrottle.h"

#include <algorithm>

namespace kvs {

namespace {

constexpr std::size_t mostAddresses = 4096;

}  // namespace

std::int64_t FailureThrottle::waitFor(std::string_view address, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto record = records_.find(address);
    if (record == records_.end() || record->second.until <= now) return 0;
    return record->second.until - now;
}

void FailureThrottle::failed(std::string_view address, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (records_.size() >= mostAddresses) forgetOld(now);
    auto record = records_.find(address);
    if (record == records_.end()) record = records_.emplace(std::string(address), Record{}).first;
    Record& r = record->second;
    r.failures++;
    if (r.failures < freeFailures) return;
    // The third failure in a row costs 1 second, the fourth 2, the eighth 32; the ninth would cost
    // 64 and is cut to 60. Stopping at 6 doublings keeps the shift in range however long the row
    // gets.
    int doublings = std::min(r.failures - freeFailures, 6);
    r.until = now + std::min<std::int64_t>(std::int64_t{1} << doublings, longestWait);
}

void FailureThrottle::succeeded(std::string_view address) {
    std::lock_guard lock(mutex_);
    auto record = records_.find(address);
    if (record != records_.end()) records_.erase(record);
}

void FailureThrottle::forgetOld(std::int64_t now) {
    for (auto it = records_.begin(); it != records_.end();)
        it = it->second.until + longestWait < now ? records_.erase(it) : std::next(it);
}

}  // namespace kvs
