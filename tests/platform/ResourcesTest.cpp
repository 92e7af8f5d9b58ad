/*
 * Checks how kv::Resources turns asset names into file paths: which names are accepted, which
 * extension wins, and where fonts come from. The path table tests isSafePath alone; the fixture
 * tests then create real files with touch() and compare the returned paths. Lookups that find
 * nothing give std::nullopt, except font(), which falls back to an installed font or an empty
 * string. Refused paths are logged through spdlog's default logger, which one test swaps for a
 * capturing one.
 */
#include "platform/Resources.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

TEST(ResourcesPathTest, OnlyPlainRelativePathsAreSafe)
{
    struct Case {
        const char* path;
        bool safe;
    };
    // A leading "./" passes, but ".." is refused even inside a name, as in "images/a..b". Empty
    // parts, a trailing slash, backslashes, spaces, percent signs and bytes outside ASCII are
    // refused as well.
    const Case cases[] = {
        {"images/Planets/planet3", true},
        {"Prefabs/BuildingsPrefab", true},
        {"images/ships/ship_12-b.v2", true},
        {"a", true},
        {"./images/x", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"images/../../secret", false},
        {"images/..", false},
        {"images/a..b", false},
        {"images//x", false},
        {"images/", false},
        {"images\\x", false},
        {"images/x y", false},
        {"images/%2e%2e/x", false},
        {"images/x\n", false},
        {"images/\xC3\xA9t\xC3\xA9", false},
        {"~/x", false},
        {"images/x;rm", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::Resources::isSafePath(c.path), c.safe) << '"' << c.path << '"';
    }
    // The length of 10 keeps the zero byte and the b after it. A plain C string would end at the
    // zero and be tested as "images/a", just as a C file function would open it.
    EXPECT_FALSE(kv::Resources::isSafePath(std::string("images/a\0b", 10)));
}

class ResourcesTest : public ::testing::Test {
protected:
    // One level above assets, so that a test can place a file outside the asset folder.
    std::string root = kvtest::makeTempDir("resources");
    std::string assets = root + "/assets";
    // Takes assets as its base, so it must be declared after it.
    kv::Resources resources{assets};

    std::string touch(const std::string& relative)
    {
        fs::path path = fs::path(assets) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
};

TEST_F(ResourcesTest, ImagePrefersPngThenJpg)
{
    std::string onlyPng = touch("images/Planets/planet1.png");
    std::string onlyJpg = touch("images/Planets/planet2.jpg");
    std::string bothPng = touch("images/Planets/planet3.png");
    touch("images/Planets/planet3.jpg");
    touch("images/Planets/planet4.gif");
    // The name matches the .png lookup exactly, but a folder must not count as an image.
    fs::create_directories(fs::path(assets) / "images/Planets/planet5.png");

    EXPECT_EQ(resources.image("images/Planets/planet1"), onlyPng);
    EXPECT_EQ(resources.image("images/Planets/planet2"), onlyJpg);
    EXPECT_EQ(resources.image("images/Planets/planet3"), bothPng);
    EXPECT_EQ(resources.image("images/Planets/planet4"), std::nullopt);
    EXPECT_EQ(resources.image("images/Planets/planet5"), std::nullopt) << "a folder is not an image";
    EXPECT_EQ(resources.image("images/Planets/missing"), std::nullopt);
}

TEST_F(ResourcesTest, UnsafePathNeverReachesAFile)
{
    std::ofstream(root + "/secret.png") << "x";
    // The asset folder does not exist yet, so the first check is false and the second creates it.
    // Without it, "../secret" could fail just because assets/.. does not resolve.
    ASSERT_TRUE(fs::exists(fs::path(assets) / ".." / "secret.png") || fs::create_directories(assets));
    EXPECT_EQ(resources.image("../secret"), std::nullopt);
    EXPECT_EQ(resources.image(root + "/secret"), std::nullopt);
    EXPECT_EQ(resources.file("../secret.png"), std::nullopt);
}

TEST_F(ResourcesTest, PrefabSoundAndFileLookups)
{
    std::string prefab = touch("Prefabs/BuildingsPrefab.xml");
    std::string wav = touch("Sounds/beep.wav");
    // Lies beside beep.wav to show that wav is preferred; comm below has only an ogg and is still
    // found.
    touch("Sounds/beep.ogg");
    std::string ogg = touch("Sounds/comm.ogg");
    std::string language = touch("lang/en.xml");

    EXPECT_EQ(resources.prefab("Prefabs/BuildingsPrefab"), prefab);
    EXPECT_EQ(resources.prefab("Prefabs/Missing"), std::nullopt);
    EXPECT_EQ(resources.sound("Sounds/beep"), wav);
    EXPECT_EQ(resources.sound("Sounds/comm"), ogg);
    EXPECT_EQ(resources.file("lang/en.xml"), language);
    EXPECT_EQ(resources.file("lang/en"), std::nullopt) << "file() adds no extension";
}

TEST_F(ResourcesTest, FontOverrideThenAssetsThenInstalledFont)
{
    kv::Resources overridden(assets, "/some/where/Font.ttf");
    // The override is returned as given, ahead of anything in the assets.
    EXPECT_EQ(overridden.font("Fonts/PlayRegular"), "/some/where/Font.ttf");

    std::string own = touch("Fonts/PlayRegular.ttf");
    EXPECT_EQ(resources.font("Fonts/PlayRegular"), own);

    std::string fallback = resources.font("Fonts/NotShipped");
    // The fallback depends on the fonts installed on the machine, so an empty result skips the
    // remaining checks instead of failing them.
    if (fallback.empty()) GTEST_SKIP() << "no installed fallback font on this machine";
    EXPECT_TRUE(fallback.starts_with("/usr/share/fonts/")) << fallback;
    EXPECT_TRUE(fs::is_regular_file(fallback)) << fallback;
    EXPECT_EQ(resources.font("../escape"), fallback) << "an unsafe font path falls back too";
}

TEST_F(ResourcesTest, UnsafePathIsLoggedOncePerPath)
{
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));

    // Four refused lookups over two paths must give two lines. The sound() call adds none for a
    // path that image() has already reported, so the record is shared between the kinds of lookup.
    resources.image("../once-a");
    resources.image("../once-a");
    resources.sound("../once-a");
    resources.image("../once-b");

    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // capturing logger in place for later tests.
    spdlog::set_default_logger(previous);
    auto lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("../once-a"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("../once-b"), std::string::npos) << lines[1];
}

}  // namespace
