/*
 * Keeps automatic re-logins apart by measuring a growing pause from the last start or end, until a
 * working session resets the count.
 */
#include "api/ReloginPacer.h"

#include <algorithm>

bool ReloginPacer::mayStart(double now) const { return !m_inFlight && now - m_endedAt >= pause(); }

void ReloginPacer::started(double now)
{
    m_inFlight = true;
    ++m_attempts;
    m_endedAt = now;
}

void ReloginPacer::ended(double now)
{
    m_inFlight = false;
    m_endedAt = now;
}

void ReloginPacer::sessionWorks() { m_attempts = 0; }

double ReloginPacer::pause() const
{
    if (m_attempts == 0) return 0;
    double pause = kFirstPause;
    // One attempt gives 2 seconds, five give 32; six reach 64, which the min cuts to 60.
    for (std::size_t i = 1; i < m_attempts && pause < kLongestPause; ++i) pause *= 2;
    return std::min(pause, kLongestPause);
}
