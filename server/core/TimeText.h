#pragma once

#include <cstdint>
#include <string>

namespace kvs {

// The two ways the game writes a time for the client.
class TimeText {
  public:
    // "YYYY-MM-DD HH:MM:SS" in UTC, from seconds since 1970.
    static std::string dateTime(std::int64_t seconds);
    // "HH:MM:SS" of a duration, with as many hour digits as it takes ("266:40:00"); negative
    // durations read 00:00:00.
    static std::string duration(std::int64_t seconds);
};

}  // namespace kvs
