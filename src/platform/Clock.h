#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kv {

// The one source of time for the client: timers, frame time and the stored login time all read it,
// so tests can advance time and the automation driver can skew it.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never goes backwards.
    virtual double now() const = 0;
    // The calendar time that dates shown or stored are taken from.
    virtual WallTime wallNow() const = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    double now() const override;
    WallTime wallNow() const override;

private:
    std::chrono::steady_clock::time_point m_start;
};

// Stands still until told to move; for tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(WallTime wallStart = WallTime{} + std::chrono::hours(24 * 365 * 56));
    double now() const override { return m_now; }
    WallTime wallNow() const override;
    void advance(double seconds);

private:
    double m_now = 0;
    WallTime m_wallStart;
};

// Another clock moved forward by an offset; the automation driver's `advance` adds to it.
class SkewedClock : public Clock {
public:
    explicit SkewedClock(const Clock& base) : m_base(base) {}
    double now() const override;
    WallTime wallNow() const override;
    void skew(double seconds) { m_offset += seconds; }
    double offset() const { return m_offset; }

private:
    const Clock& m_base;
    double m_offset = 0;
};

// Local calendar date and time of the clock's wall time, formatted like "2026-12-23 08:41:07".
std::string formatLocalTime(Clock::WallTime time);
// Parses what formatLocalTime wrote; empty when the text is not such a time.
std::optional<Clock::WallTime> parseLocalTime(const std::string& text);

}  // namespace kv
