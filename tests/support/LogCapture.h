/*
 * Adds a sink that writes to a string stream to spdlog's default logger and lowers the global
 * level to trace; the destructor undoes both.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace kvtest {

// Everything logged while it lives, debug lines included.
class LogCapture {
public:
    LogCapture() : m_sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream)), m_level(spdlog::get_level())
    {
        spdlog::default_logger()->sinks().push_back(m_sink);
        spdlog::set_level(spdlog::level::trace);
    }
    ~LogCapture()
    {
        auto& sinks = spdlog::default_logger()->sinks();
        // Compares pointers, so the logger's other sinks stay.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
        spdlog::set_level(m_level);
    }
    std::string text() const { return m_stream.str(); }
    // How often `needle` was logged.
    int count(const std::string& needle) const
    {
        std::string all = text();
        int n = 0;
        // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
        for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++n;
        return n;
    }

private:
    // Declared before the sink, which keeps a reference to it.
    std::ostringstream m_stream;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_sink;
    spdlog::level::level_enum m_level;
};

}  // namespace kvtest
