#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"

namespace kv {

// One input event in canvas coordinates (y up), as the window or the automation driver gives it.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,      // delta.y > 0: away from the user (shows what lies further up)
        Key,        // `key` pressed
        TextInput,  // `text` typed (UTF-8)
        FingerDown,
        FingerMove,
        FingerUp,
    };
    Type type = Type::PointerDown;
    Vec2 position;
    Vec2 delta;
    std::int64_t fingerId = 0;
    std::string key;  // "Return", "Escape", "Backspace", "Tab", "Up", "Down", "Left", "Right", "A".."Z", "0".."9"
    std::string text;
};

}  // namespace kv
