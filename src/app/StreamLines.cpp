/*
 * Hands out a stream's lines one per call until a read fails.
 */
#include "app/StreamLines.h"

#include <string>

namespace kvapp {

std::optional<std::string> StreamLines::next()
{
    std::string line;
    if (m_ended || !std::getline(m_in, line)) {
        m_ended = true;
        return std::nullopt;
    }
    return line;
}

}  // namespace kvapp
