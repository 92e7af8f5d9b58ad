/*
 * Draws rects, polygons, lines, textures and text on an SDL renderer, in output pixels. Outlines
 * are built from fill; lines, discs and rotated rects become polygons, and text goes through copy.
 * Clip rects are kept as a stack of edges whose top is handed to SDL after each change, so pushes
 * and pops must pair up. Large translucent fills go through a small cache of solid textures, aged
 * by the frame counter that endFrame advances.
 */
#include "platform/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/SdlTextCache.h"

namespace kv {

namespace {

// Out-of-range values are clamped first, as the cast would otherwise wrap them; 0.5 gives 127.5,
// rounded to 128.
Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_FRect toSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// With y pointing down, positive degrees turn clockwise: (1, 0) turned by 90 about the origin
// lands on (0, 1), below it. This matches the direction SDL uses for rotated copies.
Vec2 rotate(Vec2 p, Vec2 pivot, float degrees)
{
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float c = std::cos(radians), s = std::sin(radians);
    float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

// Below this many pixels a blended fill is cheap enough.
constexpr float kSolidMinArea = 512 * 512;
// Full-screen textures are big: keep a few.
constexpr std::size_t kMaxSolids = 3;

}  // namespace

SdlPainter::~SdlPainter()
{
    // SDL destroys a renderer's textures along with it, so the painter must go before its
    // renderer.
    for (auto& solid : m_solids) SDL_DestroyTexture(solid.texture);
}

// Looks for a texture of the same rounded size and colour, and makes one if there is none. False
// means that SDL could not make it and nothing was drawn, so the caller must fill in the ordinary
// way.
bool SdlPainter::fillFromTexture(const Rect& area, Color color)
{
    int w = static_cast<int>(std::lround(area.w)), h = static_cast<int>(std::lround(area.h));
    SDL_Color c = toSdl(color);
    std::uint32_t argb = static_cast<std::uint32_t>(c.a) << 24 | c.r << 16 | c.g << 8 | c.b;
    auto found = std::find_if(m_solids.begin(), m_solids.end(),
                              [&](const Solid& s) { return s.w == w && s.h == h && s.argb == argb; });
    if (found == m_solids.end()) {
        if (m_solids.size() >= kMaxSolids) {
            // Makes room before the new texture is created, so no more than kMaxSolids exist at
            // once. The one unused for the most frames goes.
            auto oldest = std::min_element(m_solids.begin(), m_solids.end(),
                                           [](const Solid& a, const Solid& b) { return a.lastUsed < b.lastUsed; });
            SDL_DestroyTexture(oldest->texture);
            m_solids.erase(oldest);
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        SDL_FillRect(surface, nullptr, argb);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_target, surface);
        SDL_FreeSurface(surface);
        if (!texture) return false;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_solids.push_back({w, h, argb, texture, m_frame});
        found = m_solids.end() - 1;
    }
    found->lastUsed = m_frame;
    SDL_Rect dst{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)), w, h};
    SDL_RenderCopy(m_target, found->texture, nullptr, &dst);
    return true;
}

void SdlPainter::beginClip(const Rect& area)
{
    m_clips.clear();
    // Edges are rounded, not the width, so that neighbouring areas share an edge. With x 10.4 and
    // width 10.4 the edges are 10 and 21, 11 pixels apart, though the width alone would round to
    // 10.
    m_clips.push_back({static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                       static_cast<int>(std::lround(area.x + area.w)), static_cast<int>(std::lround(area.y + area.h))});
    applyClip();
}

bool SdlPainter::pushClip(const Rect& area)
{
    // Half the integer range stands for "no limit": the distance between these two edges is
    // 2147483647, which still fits an int when applyClip subtracts them.
    Clip top = m_clips.empty() ? Clip{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2} : m_clips.back();
    Clip next{std::max(top.x0, static_cast<int>(std::lround(area.x))),
              std::max(top.y0, static_cast<int>(std::lround(area.y))),
              std::min(top.x1, static_cast<int>(std::lround(area.x + area.w))),
              std::min(top.y1, static_cast<int>(std::lround(area.y + area.h)))};
    // Areas that do not meet would give a negative size. Inside a clip from 0 to 100, an area from
    // 150 to 200 gives x0 150 and x1 100; x1 is raised to 150, leaving a width of 0.
    next.x1 = std::max(next.x1, next.x0);
    next.y1 = std::max(next.y1, next.y0);
    // Pushed even when empty, so a popClip is due whatever this returns.
    m_clips.push_back(next);
    applyClip();
    return next.x1 > next.x0 && next.y1 > next.y0;
}

void SdlPainter::popClip()
{
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

void SdlPainter::endClip()
{
    m_clips.clear();
    SDL_RenderSetClipRect(m_target, nullptr);
}

void SdlPainter::applyClip()
{
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_target, nullptr);
        return;
    }
    const Clip& c = m_clips.back();
    // An empty SDL clip rect would mean "no clipping"; callers skip drawing into an empty clip,
    // and a one-pixel rect off to the side keeps any stray drawing invisible.
    SDL_Rect rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
    if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_target, &rect);
}

bool SdlPainter::visible(const Rect& a) const
{
    if (a.w <= 0 || a.h <= 0) return false;
    if (m_clips.empty()) return true;
    const Clip& c = m_clips.back();
    // Touching edges do not count: a rect starting at 100 is outside a clip that ends at 100.
    return a.x < c.x1 && a.x + a.w > c.x0 && a.y < c.y1 && a.y + a.h > c.y0;
}

void SdlPainter::fill(const Rect& area, Color color)
{
    if (color.a <= 0) return;
    SDL_Color c = toSdl(color);
    // A 1280x720 backdrop has 921600 pixels, above the 262144 limit, and takes the texture;
    // 400x300 has 120000 and is filled directly. Opaque colours need no blending and skip this,
    // and a failed texture falls through to the plain fill.
    if (c.a < 255 && area.w * area.h >= kSolidMinArea && fillFromTexture(area, color)) return;
    SDL_SetRenderDrawBlendMode(m_target, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_target, c.r, c.g, c.b, c.a);
    SDL_FRect r = toSdl(area);
    SDL_RenderFillRectF(m_target, &r);
}

void SdlPainter::fillRotated(const Rect& a, Color color, float angle, Vec2 pivot)
{
    // Unrotated rects keep the whole-texture shortcut in fill, which polygon does not have.
    if (angle == 0) return fill(a, color);
    polygon({rotate({a.x, a.y}, pivot, angle), rotate({a.x + a.w, a.y}, pivot, angle),
             rotate({a.x + a.w, a.y + a.h}, pivot, angle), rotate({a.x, a.y + a.h}, pivot, angle)},
            color);
}

void SdlPainter::outline(const Rect& a, float t, Color color)
{
    fill({a.x, a.y, a.w, t}, color);
    fill({a.x, a.y + a.h - t, a.w, t}, color);
    // The sides leave out the strips already drawn at top and bottom, else a translucent colour
    // would be blended twice in the corners. At height 50 and thickness 2 they are 46 high.
    fill({a.x, a.y + t, t, a.h - 2 * t}, color);
    fill({a.x + a.w - t, a.y + t, t, a.h - 2 * t}, color);
}

void SdlPainter::polygon(const std::vector<Vec2>& corners, Color color)
{
    if (corners.size() < 3 || color.a <= 0) return;
    SDL_Color c = toSdl(color);
    SDL_SetRenderDrawBlendMode(m_target, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve((corners.size() - 2) * 3);
    auto vertex = [&](Vec2 p) { vertices.push_back({{p.x, p.y}, c, {0, 0}}); };
    // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3, six vertices in
    // all. The shape must be convex, or triangles would reach outside it.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        vertex(corners[0]);
        vertex(corners[i]);
        vertex(corners[i + 1]);
    }
    SDL_RenderGeometry(m_target, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void SdlPainter::line(Vec2 from, Vec2 to, float width, Color color)
{
    float dx = to.x - from.x, dy = to.y - from.y;
    float length = std::hypot(dx, dy);
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0) return;
    // The unit vector across the line, times half the width. From (0, 0) to (10, 0) with width 4
    // it is (0, 2), so the corners lie at y 2 and -2.
    float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    polygon({{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}},
            color);
}

void SdlPainter::disc(Vec2 centre, float radius, Color color)
{
    constexpr int kSides = 24;
    std::vector<Vec2> corners;
    for (int i = 0; i < kSides; ++i) {
        // Corners lie on the circle 15 degrees apart, so the straight sides run slightly inside
        // the radius.
        float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        corners.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    polygon(corners, color);
}

void SdlPainter::copy(SDL_Texture* texture, const SDL_Rect* source, const Rect& area, Color tint, float angle,
                      Vec2 pivot)
{
    if (!texture || tint.a <= 0 || area.w <= 0 || area.h <= 0) return;
    SDL_Color c = toSdl(tint);
    // Tint and blend mode stay on the texture after the call, so they are set for each copy;
    // otherwise the last user's values would show.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FRect dst = toSdl(area);
    if (angle == 0) {
        SDL_RenderCopyF(m_target, texture, source, &dst);
        return;
    }
    // SDL wants the centre relative to the target's upper-left corner: pivot (120, 60) with the
    // area at (100, 50) becomes (20, 10).
    SDL_FPoint centre{pivot.x - area.x, pivot.y - area.y};
    SDL_RenderCopyExF(m_target, texture, source, &dst, angle, &centre, SDL_FLIP_NONE);
}

void SdlPainter::blit(SDL_Texture* texture, int x, int y, int w, int h, Color tint, bool opaque)
{
    if (!texture || tint.a <= 0 || w <= 0 || h <= 0) return;
    SDL_Color c = toSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // An opaque picture drawn with a fading tint still has to blend, so both conditions must hold.
    SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(m_target, texture, nullptr, &dst);
}

Rect SdlPainter::textRect(const SdlTextTexture& t, const Rect& box, TextAlign align)
{
    int index = static_cast<int>(align);
    // Relies on the alignment values running row by row, left to right. Value 5 is column 2, row
    // 1: a 40x20 text in a 100x30 box is shifted by 60 and 5, to the right edge and the middle. A
    // text wider than its box gets a negative shift, so centred text sticks out equally on both
    // sides.
    int column = index % 3, row = index / 3;
    float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    float x = box.x + (box.w - w) * static_cast<float>(column) / 2;
    float y = box.y + (box.h - h) * static_cast<float>(row) / 2;
    return {std::round(x), std::round(y), w, h};
}

void SdlPainter::text(const SdlTextTexture& t, const Rect& box, TextAlign align, float alpha, float angle, Vec2 pivot)
{
    if (!t.texture) return;
    // White leaves the text's own colour unchanged, so only alpha has an effect.
    copy(t.texture, nullptr, textRect(t, box, align), Color{1, 1, 1, alpha}, angle, pivot);
}

}  // namespace kv
