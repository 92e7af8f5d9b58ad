/*
 * Turns image files and downloaded pictures into sprites, each a texture with its ARGB surface,
 * and owns them. sprite() and preload() keep theirs by path until the cache is destroyed;
 * texture() keeps its own by object address until endFrame() finds the owner gone. What cannot be
 * decoded gets one shared placeholder. Callers receive copies that hold the same pointers, so a
 * sprite must not be used after its entry is released.
 */
#include "platform/sdl/SdlImageCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/Image.h"
#include "platform/Resources.h"

namespace kv {

namespace {

std::uint64_t nextSpriteId()
{
    // Each upload gets a new number, so two sprites can be told apart even if SDL hands out the
    // same texture address again.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr const char* kNoFile = "no such image (or a refused path)";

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
    // Entries that show the placeholder share its texture, so they are skipped here and it is
    // released once, at the end.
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
    // Clearing the pointers makes a second release do nothing.
    sprite = {};
}

// Takes `surface` (any format): kept as ARGB8888 beside its texture.
SdlSprite SdlImageCache::fromSurface(SDL_Surface* surface) { return upload(SdlImageDecoder::convert(surface)); }

SdlSprite SdlImageCache::upload(Decoded decoded)
{
    SdlSprite sprite;
    // A sprite without a texture is the sign of failure that keep() and decode() test for.
    if (!decoded.surface) return sprite;
    sprite.texture = SDL_CreateTextureFromSurface(m_renderer, decoded.surface);
    if (!sprite.texture) {
        // The surface belongs to this method by now: it is freed on failure and passes to the
        // sprite on success.
        SDL_FreeSurface(decoded.surface);
        return sprite;
    }
    SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    sprite.surface = decoded.surface;
    sprite.w = decoded.surface->w;
    sprite.h = decoded.surface->h;
    sprite.id = nextSpriteId();
    sprite.opaque = decoded.opaque;
    return sprite;
}

SdlSprite SdlImageCache::keep(const std::string& path, Decoded decoded)
{
    // Copied before the move, because the reason is still needed for the log if no texture comes
    // out.
    std::string error = decoded.error;
    SdlSprite sprite = upload(std::move(decoded));
    if (!sprite.texture) {
        // When the decoder gave no reason, SDL's last error is logged.
        warn(path, error.empty() ? SDL_GetError() : error);
        sprite = placeholder();
    }
    m_sprites.emplace(path, sprite);
    return sprite;
}

SdlSprite SdlImageCache::sprite(const std::string& path)
{
    if (auto found = m_sprites.find(path); found != m_sprites.end()) return found->second;
    return keep(path, decodeFile(path));
}

SdlImageCache::Decoded SdlImageCache::decodeFile(const std::string& path)
{
    // A picture already decoded ahead needs only its upload, so the file is not read again.
    if (m_ahead)
        if (auto decoded = m_ahead->take(path)) return std::move(*decoded);
    auto file = m_resources.image(path);
    if (!file) return {nullptr, false, kNoFile};
    return SdlImageDecoder::convert(IMG_Load(file->c_str()));
}

void SdlImageCache::preload(const std::vector<std::string>& paths)
{
    std::vector<std::string> missing;
    // Paths already kept, and repeats within the list, are left out.
    for (const auto& path : paths)
        if (!m_sprites.count(path) && std::find(missing.begin(), missing.end(), path) == missing.end())
            missing.push_back(path);
    // What was decoded ahead is kept first; the rest, if more than one, is decoded side by side.
    std::vector<std::string> left;
    for (const auto& path : missing) {
        std::optional<Decoded> ahead = m_ahead ? m_ahead->take(path) : std::nullopt;
        if (ahead)
            keep(path, std::move(*ahead));
        else
            left.push_back(path);
    }
    // A single remaining path is not decoded here; sprite() does that when it is first asked for.
    if (left.size() < 2) return;
    // The files are found here, since that may log.
    std::vector<std::optional<std::string>> files;
    for (const auto& path : left) files.push_back(m_resources.image(path));
    // The loop below pairs results with paths by index, so `decoded` has to keep the order of
    // `left`.
    std::vector<Decoded> decoded = SdlImageDecoder::decodeAll(files);
    // Textures belong to the renderer's thread.
    for (std::size_t i = 0; i < left.size(); ++i) keep(left[i], std::move(decoded[i]));
}

SdlSprite SdlImageCache::texture(const std::shared_ptr<const Texture>& texture)
{
    auto found = m_downloaded.find(texture.get());
    // The same address may belong to a new object once the old one is gone.
    if (found != m_downloaded.end() && found->second.owner.lock() != texture) {
        // Erasing an entry frees neither its texture nor its surface, so they are released first,
        // unless they are the shared placeholder's.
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
    // Counts attempts, so empty and broken pictures are included.
    ++m_decoded;
    if (texture.empty()) return placeholder();
    SDL_RWops* bytes = SDL_RWFromConstMem(texture.encoded.data(), static_cast<int>(texture.encoded.size()));
    // The 1 makes IMG_Load_RW close the stream, also on failure. The stream reads the encoded
    // bytes in place, so they have to stay put until this call returns.
    SdlSprite sprite = fromSurface(IMG_Load_RW(bytes, 1));
    if (sprite.texture) return sprite;
    spdlog::warn("a downloaded picture ({} bytes) could not be decoded: {}", texture.encoded.size(), IMG_GetError());
    return placeholder();
}

SdlSprite SdlImageCache::placeholder()
{
    // Made when first needed and then reused.
    if (m_placeholder.texture) return m_placeholder;
    constexpr int kCells = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCells, kCells, 32, SDL_PIXELFORMAT_ARGB8888);
    // The caller gets a sprite without a texture, and the next call tries again.
    if (!surface) return m_placeholder;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    // Cells alternate as x + y turns odd and even. The pitch is in bytes, so it is divided by 4:
    // with a pitch of 32, the cell at x 3, y 2 is pixel 19 and, as 5 is odd, dark.
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x)
            pixels[y * surface->pitch / 4 + x] = (x + y) % 2 ? kPlaceholderDark : kPlaceholderLight;
    m_placeholder = fromSurface(surface);
    m_placeholder.placeholder = true;
    // Replaces the linear scaling set by upload(), so the cells keep sharp edges when enlarged.
    if (m_placeholder.texture) SDL_SetTextureScaleMode(m_placeholder.texture, SDL_ScaleModeNearest);
    return m_placeholder;
}

void SdlImageCache::endFrame()
{
    for (auto it = m_downloaded.begin(); it != m_downloaded.end();) {
        // With its owner gone, nobody can ask for this picture again, so the entry would only hold
        // memory.
        if (it->second.owner.expired()) {
            if (!it->second.sprite.placeholder) release(it->second.sprite);
            // erase() returns the next entry, so only the other branch steps on.
            it = m_downloaded.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kv
