#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace kv {

// A copy of a drawn frame's pixels (ARGB8888), so a screenshot can be written after the frame was
// presented, and a way to write pixels as a PNG.
class SdlFrameCapture {
public:
    // Reads the renderer's whole output; call before presenting. False (logged) when it cannot.
    bool capture(SDL_Renderer* renderer);
    bool empty() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // ARGB of one pixel (output coordinates, y down); empty outside.
    std::optional<std::uint32_t> pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

    static bool saveSurface(SDL_Surface* surface, const std::string& path);

private:
    std::vector<std::uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace kv
