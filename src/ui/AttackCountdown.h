#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// The time until the closest incoming attack as a count of 100 ns ticks. It is the only state the
// attack timer's own thread touches: that thread takes a second off with one atomic
// read-modify-write, the main thread stores and loads it atomically. No lock.
class AttackCountdown {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    std::int64_t ticks() const { return m_ticks.load(); }
    void set(std::int64_t ticks) { m_ticks.store(ticks); }
    // One tick of the timer: a second off while above zero, never below zero.
    void tick();

    // "hh:mm:ss", with "d." in front from one day on (1.02:00:00); below zero reads 00:00:00.
    static std::string format(std::int64_t ticks);
    // Seconds since 1970 of a server date-time "YYYY-MM-DD HH:MM:SS"; empty for any other text.
    // Both times of an attack come in the server's zone, so their difference needs no zone.
    static std::optional<std::int64_t> parseDateTime(const std::string& text);
    // Ticks from `now` to `arrival`, both server date-times; empty when one does not parse.
    static std::optional<std::int64_t> remaining(const std::string& arrival, const std::string& now);

private:
    std::atomic<std::int64_t> m_ticks{0};
};
