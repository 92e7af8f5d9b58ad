/*
 * Plays short sounds by clip name. Each play call first makes sure the audio device is open, then
 * looks the clip up among the chunks already loaded, loading it if new, and starts it on a free
 * channel. The order matters: the mixer converts a chunk to the open device's format as it loads.
 */
#include "platform/sdl/SdlSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int kChannels = 16;

bool openDevice()
{
    // SDL counts subsystem starts, so the failing path below gives this one back and the next
    // attempt starts again with whatever driver is hinted then.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

std::string currentDriver()
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "none";
}

}  // namespace

SdlSoundPlayer::~SdlSoundPlayer()
{
    // Chunks are loaded only after the device opens, and a failed opening has undone itself, so
    // otherwise nothing is left to release.
    if (m_device != Device::Open) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : m_chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::device()
{
    if (m_device != Device::NotYet) return m_device == Device::Open;
    // Set before trying, so a failure sticks and later sounds do not try again.
    m_device = Device::Failed;
    if (!openDevice()) {
        // SDL does not try another driver by itself when the device fails to open.
        spdlog::warn("no audio device ({}); sounds go to the dummy driver", SDL_GetError());
        // Override priority beats a driver chosen through the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        m_fellBack = true;
        if (!openDevice()) {
            spdlog::error("not even the dummy audio driver opens ({}): sound effects stay silent", SDL_GetError());
            return false;
        }
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs nothing; the others are optional
    Mix_AllocateChannels(kChannels);
    m_driver = currentDriver();
    m_device = Device::Open;
    spdlog::info("sound on the {} audio driver", m_driver);
    return true;
}

void SdlSoundPlayer::play(const std::string& clip)
{
    if (!device()) return;
    Mix_Chunk* sound = chunk(clip);
    if (!sound) return;
    // -1 only when every channel is busy: a sound effect may then be skipped.
    if (Mix_PlayChannel(-1, sound, 0) >= 0) ++m_started;
}

Mix_Chunk* SdlSoundPlayer::chunk(const std::string& clip)
{
    if (auto found = m_chunks.find(clip); found != m_chunks.end()) return found->second;
    Mix_Chunk* sound = nullptr;
    if (auto file = m_resources.sound(clip)) {
        sound = Mix_LoadWAV(file->c_str());
        if (!sound) spdlog::warn("sound '{}' cannot be loaded, it is not played: {}", clip, Mix_GetError());
    } else {
        spdlog::warn("sound '{}' not found, it is not played", clip);
    }
    if (sound) ++m_loaded;
    // Failures are stored as null too, which keeps the lookup and its warning to one per clip.
    m_chunks.emplace(clip, sound);
    return sound;
}

}  // namespace kv
