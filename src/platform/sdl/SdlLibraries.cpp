#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace kv {

std::unique_ptr<SdlLibraries> SdlLibraries::open(bool headless)
{
    Uint32 systems = SDL_INIT_EVENTS;
    if (headless) {
        // A dead DISPLAY would otherwise silently pick some driver; say which one we want.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Normal priority: SDL_AUDIODRIVER=disk still wins, for checking what was played.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    } else {
        systems |= SDL_INIT_VIDEO;
    }
    if (SDL_Init(systems) != 0) {
        spdlog::error("SDL could not start: {}", SDL_GetError());
        return nullptr;
    }
    spdlog::info("SDL started ({}, video driver {})", headless ? "headless" : "window",
                 SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
    return std::unique_ptr<SdlLibraries>(new SdlLibraries(headless));
}

SdlLibraries::~SdlLibraries() { SDL_Quit(); }

}  // namespace kv
