#pragma once

#include <cstdint>
#include <string>

namespace kvs {

class FailureThrottle;
class PasswordGate;
class SessionUses;
class SweepSchedule;

// What the server lends every method besides the request: shared by all requests, safe to use from
// any thread. A later service (say, a purchase checker) is one more member here.
struct Services {
    // Every password hash goes through it, so that only a few run at once.
    PasswordGate& passwords;
    // When the rows whose time is over are next swept (rules/ExpiredRows).
    SweepSchedule& sweeps;
    // A session unused this long has ended.
    std::int64_t sessionIdleSeconds = 0;
    // The word a credit purchase ("Dev_IAP") must carry to count.
    std::string purchaseToken;
    // What the chat server sends along to be let into Chat_Verify; empty: nobody is.
    std::string chatSecret;
    // Slows down callers of Chat_Verify that keep sending a wrong secret.
    FailureThrottle* chatFailures = nullptr;
    // The sessions' calls since the last use the database holds; none: the database's alone.
    SessionUses* sessionUses = nullptr;
};

}  // namespace kvs
