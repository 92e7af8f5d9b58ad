/*
 * Tests the sound player against SDL's dummy audio driver, so no sound card is needed. A fixture
 * writes one short WAV clip into a fresh asset directory, and the tests play it by its path
 * without the extension. They then read the player's counters, its driver name and SDL's own
 * state. The driver is picked through an environment variable, which has to be set before the
 * first sound because the device is opened then.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <SDL.h>

#include "platform/Resources.h"
#include "platform/sdl/SdlSoundPlayer.h"
#include "support/TestPaths.h"

namespace {

// Both helpers write the bytes in the machine's own order, and WAV fields are little-endian, so
// the clip is only valid when written on a little-endian machine.
void put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }
void put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }

// A tenth of a second of a 440 Hz tone, mono 16-bit PCM.
void writeBeep(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // 22050 / 10 gives 2205 samples, which at two bytes each make 4410 bytes of data.
    const std::uint32_t rate = 22050, samples = rate / 10;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first eight bytes of the file: 36 bytes of remaining header
    // plus the data, here 4446.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    // Bytes per second: one channel of two bytes per sample, so twice the rate.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

// Sets an environment variable for its lifetime.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again instead of being left empty, since the two
        // can mean different things to a reader.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class SdlSoundPlayerTest : public ::testing::Test {
protected:
    static std::string makeAssets()
    {
        std::string dir = kvtest::makeTempDir("karvost-sound-assets");
        writeBeep(dir + "/Sounds/beep.wav");
        return dir;
    }
    // The clip is written while this member is being initialised, so it exists before any test
    // body runs.
    kv::Resources resources{makeAssets()};
};

TEST_F(SdlSoundPlayerTest, OpensTheDeviceAtTheFirstSoundAndLoadsEachClipOnce)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Audio may already be running in this process, so the checks compare with the state found
    // here instead of assuming it is off.
    bool audioBefore = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    {
        kv::SdlSoundPlayer player(resources);
        EXPECT_EQ(player.driver(), "") << "no device before a sound";
        if (!audioBefore) EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        player.play("Sounds/beep");
        EXPECT_EQ(player.driver(), "dummy");
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        player.play("Sounds/beep");
        EXPECT_EQ(player.clipsLoaded(), 1u);
        EXPECT_EQ(player.clipsStarted(), 2u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, audioBefore) << "the device closed with the player";
}

TEST_F(SdlSoundPlayerTest, AMissingClipIsLoggedOnceAndPlaysNothing)
{
    std::ostringstream text;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
    // The default logger is shared by the whole process and the sink refers to the local stream,
    // so the sink has to be taken out again before the stream goes away.
    spdlog::default_logger()->sinks().push_back(sink);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        kv::SdlSoundPlayer player(resources);
        player.play("Sounds/nosuchclip");
        player.play("Sounds/nosuchclip");
        EXPECT_EQ(player.clipsLoaded(), 0u);
        EXPECT_EQ(player.clipsStarted(), 0u);
    }
    std::erase(spdlog::default_logger()->sinks(), sink);
    std::string log = text.str();
    auto first = log.find("Sounds/nosuchclip");
    ASSERT_NE(first, std::string::npos);
    // Searching on from just past the first hit shows that the second play added no further
    // message.
    EXPECT_EQ(log.find("Sounds/nosuchclip", first + 1), std::string::npos);
}

// Last in this file: the fallback pins the dummy driver for the rest of the process.
TEST_F(SdlSoundPlayerTest, FallsBackToTheDummyDriverWhenNoDeviceOpens)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchaudiodriver");
    kv::SdlSoundPlayer player(resources);
    player.play("Sounds/beep");
    EXPECT_TRUE(player.fellBack());
    EXPECT_EQ(player.driver(), "dummy");
    EXPECT_EQ(player.clipsStarted(), 1u);
}

}  // namespace
