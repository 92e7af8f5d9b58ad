#include "economy/RemainingTime.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

std::optional<int> twoDigits(const std::string& text, std::size_t at)
{
    int value = 0;
    const char* first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + 2, value);
    if (error != std::errc() || end != first + 2) return std::nullopt;
    return value;
}

}  // namespace

std::optional<RemainingTime::Parts> RemainingTime::fromBoostMessage(const std::string& message)
{
    std::size_t p = message.find("will t");
    if (p == std::string::npos || p + 10 + 8 > message.size()) return std::nullopt;
    std::size_t at = p + 10;
    auto h = twoDigits(message, at), m = twoDigits(message, at + 3), s = twoDigits(message, at + 6);
    if (!h || !m || !s) return std::nullopt;
    return Parts{*h, *m, *s};
}

void RemainingTime::add(Parts& total, const Parts& more)
{
    total.hours += more.hours;
    total.minutes += more.minutes;
    total.seconds += more.seconds;
    total.minutes += total.seconds / 60;
    total.hours += total.minutes / 60;
    total.minutes %= 60;
    total.seconds %= 60;
}

void RemainingTime::step(Parts& total)
{
    total.seconds -= 1;
    if (total.seconds < 0) {
        total.seconds = total.hours > 0 || total.minutes > 0 ? 59 : 0;
        total.minutes -= 1;
    }
    if (total.minutes < 0 && total.hours > 0) {
        total.minutes = 59;
        total.hours -= 1;
    }
    total.hours = std::max(total.hours, 0);
    total.minutes = std::max(total.minutes, 0);
    total.seconds = std::max(total.seconds, 0);
}

std::string RemainingTime::text(const Parts& total)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", total.hours, total.minutes, total.seconds);
    return buffer;
}
