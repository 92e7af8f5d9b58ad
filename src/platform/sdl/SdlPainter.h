#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace kv {

struct SdlTextTexture;

// Drawing primitives on an SDL_Renderer, in output pixels: a Rect here has (x, y) at its upper-left
// corner and y pointing down, unlike canvas rects. Keeps a stack of clip rects, each inside the
// one below it; drawing outside the top one is cut off.
class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* target) : m_target(target) {}
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    SDL_Renderer* target() const { return m_target; }

    // Starts a frame's clip stack with the canvas area.
    void beginClip(const Rect& area);
    // Clips to `area` inside the current clip; false when nothing of it is visible.
    bool pushClip(const Rect& area);
    void popClip();
    void endClip();
    // Called after each drawn frame.
    void endFrame() { ++m_frame; }
    // Whether anything of `area` lies inside the current clip.
    bool visible(const Rect& area) const;

    void fill(const Rect& area, Color color);
    // `angle` in degrees, clockwise on the output, about `pivot` (output pixels).
    void fillRotated(const Rect& area, Color color, float angle, Vec2 pivot);
    void outline(const Rect& area, float thickness, Color color);
    // A convex polygon, corners in order.
    void polygon(const std::vector<Vec2>& corners, Color color);
    void line(Vec2 from, Vec2 to, float width, Color color);
    void disc(Vec2 centre, float radius, Color color);
    // Copies `source` (all of the texture when null) to `area`, tinted and rotated.
    void copy(SDL_Texture* texture, const SDL_Rect* source, const Rect& area, Color tint, float angle = 0,
              Vec2 pivot = {});
    // Copies a whole texture of w x h pixels to (x, y) unscaled, tinted; an `opaque` one with a
    // tint of full alpha replaces what is below instead of blending (the same pixels, far cheaper).
    void blit(SDL_Texture* texture, int x, int y, int w, int h, Color tint, bool opaque);
    // Places a rendered text (its colour is in it) inside `box` by its alignment, on whole pixels.
    static Rect textRect(const SdlTextTexture& text, const Rect& box, TextAlign align);
    void text(const SdlTextTexture& text, const Rect& box, TextAlign align, float alpha, float angle = 0,
              Vec2 pivot = {});

private:
    struct Clip {
        int x0, y0, x1, y1;
    };
    // A big half-transparent rect (a dialog's backdrop) as a texture of its exact size and colour:
    // the software renderer copies that more than twice as fast as it blends a filled rect.
    struct Solid {
        int w, h;
        std::uint32_t argb;
        SDL_Texture* texture;
        std::uint64_t lastUsed;
    };
    void applyClip();
    bool fillFromTexture(const Rect& area, Color color);

    SDL_Renderer* m_target;
    std::vector<Clip> m_clips;
    std::vector<Solid> m_solids;
    std::uint64_t m_frame = 0;
};

}  // namespace kv
