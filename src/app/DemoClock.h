#pragma once

#include <atomic>
#include <cstdint>

#include "server/core/SystemClock.h"

namespace kvapp {

// The in-process demo universe's clock: the machine's, moved on by the automation driver's
// `advance` together with the client's, so that a script can let fleets arrive and raids come.
// Read by the server's threads while the driver moves it.
class DemoClock : public kvs::Clock {
public:
    std::int64_t now() const override { return m_system.now() + static_cast<std::int64_t>(m_offset.load()); }
    void skew(double seconds) { m_offset += seconds; }

private:
    kvs::SystemClock m_system;
    std::atomic<double> m_offset{0};
};

}  // namespace kvapp
