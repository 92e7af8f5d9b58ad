#include "platform/sdl/SdlImageCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "platform/Image.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Downloaded pictures not drawn for this many frames are decoded again when they come back.
constexpr std::uint64_t kKeepFrames = 120;

SdlSprite fromSurface(SDL_Renderer* renderer, SDL_Surface* surface)
{
    SdlSprite sprite;
    if (!surface) return sprite;
    sprite.texture = SDL_CreateTextureFromSurface(renderer, surface);
    sprite.w = surface->w;
    sprite.h = surface->h;
    SDL_FreeSurface(surface);
    if (sprite.texture) SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
    return sprite;
}

// Each path is looked up once (the result, placeholder or not, is kept), so this logs once per path.
void warn(const std::string& path, const std::string& why)
{
    spdlog::warn("image '{}' cannot be shown, drawing a placeholder: {}", path, why);
}

}  // namespace

SdlImageCache::SdlImageCache(SDL_Renderer* renderer, const Resources& resources)
    : m_renderer(renderer), m_resources(resources)
{
}

SdlImageCache::~SdlImageCache()
{
    for (auto& [path, sprite] : m_sprites)
        if (!sprite.placeholder && sprite.texture) SDL_DestroyTexture(sprite.texture);
    for (auto& [key, entry] : m_downloaded)
        if (!entry.sprite.placeholder && entry.sprite.texture) SDL_DestroyTexture(entry.sprite.texture);
    if (m_placeholder.texture) SDL_DestroyTexture(m_placeholder.texture);
}

SdlSprite SdlImageCache::sprite(const std::string& path)
{
    if (auto found = m_sprites.find(path); found != m_sprites.end()) return found->second;
    SdlSprite sprite;
    if (auto file = m_resources.image(path)) {
        sprite = load(*file);
        if (!sprite.texture) warn(path, IMG_GetError());
    } else {
        warn(path, "no such image (or a refused path)");
    }
    if (!sprite.texture) sprite = placeholder();
    m_sprites.emplace(path, sprite);
    return sprite;
}

SdlSprite SdlImageCache::texture(const std::shared_ptr<const Texture>& texture)
{
    auto found = m_downloaded.find(texture.get());
    // The same address may belong to a new object once the old one is gone.
    if (found != m_downloaded.end() && found->second.owner.lock() != texture) {
        if (!found->second.sprite.placeholder) SDL_DestroyTexture(found->second.sprite.texture);
        m_downloaded.erase(found);
        found = m_downloaded.end();
    }
    if (found == m_downloaded.end()) {
        Downloaded entry{texture, decode(*texture), 0};
        found = m_downloaded.emplace(texture.get(), entry).first;
    }
    found->second.lastUsed = m_frame;
    return found->second.sprite;
}

SdlSprite SdlImageCache::decode(const Texture& texture)
{
    ++m_decoded;
    if (texture.empty()) return placeholder();
    SDL_RWops* bytes = SDL_RWFromConstMem(texture.encoded.data(), static_cast<int>(texture.encoded.size()));
    SdlSprite sprite = fromSurface(m_renderer, IMG_Load_RW(bytes, 1));
    if (sprite.texture) return sprite;
    spdlog::warn("a downloaded picture ({} bytes) could not be decoded: {}", texture.encoded.size(), IMG_GetError());
    return placeholder();
}

SdlSprite SdlImageCache::load(const std::string& file) { return fromSurface(m_renderer, IMG_Load(file.c_str())); }

SdlSprite SdlImageCache::placeholder()
{
    if (m_placeholder.texture) return m_placeholder;
    constexpr int kCells = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCells, kCells, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return m_placeholder;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x)
            pixels[y * surface->pitch / 4 + x] = (x + y) % 2 ? kPlaceholderDark : kPlaceholderLight;
    m_placeholder.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    m_placeholder.w = kCells;
    m_placeholder.h = kCells;
    m_placeholder.placeholder = true;
    SDL_FreeSurface(surface);
    if (m_placeholder.texture) SDL_SetTextureScaleMode(m_placeholder.texture, SDL_ScaleModeNearest);
    return m_placeholder;
}

void SdlImageCache::endFrame()
{
    for (auto it = m_downloaded.begin(); it != m_downloaded.end();) {
        bool unused = it->second.owner.expired() || m_frame - it->second.lastUsed > kKeepFrames;
        if (unused) {
            if (!it->second.sprite.placeholder) SDL_DestroyTexture(it->second.sprite.texture);
            it = m_downloaded.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

}  // namespace kv
