#pragma once

#include <chrono>
#include <optional>

namespace kv {
class Scene;
}

namespace kvapp {

// The start-up figure as a player sees it: the time from the process's start to the first drawn
// frame that shows the first view, logged once ("login view drawn 64.0 ms after the process
// started, 46.2 ms after main began"). The kernel keeps a process's start at its clock tick (10 ms
// here), so the first figure may read up to a tick long; the second is exact.
class StartupTimer {
public:
    using Clock = std::chrono::steady_clock;

    explicit StartupTimer(Clock::time_point mainBegan);

    // After each drawn frame: the first one that shows the first view is reported.
    void frameDrawn(const kv::Scene& scene);
    bool reported() const { return m_reported; }

    // Seconds since this process started, from the kernel; none where it does not tell.
    static std::optional<double> processAge();

private:
    Clock::time_point m_mainBegan;
    std::optional<double> m_beforeMain;  // seconds from the process's start to main()
    bool m_reported = false;
};

}  // namespace kvapp
