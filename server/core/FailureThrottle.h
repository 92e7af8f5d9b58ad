#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace kvs {

// Slows down whoever keeps failing a check, address by address: after `freeFailures` failures in a
// row an address waits before its next try is looked at, one second, then twice as long after each
// further failure, at most `longestWait`. A success forgets the address. Safe from any thread.
class FailureThrottle {
  public:
    static constexpr int freeFailures = 3;
    static constexpr std::int64_t longestWait = 60;

    // 0 when a try from `address` may be looked at `now` (seconds); else the seconds it must wait.
    std::int64_t waitFor(std::string_view address, std::int64_t now);
    void failed(std::string_view address, std::int64_t now);
    void succeeded(std::string_view address);

  private:
    struct Record {
        int failures = 0;
        std::int64_t until = 0;
    };
    // Addresses whose wait is over and that failed long ago are dropped, so that a stream of
    // addresses does not grow the table for ever.
    void forgetOld(std::int64_t now);

    std::mutex mutex_;
    std::map<std::string, Record, std::less<>> records_;
};

}  // namespace kvs
