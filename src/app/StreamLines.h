#pragma once

#include <istream>

#include "app/ScriptLines.h"

namespace kvapp {

// Lines of a stream that is all there already (a file, a test's text): each call reads one.
class StreamLines : public ScriptLines {
public:
    explicit StreamLines(std::istream& in) : m_in(in) {}
    std::optional<std::string> next() override;
    bool ended() const override { return m_ended; }

private:
    std::istream& m_in;
    bool m_ended = false;
};

}  // namespace kvapp
