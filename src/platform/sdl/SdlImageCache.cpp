#include "platform/sdl/SdlImageCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <atomic>

#include "platform/Image.h"
#include "platform/Resources.h"

namespace kv {

namespace {

std::uint64_t nextSpriteId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool everyPixelOpaque(const SDL_Surface* surface)
{
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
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
        if (!sprite.placeholder) release(sprite);
    for (auto& [key, entry] : m_downloaded)
        if (!entry.sprite.placeholder) release(entry.sprite);
    release(m_placeholder);
}

void SdlImageCache::release(SdlSprite& sprite)
{
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    if (sprite.surface) SDL_FreeSurface(sprite.surface);
    sprite = {};
}

// Takes `surface` (any format): kept as ARGB8888 beside its texture.
SdlSprite SdlImageCache::fromSurface(SDL_Surface* surface)
{
    SdlSprite sprite;
    if (!surface) return sprite;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return sprite;
    sprite.texture = SDL_CreateTextureFromSurface(m_renderer, argb);
    if (!sprite.texture) {
        SDL_FreeSurface(argb);
        return sprite;
    }
    SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    sprite.surface = argb;
    sprite.w = argb->w;
    sprite.h = argb->h;
    sprite.id = nextSpriteId();
    sprite.opaque = everyPixelOpaque(argb);
    return sprite;
}

SdlSprite SdlImageCache::sprite(const std::string& path)
{
    if (auto found = m_sprites.find(path); found != m_sprites.end()) return found->second;
    SdlSprite sprite;
    if (auto file = m_resources.image(path)) {
        sprite = fromSurface(IMG_Load(file->c_str()));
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
        if (!found->second.sprite.placeholder) release(found->second.sprite);
        m_downloaded.erase(found);
        found = m_downloaded.end();
    }
    if (found == m_downloaded.end())
        found = m_downloaded.emplace(texture.get(), Downloaded{texture, decode(*texture)}).first;
    return found->second.sprite;
}

SdlSprite SdlImageCache::decode(const Texture& texture)
{
    ++m_decoded;
    if (texture.empty()) return placeholder();
    SDL_RWops* bytes = SDL_RWFromConstMem(texture.encoded.data(), static_cast<int>(texture.encoded.size()));
    SdlSprite sprite = fromSurface(IMG_Load_RW(bytes, 1));
    if (sprite.texture) return sprite;
    spdlog::warn("a downloaded picture ({} bytes) could not be decoded: {}", texture.encoded.size(), IMG_GetError());
    return placeholder();
}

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
    m_placeholder = fromSurface(surface);
    m_placeholder.placeholder = true;
    if (m_placeholder.texture) SDL_SetTextureScaleMode(m_placeholder.texture, SDL_ScaleModeNearest);
    return m_placeholder;
}

void SdlImageCache::endFrame()
{
    for (auto it = m_downloaded.begin(); it != m_downloaded.end();) {
        if (it->second.owner.expired()) {
            if (!it->second.sprite.placeholder) release(it->second.sprite);
            it = m_downloaded.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kv
