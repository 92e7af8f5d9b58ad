#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/SoundPlayer.h"

struct Mix_Chunk;

namespace kv {

class Resources;

// Sound effects through SDL_mixer. When no real device opens (a machine without a sound card),
// it falls back to SDL's dummy driver, so playing stays harmless. Clips are loaded once per
// resource path; a missing one is logged once and plays nothing.
class SdlSoundPlayer : public SoundPlayer {
public:
    // Null (logged) when not even the dummy driver opens.
    static std::unique_ptr<SdlSoundPlayer> open(const Resources& resources);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const std::string& clip) override;

    const std::string& driver() const { return m_driver; }
    bool fellBack() const { return m_fellBack; }
    std::uint64_t clipsLoaded() const { return m_loaded; }
    std::uint64_t clipsStarted() const { return m_started; }

private:
    SdlSoundPlayer(const Resources& resources, std::string driver, bool fellBack);
    Mix_Chunk* chunk(const std::string& clip);

    const Resources& m_resources;
    std::string m_driver;
    bool m_fellBack;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // null: missing, logged
    std::uint64_t m_loaded = 0;
    std::uint64_t m_started = 0;
};

}  // namespace kv
