/*
 * Keeps the keys and touches of one frame for polling. beginFrame() has to run before the frame's
 * events are fed in, since it clears keys and settles touches.
 */
#include "platform/InputState.h"

#include <algorithm>

namespace kv {

void InputState::beginFrame()
{
    m_keys.clear();
    // A lifted finger stays listed as Ended until here, so pollers get to see it.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (auto& t : m_touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void InputState::fingerDown(std::int64_t id, Vec2 position)
{
    std::erase_if(m_touches, [id](const Touch& t) { return t.id == id; });
    m_touches.push_back({id, position, {0, 0}, Touch::Phase::Began});
}

void InputState::fingerMove(std::int64_t id, Vec2 position)
{
    for (auto& t : m_touches) {
        if (t.id != id) continue;
        // Moves add up within a frame: 3 then 4 gives 7.
        t.deltaPosition = {t.deltaPosition.x + position.x - t.position.x,
                           t.deltaPosition.y + position.y - t.position.y};
        t.position = position;
        // Began is kept, so a new touch that moves at once is still seen as new.
        if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
    }
}

void InputState::fingerUp(std::int64_t id, Vec2 position)
{
    for (auto& t : m_touches) {
        if (t.id != id) continue;
        t.position = position;
        t.phase = Touch::Phase::Ended;
    }
}

}  // namespace kv
