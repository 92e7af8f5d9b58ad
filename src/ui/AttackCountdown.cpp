/*
 * Keeps a countdown in ticks and converts between ticks, server date-times and display text.
 * Parsing turns both date-times into whole seconds, and their difference, scaled to ticks, is what
 * a caller can store and tick down. Only the stored count is shared state; the conversions are
 * static and touch none of it.
 */
#include "ui/AttackCountdown.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace {

// Reads `width` digits at `at`; false when they are not all digits.
bool digits(const std::string& text, std::size_t at, std::size_t width, int& value)
{
    if (at + width > text.size()) return false;
    const char* first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + width, value);
    // Parsing stops at the first character that does not fit, so "1x" yields 1 without an error
    // and only the end check rejects it.
    return error == std::errc() && end == first + width;
}

}  // namespace

void AttackCountdown::tick()
{
    std::int64_t current = m_ticks.load();
    // A failed exchange reloads current, so a value stored meanwhile by set() is counted down
    // rather than overwritten. With half a second left, 5,000,000 ticks, the result is clamped to
    // 0.
    while (current > 0 &&
           !m_ticks.compare_exchange_weak(current, std::max<std::int64_t>(0, current - kTicksPerSecond))) {
    }
}

std::string AttackCountdown::format(std::int64_t ticks)
{
    // Part seconds are dropped: 15,000,000 ticks show as 00:00:01.
    std::int64_t seconds = std::max<std::int64_t>(0, ticks / kTicksPerSecond);
    std::int64_t days = seconds / 86400;
    int hours = static_cast<int>(seconds / 3600 % 24);
    int minutes = static_cast<int>(seconds / 60 % 60);
    int secs = static_cast<int>(seconds % 60);
    char buffer[48];
    if (days > 0)
        std::snprintf(buffer, sizeof buffer, "%lld.%02d:%02d:%02d", static_cast<long long>(days), hours, minutes, secs);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, secs);
    return buffer;
}

std::optional<std::int64_t> AttackCountdown::parseDateTime(const std::string& text)
{
    // YYYY-MM-DD HH:MM:SS
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes first and keeps the fixed positions below in range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day) ||
        !digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second))
        return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
    // The calendar check also refuses days a month lacks, such as 30 February.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    auto days = std::chrono::sys_days{date}.time_since_epoch().count();
    return static_cast<std::int64_t>(days) * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> AttackCountdown::remaining(const std::string& arrival, const std::string& now)
{
    auto end = parseDateTime(arrival);
    auto start = parseDateTime(now);
    if (!end || !start) return std::nullopt;
    // Negative once the arrival has passed.
    return (*end - *start) * kTicksPerSecond;
}
