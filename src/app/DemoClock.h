#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "server/core/SystemClock.h"

namespace kvapp {

// The in-process demo universe's clock: the machine's, moved on by the automation driver's
// `advance` together with the client's, so that a script can let fleets arrive and raids come.
// Read by the server's threads while the driver moves it. The offset is kept in a file beside the
// universe's database: the universe was settled up to the moved time, and a restart that came back
// to the machine's time would find its planets settled in the future.
class DemoClock : public kvs::Clock {
public:
    // `offsetFile` empty: nothing is kept.
    explicit DemoClock(std::string offsetFile = {});

    std::int64_t now() const override { return m_system.now() + static_cast<std::int64_t>(m_offset.load()); }
    void skew(double seconds);
    double offset() const { return m_offset.load(); }

private:
    kvs::SystemClock m_system;
    std::string m_offsetFile;
    std::atomic<double> m_offset{0};
};

}  // namespace kvapp
