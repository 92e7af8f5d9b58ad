#pragma once

namespace kv {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Red, green, blue and alpha, each 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle on the canvas: (x, y) is its lower-left corner; the canvas's y axis points up.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    // Its edges count as inside; a rect without area contains no point at all.
    bool contains(Vec2 p) const { return w > 0 && h > 0 && p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool covers(const Rect& other) const
    {
        return x <= other.x && y <= other.y && x + w >= other.x + other.w && y + h >= other.y + other.h;
    }
};

// A node scaled to nothing on an axis draws nothing and takes no taps, its subtree neither.
inline bool scaledToNothing(Vec3 scale) { return scale.x == 0 || scale.y == 0; }

// Sizes in reference pixels; the canvas is always this big and the window scales it to fit.
constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

}  // namespace kv
