/*
 * Logs once how long the client took to show its first view. The constructor works out the time
 * spent before main from the process's age, and frameDrawn adds the time since main when it first
 * finds the view shown. Without a process age only the time since main is logged.
 */
#include "app/StartupTimer.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "app/ScreenLayout.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace kvapp {

namespace {

double milliseconds(StartupTimer::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

StartupTimer::StartupTimer(Clock::time_point mainBegan) : m_mainBegan(mainBegan)
{
    // The age is read a little after main began, so that delay is taken off: an age of 0.030 s
    // read 12 ms into main leaves 0.018 s.
    if (auto age = processAge()) m_beforeMain = *age - milliseconds(Clock::now() - mainBegan) / 1000;
}

void StartupTimer::frameDrawn(const kv::Scene& scene)
{
    if (m_reported) return;
    const kv::Node* view = scene.root().find(ScreenLayout::kFirstView);
    if (!view || !view->shown()) return;
    m_reported = true;
    double sinceMain = milliseconds(Clock::now() - m_mainBegan);
    if (m_beforeMain)
        spdlog::info("{} drawn {:.1f} ms after the process started, {:.1f} ms after main began",
                     ScreenLayout::kFirstView, *m_beforeMain * 1000 + sinceMain, sinceMain);
    else
        spdlog::info("{} drawn {:.1f} ms after main began", ScreenLayout::kFirstView, sinceMain);
}

std::optional<double> StartupTimer::processAge()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces: the fields are counted after its end.
    auto nameEnd = stat.rfind(')');
    // A file that could not be read leaves an empty text and ends here too.
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // Field 22 of the file, the start in clock ticks since boot, is the 20th after the name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The stream has failed if there were fewer than 20 fields.
    if (!fields || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    char* end = nullptr;
    double ticks = std::strtod(field.c_str(), &end);
    if (end == field.c_str() || *end != '\0') return std::nullopt;
    double started = ticks / static_cast<double>(ticksPerSecond);
    // Both times count from boot: 5000 ticks at 100 a second are 50 s, so at 50.25 s the age is
    // 0.25 s.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

}  // namespace kvapp
