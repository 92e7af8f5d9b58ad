/*
 * Draws scenes into a surface in memory through SDL's software renderer and reads the pixels back
 * from it. The surface is made first, then the renderer that writes into it, and the object owns
 * both. Once draw has brought the surface up to date, screenshots and pixel queries read its
 * memory directly, without going through SDL's renderer.
 */
#include "platform/sdl/SdlOffscreenTarget.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/sdl/SdlFrameCapture.h"

namespace kv {

std::unique_ptr<SdlOffscreenTarget> SdlOffscreenTarget::create(const Resources& resources, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        spdlog::error("no offscreen surface of {}x{}: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    if (!target) {
        spdlog::error("no software renderer for the offscreen surface: {}", SDL_GetError());
        // No object owns the surface yet, so this path has to free it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreenTarget>(new SdlOffscreenTarget(surface, target, resources));
}

SdlOffscreenTarget::SdlOffscreenTarget(SDL_Surface* surface, SDL_Renderer* target, const Resources& resources)
    : m_surface(surface), m_target(target), m_renderer(std::make_unique<SdlRenderer>(target, resources))
{
    m_renderer->setViewport(CanvasViewport::fit(surface->w, surface->h));
}

SdlOffscreenTarget::~SdlOffscreenTarget()
{
    m_renderer.reset();  // its textures belong to the renderer destroyed next
    SDL_DestroyRenderer(m_target);
    // Freed last, since the software renderer draws into this memory.
    SDL_FreeSurface(m_surface);
}

void SdlOffscreenTarget::draw(Scene& scene)
{
    // The surface keeps the last frame: the renderer draws over it only what changed.
    m_renderer->draw(scene);
    // SDL queues drawing commands; without the flush, the surface could still lack some of them
    // when it is read directly.
    SDL_RenderFlush(m_target);
    ++m_frames;
}

bool SdlOffscreenTarget::saveScreenshot(const std::string& path)
{
    if (m_frames == 0) {
        spdlog::warn("no frame has been drawn yet, no screenshot written to {}", path);
        return false;
    }
    return SdlFrameCapture::saveSurface(m_surface, path);
}

std::uint32_t SdlOffscreenTarget::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    // The pitch counts bytes, so the row is found through a byte pointer before being read as
    // 32-bit pixels.
    auto* row = static_cast<const std::uint8_t*>(m_surface->pixels) + static_cast<std::ptrdiff_t>(y) * m_surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::uint32_t SdlOffscreenTarget::canvasPixel(Vec2 point) const
{
    // The viewport turns the canvas point into output pixels. Rounding down matters just outside
    // the edge: -0.5 becomes -1, which pixel answers with 0, while a plain cast would give column
    // 0.
    Vec2 out = m_renderer->viewport().toOutput(point);
    return pixel(static_cast<int>(std::floor(out.x)), static_cast<int>(std::floor(out.y)));
}

int SdlOffscreenTarget::width() const { return m_surface->w; }

int SdlOffscreenTarget::height() const { return m_surface->h; }

}  // namespace kv
