/*
 * Formats times in UTC and durations with zero-padded fields of fixed width.
 */
#include "server/core/TimeText.h"

#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace kvs {

std::string TimeText::dateTime(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills the caller's own struct, so threads share no buffer as they would with gmtime().
    gmtime_r(&time, &parts);
    // tm_year counts from 1900 and tm_mon from 0.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1,
                       parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string TimeText::duration(std::int64_t seconds) {
    constexpr std::int64_t longest = 99 * 3600 + 59 * 60 + 59;
    if (seconds < 0) seconds = 0;
    if (seconds > longest) seconds = longest;
    // 3725 seconds give 01:02:05.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace kvs
