/*
 * Formats times as fixed-width text; gmtime_r fills the caller's own struct, so threads can format
 * at the same time.
 */
#include "server/core/TimeText.h"

#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace kvs {

std::string TimeText::dateTime(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1,
                       parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string TimeText::duration(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Minutes and seconds wrap at 60 but hours do not: 3725 gives 01:02:05, and 960000 gives
    // 266:40:00.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace kvs
