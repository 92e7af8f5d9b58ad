#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace kv {

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    std::int64_t id = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    Phase phase = Phase::Began;
};

// What behaviours may poll: keys pressed this frame and the fingers on the screen.
class InputState {
public:
    bool keyPressed(const std::string& key) const { return m_keys.count(key) > 0; }
    std::size_t touchCount() const { return m_touches.size(); }
    const Touch& touch(std::size_t index) const { return m_touches.at(index); }
    const std::vector<Touch>& touches() const { return m_touches; }
    Vec2 pointer() const { return m_pointer; }

    // The input router feeds these.
    void beginFrame();
    void pressKey(const std::string& key) { m_keys.insert(key); }
    void fingerDown(std::int64_t id, Vec2 position);
    void fingerMove(std::int64_t id, Vec2 position);
    void fingerUp(std::int64_t id, Vec2 position);
    void setPointer(Vec2 position) { m_pointer = position; }

private:
    std::set<std::string> m_keys;
    std::vector<Touch> m_touches;
    Vec2 m_pointer;
};

}  // namespace kv
