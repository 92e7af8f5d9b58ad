/*
 * Turns image files into ARGB8888 surfaces on several threads and hands them out by path. The
 * constructor starts one background task that asks for the paths, resolves them to files and runs
 * decodeAll; paths and images keep the same index, which take relies on. Both take and the
 * destructor go through result, which blocks until that task has ended. A surface belongs to the
 * decoder until it is taken, then to the taker.
 */
#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace kv {

namespace {

constexpr const char* kNoFile = "no such image (or a refused path)";

bool everyPixelOpaque(const SDL_Surface* surface)
{
    // Rows are stepped by pitch, in bytes, because SDL may pad them; the 32-bit reads need a
    // surface already in ARGB8888.
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

SdlImageDecoder::Decoded SdlImageDecoder::convert(SDL_Surface* loaded)
{
    Decoded decoded;
    if (!loaded) {
        decoded.error = IMG_GetError();
        return decoded;
    }
    Uint32 format = loaded->format->format;
    // A picture with no alpha channel (a JPEG) is opaque without looking at its pixels.
    bool noAlpha = !SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_HasColorKey(loaded);
    decoded.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // From here `loaded` is gone whether or not the conversion worked, so its format and colour
    // key had to be read above.
    SDL_FreeSurface(loaded);
    if (!decoded.surface) {
        decoded.error = SDL_GetError();
        return decoded;
    }
    decoded.opaque = noAlpha || everyPixelOpaque(decoded.surface);
    return decoded;
}

std::vector<SdlImageDecoder::Decoded> SdlImageDecoder::decodeAll(const std::vector<std::optional<std::string>>& files)
{
    // The image libraries start once, not from several threads at once.
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP | IMG_INIT_TIF); });
    std::vector<Decoded> decoded(files.size());
    std::atomic<std::size_t> next{0};
    // Each thread draws the next index from the shared counter, so a slow image holds up one
    // thread only. No two threads write the same slot and the vector is never resized, so the
    // slots need no lock.
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++)
            decoded[i] = files[i] ? convert(IMG_Load(files[i]->c_str())) : Decoded{nullptr, false, kNoFile};
    };
    // The calling thread works too, hence one helper fewer than files: with 8 hardware threads, 3
    // files get 2 helpers and 20 files get 7. An unknown thread count reads as 0 and leaves all
    // the work to the caller.
    std::size_t helpers =
        files.empty() ? 0 : std::min<std::size_t>({files.size() - 1, std::thread::hardware_concurrency(), 7});
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& thread : threads) thread.join();
    return decoded;
}

SdlImageDecoder::SdlImageDecoder(Resources resources, std::function<std::vector<std::string>()> paths)
{
    m_pending = std::async(std::launch::async, [resources = std::move(resources), paths = std::move(paths)] {
        Result result;
        result.paths = paths();
        std::vector<std::optional<std::string>> files;
        for (const auto& path : result.paths) files.push_back(resources.image(path));
        for (auto& one : decodeAll(files)) result.decoded.emplace_back(std::move(one));
        return result;
    });
}

SdlImageDecoder::~SdlImageDecoder()
{
    for (auto& decoded : result().decoded)
        if (decoded && decoded->surface) SDL_FreeSurface(decoded->surface);
}

SdlImageDecoder::Result& SdlImageDecoder::result()
{
    // A future can be read only once, so its value is kept for later calls.
    if (!m_result) m_result = m_pending.get();
    return *m_result;
}

std::optional<SdlImageDecoder::Decoded> SdlImageDecoder::take(const std::string& path)
{
    Result& done = result();
    auto found = std::find(done.paths.begin(), done.paths.end(), path);
    if (found == done.paths.end()) return std::nullopt;
    auto& slot = done.decoded[static_cast<std::size_t>(found - done.paths.begin())];
    std::optional<Decoded> taken = std::move(slot);
    // Moving from an optional leaves it engaged, with the same raw surface pointer in it. Without
    // the reset a second take would give the surface again and the destructor would free it under
    // its new owner.
    slot.reset();
    return taken;
}

}  // namespace kv
