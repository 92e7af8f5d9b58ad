/*
 * Turns the bytes of a descriptor into lines without waiting for input. next() serves a complete
 * line from m_buffer if there is one and otherwise calls readAvailable() first, so several lines
 * may stay buffered between calls. Once the input ends, what is left in the buffer is handed out
 * as the last line.
 */
#include "app/FdLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kvapp {

namespace {

// A command line longer than this is no command; it is cut rather than kept growing.
constexpr std::size_t kLongestLine = 64 * 1024;

}  // namespace

void FdLines::readAvailable()
{
    while (!m_eof) {
        pollfd ready{m_fd, POLLIN, 0};
        int found = ::poll(&ready, 1, 0);
        if (found < 0 && errno == EINTR) continue;
        if (found <= 0 || !(ready.revents & (POLLIN | POLLHUP | POLLERR))) return;
        char chunk[4096];
        ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            m_eof = true;
            return;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
        // A short read means the input is drained for now. A full chunk goes back to poll, as
        // another read straight away could block.
        if (static_cast<std::size_t>(got) < sizeof chunk) return;
    }
}

std::optional<std::string> FdLines::next()
{
    if (m_buffer.find('\n') == std::string::npos) readAvailable();
    auto newline = m_buffer.find('\n');
    if (newline == std::string::npos) {
        if (m_buffer.size() > kLongestLine) m_buffer.resize(kLongestLine);
        if (!m_eof || m_buffer.empty()) return std::nullopt;
        // The last line has no newline, so the buffer's end stands in for it; erase() below clamps
        // the count that runs one past.
        newline = m_buffer.size();
    }
    std::string line = m_buffer.substr(0, newline);
    m_buffer.erase(0, newline + 1);
    return line;
}

}  // namespace kvapp
