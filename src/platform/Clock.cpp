/*
 * Supplies elapsed and wall time from three clocks, and converts wall time to and from a fixed
 * local text form. The manual clock adds its own seconds to a start time, and the skewed one adds
 * an offset to whatever its base clock reads. Parsing has two stages: splitLocalTime checks the
 * shape, then a round trip through mktime checks that the time exists.
 */
#include "platform/Clock.h"

#include <ctime>

namespace kv {

namespace {

constexpr const char* localTimeFormat = "%Y-%m-%d %H:%M:%S";

Clock::WallTime::duration wallSeconds(double seconds)
{
    return std::chrono::duration_cast<Clock::WallTime::duration>(std::chrono::duration<double>(seconds));
}

// Reads exactly `width` decimal digits at `pos`.
std::optional<int> digitsAt(const std::string& text, std::size_t pos, std::size_t width)
{
    // The caller must ensure that pos + width lies within the text; splitLocalTime does so by
    // checking the length first.
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DD hh:mm:ss" with every field filled, nothing before or after.
std::optional<std::tm> splitLocalTime(const std::string& text)
{
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11.
    fields.tm_year = *year - 1900;
    fields.tm_mon = *month - 1;
    fields.tm_mday = *day;
    fields.tm_hour = *hour;
    fields.tm_min = *minute;
    fields.tm_sec = *second;
    // A negative value makes mktime work out for itself whether daylight saving applies.
    fields.tm_isdst = -1;
    return fields;
}

// Leaves out the weekday, day of year and daylight saving flag, which mktime fills in itself.
bool sameFields(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

RealClock::RealClock() : m_start(std::chrono::steady_clock::now()) {}

double RealClock::now() const
{
    // steady_clock is unaffected by changes to the system time, so elapsed time cannot jump with
    // them.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

Clock::WallTime RealClock::wallNow() const { return std::chrono::system_clock::now(); }

ManualClock::ManualClock(WallTime wallStart) : m_wallStart(wallStart) {}

Clock::WallTime ManualClock::wallNow() const { return m_wallStart + wallSeconds(m_now); }

void ManualClock::advance(double seconds)
{
    // A clock never goes backwards.
    if (seconds > 0) m_now += seconds;
}

double SkewedClock::now() const { return m_base.now() + m_offset; }

Clock::WallTime SkewedClock::wallNow() const { return m_base.wallNow() + wallSeconds(m_offset); }

std::string formatLocalTime(Clock::WallTime time)
{
    // floor also rounds down before 1970: half a second before the epoch gives -1, where a plain
    // cast would give 0.
    std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm fields{};
    if (!localtime_r(&seconds, &fields)) return "";
    char buffer[64];
    std::size_t length = std::strftime(buffer, sizeof buffer, localTimeFormat, &fields);
    return std::string(buffer, length);
}

std::optional<Clock::WallTime> parseLocalTime(const std::string& text)
{
    auto fields = splitLocalTime(text);
    if (!fields) return std::nullopt;
    // mktime rewrites its argument, so it gets a copy. For 2026-04-31 the copy becomes 2026-05-01,
    // and the comparison with the untouched fields rejects the text.
    std::tm normalised = *fields;
    std::time_t seconds = std::mktime(&normalised);
    // mktime moves out-of-range fields (a 31st of April, 24:00, a time skipped by a clock change)
    // to another time; such texts were never written by formatLocalTime.
    if (!sameFields(normalised, *fields)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace kv
