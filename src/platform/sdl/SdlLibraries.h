#pragma once

#include <memory>

namespace kv {

// SDL's lifetime for the program: create it before any other Sdl* object and drop it after the
// last one. Headless, it picks the drivers itself instead of letting SDL guess: the dummy video
// driver (nothing is shown; drawing goes to SdlOffscreenTarget) and, unless SDL_AUDIODRIVER says
// otherwise, the dummy audio driver. Fonts and images need no set-up here: their users initialise
// SDL_ttf themselves and SDL_image loads on demand.
class SdlLibraries {
public:
    // Null when SDL cannot start (logged).
    static std::unique_ptr<SdlLibraries> open(bool headless);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    bool headless() const { return m_headless; }

private:
    explicit SdlLibraries(bool headless) : m_headless(headless) {}
    bool m_headless;
};

}  // namespace kv
