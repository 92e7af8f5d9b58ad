#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/SdlImageDecoder.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace kv {

class Resources;
struct Texture;

// A texture ready to draw and its size in pixels. `surface` holds the same pixels (ARGB8888) for
// making scaled copies; `id` names these pixels for the program's life (never reused); `opaque`
// says every pixel has full alpha, so it may be copied without blending.
struct SdlSprite {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int w = 0;
    int h = 0;
    std::uint64_t id = 0;
    bool placeholder = false;
    bool opaque = false;
};

// The textures of images: sprites by resource path (kept for the program's life: the assets are
// few), downloaded pictures by Texture object (decoded once, dropped when the object is gone).
// Whatever cannot be loaded comes back as the placeholder, a magenta and dark checker, and is
// logged once. The cache owns every texture and surface it hands out.
class SdlImageCache {
public:
    static constexpr std::uint32_t kPlaceholderLight = 0xFFFF00FF;  // ARGB
    static constexpr std::uint32_t kPlaceholderDark = 0xFF300030;

    SdlImageCache(SDL_Renderer* renderer, const Resources& resources);
    ~SdlImageCache();
    SdlImageCache(const SdlImageCache&) = delete;
    SdlImageCache& operator=(const SdlImageCache&) = delete;

    SdlSprite sprite(const std::string& path);
    // Loads those of `paths` not loaded yet, decoding them side by side: a frame that shows many
    // new images at once (the first one) waits for the slowest, not for all of them in turn.
    void preload(const std::vector<std::string>& paths);
    // Images decoded ahead are taken from `decoder` (which must outlive this) instead of decoded
    // again; null: none.
    void takeDecodedFrom(SdlImageDecoder* decoder) { m_ahead = decoder; }
    SdlSprite texture(const std::shared_ptr<const Texture>& texture);
    SdlSprite placeholder();

    // Called after each drawn frame: forgets downloaded pictures whose object is gone.
    void endFrame();

    std::size_t spriteCount() const { return m_sprites.size(); }
    std::size_t downloadedCount() const { return m_downloaded.size(); }
    std::uint64_t decodedCount() const { return m_decoded; }

private:
    struct Downloaded {
        std::weak_ptr<const Texture> owner;
        SdlSprite sprite;
    };

    using Decoded = SdlImageDecoder::Decoded;
    // The decoded image of `path`: from the decoder ahead when it has it, else from its file.
    Decoded decodeFile(const std::string& path);
    SdlSprite fromSurface(SDL_Surface* surface);
    SdlSprite upload(Decoded decoded);
    SdlSprite keep(const std::string& path, Decoded decoded);
    SdlSprite decode(const Texture& texture);
    static void release(SdlSprite& sprite);

    SDL_Renderer* m_renderer;
    const Resources& m_resources;
    std::unordered_map<std::string, SdlSprite> m_sprites;
    std::unordered_map<const Texture*, Downloaded> m_downloaded;
    SdlSprite m_placeholder;
    SdlImageDecoder* m_ahead = nullptr;
    std::uint64_t m_decoded = 0;
};

}  // namespace kv
