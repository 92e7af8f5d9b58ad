#include "app/DemoClock.h"

#include <cmath>
#include <fstream>

#include <spdlog/spdlog.h>

namespace kvapp {

DemoClock::DemoClock(std::string offsetFile) : m_offsetFile(std::move(offsetFile))
{
    if (m_offsetFile.empty()) return;
    std::ifstream file(m_offsetFile);
    double seconds = 0;
    // A file that reads as no offset, or one beyond a century, counts as none.
    if (file >> seconds && std::isfinite(seconds) && std::abs(seconds) < 100.0 * 365 * 86400) m_offset = seconds;
}

// A few bytes, written as the script's command runs; `advance` is an automation command, not a
// frame's work.
void DemoClock::skew(double seconds)
{
    m_offset += seconds;
    if (m_offsetFile.empty()) return;
    std::ofstream file(m_offsetFile, std::ios::trunc);
    file.precision(17);
    file << m_offset.load() << '\n';
    if (!file) spdlog::warn("the demo clock's offset could not be kept in {}", m_offsetFile);
}

}  // namespace kvapp
