/*
 * Prepares sprites at the size, layout and angle they are drawn at, so that drawing one again is a
 * plain texture copy. A request missing from the cache is composed piece by piece from the
 * sprite's surface, turned if the key has an angle, and uploaded as a texture for the target
 * renderer. The key holds fixed-point integers, which the helpers here turn back into pixels and
 * degrees. Failed results are cached like good ones.
 */
#include "platform/sdl/SdlSpriteCopies.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/sdl/SdlImageCache.h"

namespace kv {

namespace {

// Beyond this many tiles a tiled image is stretched instead: a tiny sprite on a big rect would
// cost thousands of copies.
constexpr int kMaxTiles = 4096;
// Added to the pixel bytes of an entry, so even a failed copy without pixels weighs something in
// the cache.
constexpr std::size_t kEntryOverhead = 128;

// One rect of the sprite and the rect of the copy it fills; differing sizes mean stretching.
struct Piece {
    SDL_Rect from;
    SDL_Rect to;
};

int rounded(float v) { return static_cast<int>(std::lround(v)); }

// Rounds edges rather than sizes, so neighbours sharing an edge leave no gap: tiles 10.4 wide get
// edges 0, 10, 21, 31 and widths 10, 11, 10.
SDL_Rect edges(float x0, float y0, float x1, float y1)
{
    int left = rounded(x0), top = rounded(y0);
    return {left, top, rounded(x1) - left, rounded(y1) - top};
}

// The first four params are the left, top, right and bottom borders in the sprite, the last four
// the same borders as drawn. With a 32 wide sprite, borders of 8 drawn at 16 and a copy 100 wide,
// the columns split at 0, 8, 24, 32 and 0, 16, 84, 100: corners keep their border size and the
// middle stretches from 16 to 68.
void slicedPieces(const SdlCopyKey& key, int sw, int sh, std::vector<Piece>& out)
{
    const auto& p = key.params;
    const int srcX[] = {0, p[0], sw - p[2], sw};
    const int srcY[] = {0, p[1], sh - p[3], sh};
    const int dstX[] = {0, p[4], key.w - p[6], key.w};
    const int dstY[] = {0, p[5], key.h - p[7], key.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out.push_back({{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]},
                           {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]}});
}

// Tiles start at the lower-left corner; the top row and the right column show cut tiles.
void tiledPieces(const SdlCopyKey& key, int sw, int sh, std::vector<Piece>& out)
{
    // Tile sizes come in 64ths of a pixel: 3072 is a tile of 48.
    float tileW = static_cast<float>(key.params[0]) / 64, tileH = static_cast<float>(key.params[1]) / 64;
    float w = static_cast<float>(key.w), h = static_cast<float>(key.h);
    // The size tests come first, so the divisions never see a zero tile. Tiles of 8 x 8 on 1024 x
    // 1024 would need 16384 copies, so they become one stretched piece.
    if (tileW < 1 || tileH < 1 || std::ceil(w / tileW) * std::ceil(h / tileH) > kMaxTiles) {
        out.push_back({{0, 0, sw, sh}, {0, 0, key.w, key.h}});
        return;
    }
    // Half a pixel or less left over ends the loop instead of adding a sliver. A height of 100
    // with tiles of 48 gives rows 52 to 100, 4 to 52 and 0 to 4, the last showing only the bottom
    // twelfth of the sprite.
    for (float bottom = h; bottom > 0.5f; bottom -= tileH) {
        float top = std::max(0.0f, bottom - tileH);
        float shownH = (bottom - top) / tileH * static_cast<float>(sh);
        for (float left = 0; left < w - 0.5f; left += tileW) {
            float right = std::min(w, left + tileW);
            float shownW = (right - left) / tileW * static_cast<float>(sw);
            out.push_back({edges(0, static_cast<float>(sh) - shownH, shownW, static_cast<float>(sh)),
                           edges(left, top, right, bottom)});
        }
    }
}

// The bounding box of a w x h rect turned by `degrees` (clockwise, y down) about (px, py).
SDL_Rect turnedBounds(int w, int h, float px, float py, float degrees)
{
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float c = std::cos(radians), s = std::sin(radians);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (auto [x, y] : {std::pair{0.0f, 0.0f},
                        {static_cast<float>(w), 0.0f},
                        {static_cast<float>(w), static_cast<float>(h)},
                        {0.0f, static_cast<float>(h)}}) {
        float dx = x - px, dy = y - py;
        // With y down this turns clockwise: at 90 degrees a point right of the pivot lands below
        // it.
        float tx = px + dx * c - dy * s, ty = py + dx * s + dy * c;
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
    return {x0, y0, static_cast<int>(std::ceil(maxX)) + 1 - x0, static_cast<int>(std::ceil(maxY)) + 1 - y0};
}

}  // namespace

std::size_t SdlSpriteCopies::KeyHash::operator()(const SdlCopyKey& key) const
{
    std::size_t seed = std::hash<std::uint64_t>{}(key.source);
    auto mix = [&seed](long long v) {
        seed ^= std::hash<long long>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(key.w);
    mix(key.h);
    // Doubling the layout leaves the lowest bit free for the nearest flag.
    mix(static_cast<int>(key.layout) * 2 + key.nearest);
    for (int p : key.params) mix(p);
    mix(key.angle);
    mix(key.pivotX);
    mix(key.pivotY);
    return seed;
}

SdlCopy SdlSpriteCopies::get(const SdlSprite& sprite, const SdlCopyKey& key)
{
    if (const SdlCopy* found = m_copies.find(key)) return *found;
    SdlCopy copy;
    SDL_Surface* surface = sprite.surface && key.w > 0 && key.h > 0 ? compose(sprite, key) : nullptr;
    // The upright surface is consumed here even on failure, so only the returned one is still to
    // be freed.
    if (surface && key.angle != 0) surface = turn(surface, key, copy.dx, copy.dy);
    if (surface) {
        copy.texture = SDL_CreateTextureFromSurface(m_target, surface);
        copy.w = surface->w;
        copy.h = surface->h;
        SDL_FreeSurface(surface);
    }
    if (copy.texture) {
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        // The corners around a turned sprite are transparent, however opaque the sprite is.
        copy.opaque = sprite.opaque && key.angle == 0;
        ++m_made;
    } else if (!m_warned) {
        m_warned = true;
        spdlog::warn("a sprite could not be prepared at {}x{}, it is not drawn: {}", key.w, key.h, SDL_GetError());
    }
    // Four bytes a pixel: a 100 x 50 copy counts as 20000 + 128.
    std::size_t bytes = static_cast<std::size_t>(copy.w) * static_cast<std::size_t>(copy.h) * 4 + kEntryOverhead;
    return m_copies.insert(key, copy, bytes);
}

SDL_Surface* SdlSpriteCopies::compose(const SdlSprite& sprite, const SdlCopyKey& key) const
{
    std::vector<Piece> pieces;
    if (key.layout == SdlCopyKey::Layout::Sliced)
        slicedPieces(key, sprite.w, sprite.h, pieces);
    else if (key.layout == SdlCopyKey::Layout::Tiled)
        tiledPieces(key, sprite.w, sprite.h, pieces);
    else
        pieces.push_back({{0, 0, sprite.w, sprite.h}, {0, 0, key.w, key.h}});

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Replaces pixels instead of blending, so the sprite's alpha reaches the copy unchanged. The
    // mode stays set on the sprite's own surface afterwards.
    SDL_SetSurfaceBlendMode(sprite.surface, SDL_BLENDMODE_NONE);
    for (Piece& piece : pieces) {
        // Borders that are absent, or that meet and leave no middle, give pieces of zero or
        // negative size.
        if (piece.from.w <= 0 || piece.from.h <= 0 || piece.to.w <= 0 || piece.to.h <= 0) continue;
        // Pieces at their own size are copied exactly, without filtering. The stretching calls
        // need the sprite's surface in the same pixel format as the copy.
        if (piece.from.w == piece.to.w && piece.from.h == piece.to.h)
            SDL_BlitSurface(sprite.surface, &piece.from, out, &piece.to);
        else if (key.nearest)
            SDL_SoftStretch(sprite.surface, &piece.from, out, &piece.to);
        else
            SDL_SoftStretchLinear(sprite.surface, &piece.from, out, &piece.to);
    }
    return out;
}

// Takes `upright`; returns it turned on a transparent surface of the turned bounds, whose corner
// lies (dx, dy) from the upright one's.
SDL_Surface* SdlSpriteCopies::turn(SDL_Surface* upright, const SdlCopyKey& key, int& dx, int& dy) const
{
    // The angle is in hundredths of a degree and the pivot in 16ths of a pixel from the upright
    // copy's corner: 4500 is 45 degrees, 800 is 50 pixels.
    float degrees = static_cast<float>(key.angle) / 100;
    float px = static_cast<float>(key.pivotX) / 16, py = static_cast<float>(key.pivotY) / 16;
    SDL_Rect bounds = turnedBounds(upright->w, upright->h, px, py, degrees);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* painter = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
    SDL_Texture* texture = painter ? SDL_CreateTextureFromSurface(painter, upright) : nullptr;
    if (texture) {
        // Unblended onto the transparent surface: the turned pixels as they are, alpha and all.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // Shifted so that the corner of the turned bounds falls on (0, 0) of the new surface. The
        // centre below is relative to this rect, so it needs no shift.
        SDL_FRect to{static_cast<float>(-bounds.x), static_cast<float>(-bounds.y), static_cast<float>(upright->w),
                     static_cast<float>(upright->h)};
        SDL_FPoint centre{px, py};
        SDL_RenderCopyExF(painter, texture, nullptr, &to, degrees, &centre, SDL_FLIP_NONE);
        // Drawing may be queued, so it must reach the surface before the texture and renderer go.
        SDL_RenderFlush(painter);
        SDL_DestroyTexture(texture);
    }
    if (painter) SDL_DestroyRenderer(painter);
    SDL_FreeSurface(upright);
    // Without a texture nothing was drawn; null tells the caller so, rather than handing over a
    // blank surface.
    if (!texture && out) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    dx = bounds.x;
    dy = bounds.y;
    return out;
}

}  // namespace kv
