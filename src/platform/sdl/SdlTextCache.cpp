#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/Resources.h"
#include "platform/TextBound.h"

namespace kv {

namespace {

// What an entry costs besides its pixels: the key's text and the bookkeeping.
constexpr std::size_t kEntryOverhead = 128;

std::size_t bytesOf(const SdlTextKey& key, const SdlTextTexture& texture)
{
    return static_cast<std::size_t>(texture.w) * static_cast<std::size_t>(texture.h) * 4 + key.text.size() +
           kEntryOverhead;
}

void combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::uint32_t SdlTextKey::rgbOf(Color c)
{
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

std::size_t SdlTextCache::KeyHash::operator()(const SdlTextKey& key) const
{
    std::size_t seed = std::hash<std::string>{}(key.text);
    combine(seed, std::hash<std::string>{}(key.font));
    combine(seed, static_cast<std::size_t>(key.pixelSize));
    combine(seed, static_cast<std::size_t>(key.wrapWidth));
    combine(seed, static_cast<std::size_t>(key.wrapAlign * 2 + key.bold));
    combine(seed, key.rgb);
    return seed;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const Resources& resources, std::size_t budgetBytes)
    : m_renderer(renderer), m_resources(resources), m_textures(budgetBytes)
{
    // SDL_ttf counts its initialisations, so every cache can hold its own.
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) spdlog::error("SDL_ttf could not start, texts are not drawn: {}", TTF_GetError());
}

SdlTextCache::~SdlTextCache()
{
    for (auto& [label, owned] : m_owned) release(owned);
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
    if (m_ttfReady) TTF_Quit();
}

void SdlTextCache::setOutputSize(int width, int height)
{
    m_outputWidth = width;
    m_outputHeight = height;
}

SdlTextTexture SdlTextCache::get(const SdlTextKey& key, int boxHeight, const void* label)
{
    if (key.text.empty() || key.pixelSize <= 0 || !m_ttfReady) return {};
    if (!label) return find(bounded(key, boxHeight));
    Owned& owned = m_owned[label];
    owned.lastDrawn = m_frame;
    if (owned.key == key) return owned.changing ? owned.texture : find(bounded(key, boxHeight));
    // The first text a label shows is shared with every label that shows it; once the label's text
    // changes, it is drawn from the label's own texture, made again at every change.
    bool first = owned.key.text.empty();
    owned.key = key;
    if (first) return find(bounded(key, boxHeight));
    release(owned);
    owned.changing = true;
    SdlTextKey shown = bounded(key, boxHeight);
    owned.texture = render(shown);
    owned.bytes = bytesOf(shown, owned.texture);
    m_ownedBytes += owned.bytes;
    return owned.texture;
}

void SdlTextCache::endFrame()
{
    m_textures.trim();
    ++m_frame;
    // Labels gone (or long out of sight) give their textures back, a sweep now and then.
    if (m_frame % kOwnedFrames != 0) return;
    for (auto it = m_owned.begin(); it != m_owned.end();) {
        if (m_frame - it->second.lastDrawn <= kOwnedFrames) {
            ++it;
            continue;
        }
        release(it->second);
        it = m_owned.erase(it);
    }
}

void SdlTextCache::release(Owned& owned)
{
    if (owned.texture.texture) destroyCachedTexture(owned.texture.texture);
    owned.texture = {};
    m_ownedBytes -= owned.bytes;
    owned.bytes = 0;
}

SdlTextKey SdlTextCache::bounded(const SdlTextKey& key, int boxHeight) const
{
    // A line that does not wrap may run past its box, but what lies beyond the output is not seen;
    // nor is more than the output's height of a text, however tall its box has grown.
    bool wrapped = key.wrapWidth > 0;
    int height = m_outputHeight > 0 ? m_outputHeight : boxHeight;
    auto limits = TextBound::limits(key.pixelSize, wrapped ? key.wrapWidth : m_outputWidth, height);
    auto cut = TextBound::cut(key.text, limits, wrapped);
    if (!cut) return key;
    SdlTextKey shorter = key;
    shorter.text = std::move(*cut);
    return shorter;
}

SdlTextTexture SdlTextCache::find(const SdlTextKey& key)
{
    if (const SdlTextTexture* found = m_textures.find(key)) return *found;
    // A text that fails to render (logged) is remembered too, so it is not tried every frame.
    SdlTextTexture made = render(key);
    return m_textures.insert(key, made, bytesOf(key, made));
}

SdlTextTexture SdlTextCache::render(const SdlTextKey& key)
{
    TTF_Font* f = fontFor(key);
    if (!f) return {};
    const SDL_Color colour{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                           static_cast<Uint8>(key.rgb), 255};
    SDL_Surface* surface = nullptr;
    // Line breaks in the text need the wrapping renderer even when the label does not wrap; a
    // width of 0 then breaks at them only.
    if (key.wrapWidth > 0 || key.text.find('\n') != std::string::npos) {
        static const int kAligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
        TTF_SetFontWrappedAlign(f, kAligns[std::clamp(key.wrapAlign, 0, 2)]);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), colour,
                                                 static_cast<Uint32>(std::max(key.wrapWidth, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(f, key.text.c_str(), colour);
    }
    if (!surface) {
        spdlog::warn("text of {} bytes could not be rendered: {}", key.text.size(), TTF_GetError());
        return {};
    }
    SdlTextTexture texture{SDL_CreateTextureFromSurface(m_renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture.texture) ++m_created;
    return texture;
}

TTF_Font* SdlTextCache::font(const std::string& path, int size, bool bold)
{
    return openFont(m_resources.font(path), size, bold);
}

TTF_Font* SdlTextCache::openFont(const std::string& file, int size, bool bold)
{
    auto slot = std::make_pair(file, size * 2 + (bold ? 1 : 0));
    if (auto found = m_fonts.find(slot); found != m_fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (!font && m_badFonts.insert(file).second)
        spdlog::warn("font '{}' cannot be opened, its texts are not drawn: {}", file, TTF_GetError());
    m_fonts.emplace(slot, font);
    return font;
}

TTF_Font* SdlTextCache::fontFor(const SdlTextKey& key)
{
    TTF_Font* own = font(key.font, key.pixelSize, key.bold);
    if (!own) return nullptr;
    TTF_Font* symbols = nullptr;
    // Plain ASCII has every glyph in the game's fonts; only other characters are looked up.
    for (std::size_t at = 0; at < key.text.size();) {
        auto lead = static_cast<unsigned char>(key.text[at]);
        int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length == 1 || at + length > key.text.size()) {
            at += 1;
            continue;
        }
        Uint32 code = lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(key.text[at + k]) & 0x3F);
        at += length;
        if (TTF_GlyphIsProvided32(own, code)) continue;
        if (!symbols) {
            if (!std::filesystem::exists(kSymbolFont)) return own;
            symbols = openFont(kSymbolFont, key.pixelSize, key.bold);
            if (!symbols) return own;
        }
        if (TTF_GlyphIsProvided32(symbols, code)) return symbols;
    }
    return own;
}

bool SdlTextCache::drawnWithSymbols(const SdlTextKey& key)
{
    if (!m_ttfReady) return false;
    TTF_Font* chosen = fontFor(key);
    return chosen && chosen != font(key.font, key.pixelSize, key.bold);
}

}  // namespace kv
