#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/SoundPlayer.h"

struct Mix_Chunk;

namespace kv {

class Resources;

// Sound effects through SDL_mixer. The device opens at the first sound: a run that plays none
// neither opens one at its start nor waits at its end for one to close (closing waits for two
// buffers of sound to drain). When no real device opens (a machine without a sound card), it falls
// back to SDL's dummy driver, so playing stays harmless; when not even that opens, sounds stay
// silent (logged once). Clips are loaded once per resource path; a missing one is logged once and
// plays nothing.
class SdlSoundPlayer : public SoundPlayer {
public:
    explicit SdlSoundPlayer(const Resources& resources) : m_resources(resources) {}
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const std::string& clip) override;

    // The open device's driver; empty before the first sound and when no device opens.
    const std::string& driver() const { return m_driver; }
    bool fellBack() const { return m_fellBack; }
    std::uint64_t clipsLoaded() const { return m_loaded; }
    std::uint64_t clipsStarted() const { return m_started; }

private:
    enum class Device { NotYet, Open, Failed };

    bool device();
    Mix_Chunk* chunk(const std::string& clip);

    const Resources& m_resources;
    Device m_device = Device::NotYet;
    std::string m_driver;
    bool m_fellBack = false;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // null: missing, logged
    std::uint64_t m_loaded = 0;
    std::uint64_t m_started = 0;
};

}  // namespace kv
