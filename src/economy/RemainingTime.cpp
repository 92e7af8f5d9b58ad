/*
 * Reads the time out of a boost question, sums such times, counts the sum down and prints it.
 * Nothing is stored here: the caller owns the Parts, which add and subtract change in place. A
 * message without a readable time gives an empty optional instead of a zero time.
 */
#include "economy/RemainingTime.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace {

// The caller must make sure that two characters exist from `at` on. Parsing into an unsigned
// rejects a minus sign, and the end check rejects a single digit followed by something else.
std::optional<int> twoDigits(const std::string& text, std::size_t at)
{
    unsigned value = 0;
    const char* first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + 2, value);
    if (error != std::errc() || end != first + 2) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::optional<RemainingTime::Parts> RemainingTime::fromBoostMessage(const std::string& message)
{
    std::size_t p = message.find("will t");
    if (p == std::string::npos || p + 10 > message.size()) return std::nullopt;
    // Hours take as many digits as they need ("266:40:00"), at least two.
    std::size_t at = p + 10;
    std::size_t colon = message.find(':', at);
    // At most nine digits keep the hours within an int. The last test guarantees that ":MM:SS"
    // lies inside the string, so the indexing below stays in range.
    if (colon == std::string::npos || colon - at < 2 || colon - at > 9 || colon + 6 > message.size())
        return std::nullopt;
    unsigned hours = 0;
    auto [end, error] = std::from_chars(message.data() + at, message.data() + colon, hours);
    if (error != std::errc() || end != message.data() + colon || message[colon + 3] != ':') return std::nullopt;
    auto m = twoDigits(message, colon + 1), s = twoDigits(message, colon + 4);
    if (!m || !s) return std::nullopt;
    return Parts{static_cast<int>(hours), *m, *s};
}

void RemainingTime::add(Parts& total, const Parts& more)
{
    total.hours += more.hours;
    total.minutes += more.minutes;
    total.seconds += more.seconds;
    // Seconds carry before minutes so that one carry can cause the next: 00:59:50 plus 00:00:20
    // gives 70 seconds, then 60 minutes, and ends as 01:00:10.
    total.minutes += total.seconds / 60;
    total.hours += total.minutes / 60;
    total.minutes %= 60;
    total.seconds %= 60;
}

void RemainingTime::subtract(Parts& total, double seconds)
{
    double left = static_cast<double>(total.hours) * 3600 + total.minutes * 60 + total.seconds - seconds;
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined. The cast drops the fraction, so 3599.5 seconds left show as 00:59:59.
    auto whole = static_cast<long long>(std::clamp(left, 0.0, 1e12));
    total.hours = static_cast<int>(std::min<long long>(whole / 3600, std::numeric_limits<int>::max()));
    total.minutes = static_cast<int>(whole / 60 % 60);
    total.seconds = static_cast<int>(whole % 60);
}

std::string RemainingTime::text(const Parts& total)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", total.hours, total.minutes, total.seconds);
    return buffer;
}
