#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace kv {

class Resources;
struct Texture;

// A texture ready to draw and its size in pixels.
struct SdlSprite {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    bool placeholder = false;
};

// The textures of images: sprites by resource path (kept for the program's life: the assets are
// few), downloaded pictures by Texture object (decoded once, dropped when the object is gone or
// has not been drawn for a while). Whatever cannot be loaded comes back as the placeholder, a
// magenta and dark checker, and is logged once.
class SdlImageCache {
public:
    static constexpr std::uint32_t kPlaceholderLight = 0xFFFF00FF;  // ARGB
    static constexpr std::uint32_t kPlaceholderDark = 0xFF300030;

    SdlImageCache(SDL_Renderer* renderer, const Resources& resources);
    ~SdlImageCache();
    SdlImageCache(const SdlImageCache&) = delete;
    SdlImageCache& operator=(const SdlImageCache&) = delete;

    SdlSprite sprite(const std::string& path);
    SdlSprite texture(const std::shared_ptr<const Texture>& texture);
    SdlSprite placeholder();

    // Called after each drawn frame: forgets downloaded pictures that are gone or unused.
    void endFrame();

    std::size_t downloadedCount() const { return m_downloaded.size(); }
    std::uint64_t decodedCount() const { return m_decoded; }

private:
    struct Downloaded {
        std::weak_ptr<const Texture> owner;
        SdlSprite sprite;
        std::uint64_t lastUsed = 0;
    };

    SdlSprite load(const std::string& file);
    SdlSprite decode(const Texture& texture);

    SDL_Renderer* m_renderer;
    const Resources& m_resources;
    std::unordered_map<std::string, SdlSprite> m_sprites;
    std::unordered_map<const Texture*, Downloaded> m_downloaded;
    SdlSprite m_placeholder;
    std::uint64_t m_frame = 0;
    std::uint64_t m_decoded = 0;
};

}  // namespace kv
