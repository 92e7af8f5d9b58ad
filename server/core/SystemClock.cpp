/*
 * Reads the system clock as whole seconds since 1970, fractions dropped.
 */
#include "server/core/SystemClock.h"

#include <chrono>

namespace kvs {

std::int64_t SystemClock::now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kvs
