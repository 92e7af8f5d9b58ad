#pragma once

#include <string>

#include "app/ScriptLines.h"

namespace kvapp {

// Lines from a file descriptor (standard input, a pipe) read as they arrive: next() never blocks,
// it takes what poll(2) says is there. A last line without its newline counts once the input ends.
class FdLines : public ScriptLines {
public:
    explicit FdLines(int fd) : m_fd(fd) {}
    std::optional<std::string> next() override;
    bool ended() const override { return m_eof && m_buffer.empty(); }

private:
    void readAvailable();

    int m_fd;
    std::string m_buffer;
    bool m_eof = false;
};

}  // namespace kvapp
