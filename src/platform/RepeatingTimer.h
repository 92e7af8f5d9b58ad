#pragma once

namespace kv {

// A timer that calls its owner back at a fixed interval until it is stopped. Stopping waits for
// a call already under way and then no call comes any more; stopping twice is harmless.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void stop() = 0;
};

}  // namespace kv
