#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/SdlTextureLru.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace kv {

struct SdlSprite;

// How a sprite becomes the picture of a rect of whole pixels: what an SdlSpriteCopies entry is made
// from. Everything that changes a pixel of the copy is in it, so a rect of a new size, new borders
// or a new angle gets a new copy, and the old one is dropped when unused.
struct SdlCopyKey {
    enum class Layout : std::uint8_t { Stretched, Sliced, Tiled };

    std::uint64_t source = 0;  // SdlSprite::id
    int w = 0;
    int h = 0;
    Layout layout = Layout::Stretched;
    bool nearest = false;  // stretched without smoothing (the placeholder's checker)
    // Sliced: source borders left, top, right, bottom, then drawn borders in the same order, in
    // pixels. Tiled: the drawn tile width and height in 1/64 pixel.
    std::array<int, 8> params{};
    // Turned clockwise by this many hundredths of a degree about (pivotX, pivotY), in 1/16 pixel
    // from the rect's upper-left corner. 0: not turned.
    int angle = 0;
    int pivotX = 0;
    int pivotY = 0;
    friend bool operator==(const SdlCopyKey&, const SdlCopyKey&) = default;
};

struct SdlCopy {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    // Where the copy's upper-left corner lies from the rect's: a turned copy is bigger.
    int dx = 0;
    int dy = 0;
    bool opaque = false;
};

// Sprites as they are drawn: stretched, nine-sliced or tiled to the whole-pixel size of their rect,
// and on the software renderer turned as well, made once and then copied pixel for pixel. A scaled
// copy costs the software renderer a bilinear stretch (and two temporary surfaces) every time; a
// copy of the same size costs a blit, and is clipped exactly, so a part of it drawn again matches
// the whole drawn at once. Copies are dropped least recently used first beyond a memory budget.
class SdlSpriteCopies {
public:
    static constexpr std::size_t kDefaultBudget = 64u << 20;

    explicit SdlSpriteCopies(SDL_Renderer* target, std::size_t budgetBytes = kDefaultBudget)
        : m_target(target), m_copies(budgetBytes)
    {
    }

    // The copy `key` describes, made from `sprite` (whose id is key.source) if it is not kept yet;
    // an empty copy (logged once) when it cannot be made.
    SdlCopy get(const SdlSprite& sprite, const SdlCopyKey& key);
    // Called after each drawn frame.
    void endFrame() { m_copies.trim(); }

    std::size_t size() const { return m_copies.size(); }
    std::size_t bytes() const { return m_copies.bytes(); }
    std::uint64_t made() const { return m_made; }

private:
    struct KeyHash {
        std::size_t operator()(const SdlCopyKey& key) const;
    };

    SDL_Surface* compose(const SdlSprite& sprite, const SdlCopyKey& key) const;
    SDL_Surface* turn(SDL_Surface* upright, const SdlCopyKey& key, int& dx, int& dy) const;

    SDL_Renderer* m_target;
    SdlTextureLru<SdlCopyKey, SdlCopy, KeyHash> m_copies;
    std::uint64_t m_made = 0;
    bool m_warned = false;
};

}  // namespace kv
