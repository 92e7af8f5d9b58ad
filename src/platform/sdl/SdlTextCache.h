#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/Geometry.h"
#include "platform/sdl/SdlTextureLru.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace kv {

class Resources;

// What a text texture depends on. The colour is rendered into it, because the software renderer
// copies an untinted texture several times faster than a tinted one; the alpha is not, so a fade
// costs no new textures.
struct SdlTextKey {
    std::string text;
    std::string font;  // resource path
    int pixelSize = 0;
    int wrapWidth = 0;  // 0: no wrapping (line breaks in the text still break)
    int wrapAlign = 0;  // alignment of the lines of a text of several: 0 left, 1 centre, 2 right
    bool bold = false;
    std::uint32_t rgb = 0xFFFFFF;
    friend bool operator==(const SdlTextKey&, const SdlTextKey&) = default;

    static std::uint32_t rgbOf(Color color);
};

struct SdlTextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

// Fonts per (file, size, bold) and rendered texts per SdlTextKey, so that a label that did not
// change is drawn from the texture made for it before. Textures are dropped least recently drawn
// first once they take more than the memory budget, so scrolling back through a list finds the
// labels of the last screens still made. A label whose text changes (a countdown, a figure that
// moves) has one texture of its own, made anew at each change, instead of one more cached texture
// for every text it ever showed. A text longer than its box could show is cut first (TextBound).
class SdlTextCache {
public:
    // A few screens of labels at 1080 x 1920.
    static constexpr std::size_t kDefaultBudget = 16u << 20;
    // A label's own texture goes when the label has not been drawn for this many frames.
    static constexpr std::uint64_t kOwnedFrames = 600;

    SdlTextCache(SDL_Renderer* renderer, const Resources& resources, std::size_t budgetBytes = kDefaultBudget);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The output's size in pixels: a text never needs more lines than fit it.
    void setOutputSize(int width, int height);
    // Empty texture for an empty text or a font that cannot be opened (logged once). No more of a
    // text is drawn than the output's height shows, however tall its box; `boxHeight` (pixels)
    // bounds it while the output's size is not known. `label` (the node that draws the text, if
    // any) keys the texture of a label whose text changes.
    SdlTextTexture get(const SdlTextKey& key, int boxHeight = 0, const void* label = nullptr);
    // Called after each drawn frame.
    void endFrame();

    // Whether the text is drawn in the symbol font: its own font lacks a glyph that one has (an
    // emoji in a chat line). The whole text then takes the symbol font, which has Latin and
    // Cyrillic letters too, so a line never mixes boxes with letters.
    bool drawnWithSymbols(const SdlTextKey& key);

    // The symbol and emoji font of the fonts-symbola package.
    static constexpr const char* kSymbolFont = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";

    std::uint64_t texturesCreated() const { return m_created; }
    std::size_t cachedTextures() const { return m_textures.size() + m_owned.size(); }
    std::size_t cachedBytes() const { return m_textures.bytes() + m_ownedBytes; }

private:
    struct KeyHash {
        std::size_t operator()(const SdlTextKey& key) const;
    };

    // What a label last showed; its own texture once its text has changed.
    struct Owned {
        SdlTextKey key;
        SdlTextTexture texture;
        std::size_t bytes = 0;
        std::uint64_t lastDrawn = 0;
        bool changing = false;
    };

    TTF_Font* font(const std::string& path, int size, bool bold);
    TTF_Font* openFont(const std::string& file, int size, bool bold);
    // The font the key's text is drawn in: its own, or the symbol font for glyphs its own lacks.
    TTF_Font* fontFor(const SdlTextKey& key);
    // The key cut to what the output (or the box) can show.
    SdlTextKey bounded(const SdlTextKey& key, int boxHeight) const;
    SdlTextTexture find(const SdlTextKey& key);
    SdlTextTexture render(const SdlTextKey& key);
    void release(Owned& owned);

    SDL_Renderer* m_renderer;
    const Resources& m_resources;
    bool m_ttfReady = false;
    int m_outputWidth = static_cast<int>(kCanvasWidth);
    int m_outputHeight = static_cast<int>(kCanvasHeight);
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;  // (file, size * 2 + bold)
    std::set<std::string> m_badFonts;
    SdlTextureLru<SdlTextKey, SdlTextTexture, KeyHash> m_textures;
    std::unordered_map<const void*, Owned> m_owned;
    std::size_t m_ownedBytes = 0;
    std::uint64_t m_frame = 0;
    std::uint64_t m_created = 0;
};

}  // namespace kv
