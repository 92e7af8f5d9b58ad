#pragma once

#include <string>

namespace kv {

class Scene;

// Draws the scene. The SDL layer implements it for a window and for offscreen drawing, redrawing
// only what changed since its last draw.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(Scene& scene) = 0;
    // The next draw draws everything, changed or not.
    virtual void invalidate() {}
    // Writes the last drawn frame as a PNG; false (logged) when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace kv
