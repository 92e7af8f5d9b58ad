#pragma once

#include <cstddef>

// When the request layer may log in again by itself after a lost session (an HTTP 500 or 401 on
// an authorised call): one re-login at a time, and after each re-login that did not bring the
// session back a pause before the next, doubling from kFirstPause up to kLongestPause. The pause
// is over once an authorised call is answered again. Times are the client clock's seconds.
class ReloginPacer {
public:
    static constexpr double kFirstPause = 2;
    static constexpr double kLongestPause = 60;

    // Whether a re-login may start at `now`.
    bool mayStart(double now) const;
    void started(double now);
    // The re-login's transfer has ended, whatever it brought.
    void ended(double now);
    // An authorised call was answered: the session works, the next re-login may start at once.
    void sessionWorks();

    bool inFlight() const { return m_inFlight; }
    // The pause after the re-logins so far (0 before the first).
    double pause() const;

private:
    bool m_inFlight = false;
    std::size_t m_attempts = 0;
    double m_endedAt = 0;
};
