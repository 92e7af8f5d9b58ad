#pragma once

#include <memory>

#include "platform/Renderer.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace kv {

class Resources;

// Drawing with no display at all: a software renderer on a surface in memory, the canvas's size
// by default. Needs neither a window nor SDL's video system. The surface keeps each frame, so a
// draw changes only what changed in the scene.
class SdlOffscreenTarget : public Renderer {
public:
    // Null (logged) when the surface or the renderer cannot be made.
    static std::unique_ptr<SdlOffscreenTarget> create(const Resources& resources,
                                                      int width = static_cast<int>(kCanvasWidth),
                                                      int height = static_cast<int>(kCanvasHeight));
    ~SdlOffscreenTarget() override;
    SdlOffscreenTarget(const SdlOffscreenTarget&) = delete;
    SdlOffscreenTarget& operator=(const SdlOffscreenTarget&) = delete;

    void draw(Scene& scene) override;
    void invalidate() override { m_renderer->invalidate(); }
    // Writes the last drawn frame; false (logged) before the first one.
    bool saveScreenshot(const std::string& path) override;

    // ARGB of an output pixel of the last frame (y down); 0 outside.
    std::uint32_t pixel(int x, int y) const;
    // ARGB at a canvas point (y up).
    std::uint32_t canvasPixel(Vec2 point) const;
    int width() const;
    int height() const;
    std::uint64_t framesDrawn() const { return m_frames; }
    SdlRenderer& renderer() { return *m_renderer; }

private:
    SdlOffscreenTarget(SDL_Surface* surface, SDL_Renderer* target, const Resources& resources);

    SDL_Surface* m_surface;
    SDL_Renderer* m_target;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::uint64_t m_frames = 0;
};

}  // namespace kv
