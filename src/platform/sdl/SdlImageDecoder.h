#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/Resources.h"

struct SDL_Surface;

namespace kv {

// Image files decoded into ARGB8888 surfaces, side by side, on threads of its own. Made with a
// list of image paths it decodes them ahead, before a renderer exists: the client starts one on
// the images its first view shows while it sets up, and the image cache takes them from it
// instead of decoding them again. What nobody took is freed at the end.
class SdlImageDecoder {
public:
    // What decoding gives, before a texture is made of it.
    struct Decoded {
        SDL_Surface* surface = nullptr;  // ARGB8888; null when the image could not be read
        bool opaque = false;
        std::string error;
    };

    // Takes `loaded` (any format, null for a load that failed) and gives it as ARGB8888.
    static Decoded convert(SDL_Surface* loaded);
    // Decodes the files (none: the path was missing or refused) side by side, in their order.
    static std::vector<Decoded> decodeAll(const std::vector<std::optional<std::string>>& files);

    // Starts decoding the images that `paths` gives, called on the decoding thread, found through
    // `resources`.
    SdlImageDecoder(Resources resources, std::function<std::vector<std::string>()> paths);
    ~SdlImageDecoder();
    SdlImageDecoder(const SdlImageDecoder&) = delete;
    SdlImageDecoder& operator=(const SdlImageDecoder&) = delete;

    // The image of `path` when it was one of those decoded ahead, waiting for the decoding to end;
    // each one is given once.
    std::optional<Decoded> take(const std::string& path);

private:
    struct Result {
        std::vector<std::string> paths;
        std::vector<std::optional<Decoded>> decoded;
    };
    Result& result();

    std::future<Result> m_pending;
    std::optional<Result> m_result;
};

}  // namespace kv
