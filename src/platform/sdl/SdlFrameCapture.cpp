/*
 * Copies the renderer's output into memory and writes it as a PNG on request. capture() stores the
 * rows one after another without padding, and pixel() and savePng() read that copy. An empty
 * m_pixels means that there is no frame, whatever the stored size says.
 */
#include "platform/sdl/SdlFrameCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

namespace kv {

bool SdlFrameCapture::capture(SDL_Renderer* renderer)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        spdlog::warn("the frame cannot be kept for a screenshot: {}", SDL_GetError());
        // An earlier copy stays usable, since nothing has been changed yet.
        return false;
    }
    m_pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The last argument is the length of a row in bytes, 4 per pixel.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_pixels.data(), w * 4) != 0) {
        spdlog::warn("the frame cannot be read for a screenshot: {}", SDL_GetError());
        // The resize has already disturbed any earlier frame, so the copy is marked as empty.
        m_pixels.clear();
        return false;
    }
    m_width = w;
    m_height = h;
    return true;
}

std::optional<std::uint32_t> SdlFrameCapture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels.empty()) return std::nullopt;
    // In a frame 100 wide, the pixel (5, 2) is at index 205.
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

bool SdlFrameCapture::savePng(const std::string& path) const
{
    if (m_pixels.empty()) {
        spdlog::warn("no frame has been drawn yet, no screenshot written to {}", path);
        return false;
    }
    // The surface borrows m_pixels without copying, so the vector has to stay unchanged until the
    // surface is freed. The cast is there because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(m_pixels.data()), m_width,
                                                              m_height, 32, m_width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        spdlog::warn("screenshot {} not written: {}", path, SDL_GetError());
        return false;
    }
    bool ok = saveSurface(surface, path);
    SDL_FreeSurface(surface);
    return ok;
}

bool SdlFrameCapture::saveSurface(SDL_Surface* surface, const std::string& path)
{
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        spdlog::warn("screenshot {} not written: {}", path, IMG_GetError());
        return false;
    }
    spdlog::info("screenshot written to {}", path);
    return true;
}

}  // namespace kv
