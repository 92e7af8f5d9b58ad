/*
 * Checks when the text cache renders a text, reuses it or lets it go, by drawing into a small
 * off-screen surface and reading the cache's counters. A get stands for one drawing of a label and
 * endFrame closes the frame, so the order of these calls decides what counts as recently drawn.
 * Some calls also pass an owner's address, which lets a label whose text keeps changing hold a
 * texture of its own.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/SdlTextCache.h"
#include "support/TestPlatform.h"

namespace {

// A software renderer on a small surface: enough to make text textures.
class SdlTextCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        // The order matters: destroying a renderer also frees its textures, so the cache that
        // holds them goes first, and the surface goes last because the renderer draws into it.
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // Font and size are the same for each key, so only the text tells two keys apart.
    static kv::SdlTextKey key(const std::string& text)
    {
        kv::SdlTextKey k;
        k.text = text;
        k.font = "Fonts/PlayRegular";
        k.pixelSize = 30;
        return k;
    }

    kvtest::TestPlatform test;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<kv::SdlTextCache> cache;
};

TEST_F(SdlTextCacheTest, BeyondItsBudgetTheLeastRecentlyDrawnGoesButNothingOfTheCurrentFrame)
{
    // Digits are as wide as each other: every texture costs the same.
    kv::SdlTextCache probe(renderer, test.resources);
    // Measures the cost of one texture, so that the budget below can be given in textures whatever
    // the font's real size.
    probe.get(key("1111"));
    std::size_t one = probe.cachedBytes();
    ASSERT_GT(one, 0u);
    // Room for two and a half textures: two fit, a third does not.
    cache = std::make_unique<kv::SdlTextCache>(renderer, test.resources, 2 * one + one / 2);

    cache->get(key("1111"));
    cache->get(key("2222"));
    cache->get(key("3333"));
    cache->endFrame();
    EXPECT_EQ(cache->cachedTextures(), 3u) << "a frame keeps all it drew, over the budget or not";

    // The second frame leaves out "2222", which makes it the one to go when the cache returns to
    // its budget.
    cache->get(key("3333"));
    cache->get(key("1111"));
    cache->endFrame();
    EXPECT_EQ(cache->cachedTextures(), 2u);
    EXPECT_EQ(cache->texturesCreated(), 3u);

    cache->get(key("1111"));
    cache->get(key("3333"));
    EXPECT_EQ(cache->texturesCreated(), 3u) << "the two drawn last are kept";
    cache->get(key("2222"));
    EXPECT_EQ(cache->texturesCreated(), 4u) << "the one not drawn for longest went";
}

TEST_F(SdlTextCacheTest, ALabelDrawnAgainWithinTheBudgetIsNotRenderedAgainHoweverManyFramesLater)
{
    cache = std::make_unique<kv::SdlTextCache>(renderer, test.resources);
    cache->get(key("Colony 1"));
    for (int frame = 0; frame < 500; ++frame) {
        cache->get(key("tick " + std::to_string(frame % 60)));
        cache->endFrame();
    }
    cache->get(key("Colony 1"));
    // Sixty different tick texts and "Colony 1", each rendered once in 500 frames.
    EXPECT_EQ(cache->texturesCreated(), 61u);
}

// A countdown shown for an hour keeps one texture of its own; labels that do not change share theirs,
// and a label's own texture goes once the label is no longer drawn.
TEST_F(SdlTextCacheTest, AChangingLabelKeepsOneTextureOfItsOwnWhateverItShows)
{
    cache = std::make_unique<kv::SdlTextCache>(renderer, test.resources);
    // Only the addresses of these matter: each stands for one label as the owner of what it draws.
    int countdown = 0, planet = 0, other = 0;
    cache->get(key("Colony 1"), 0, &planet);
    cache->get(key("Colony 1"), 0, &other);
    EXPECT_EQ(cache->texturesCreated(), 1u) << "one text, shared by the labels that show it";
    std::size_t oneLabel = 0;
    // Each pass shows a new text, so 3600 countdown texts and "Colony 1" make the 3601 textures
    // expected below.
    for (int second = 3600; second > 0; --second) {
        cache->get(key("00:" + std::to_string(second / 60) + ":" + std::to_string(second % 60)), 0, &countdown);
        cache->get(key("Colony 1"), 0, &planet);
        cache->endFrame();
        // Taken after 601 frames, when the cache has had time to settle, so growth during the
        // remaining 2999 would show.
        if (second == 3000) oneLabel = cache->cachedBytes();
    }
    EXPECT_EQ(cache->texturesCreated(), 3601u) << "each second drawn once";
    EXPECT_EQ(cache->cachedTextures(), 4u) << "two shared texts and the slots of the two labels still drawn";
    EXPECT_LE(cache->cachedBytes(), oneLabel + 1024) << "the cache does not grow with the seconds";

    // Out of sight long enough, the countdown gives its texture back.
    for (std::uint64_t frame = 0; frame <= 2 * kv::SdlTextCache::kOwnedFrames; ++frame) {
        // The countdown's owner is no longer passed, while the planet label is still drawn in each
        // frame.
        cache->get(key("Colony 1"), 0, &planet);
        cache->endFrame();
    }
    EXPECT_LT(cache->cachedBytes(), oneLabel);
}

TEST_F(SdlTextCacheTest, GlyphsTheGamesFontLacksComeFromTheSymbolFont)
{
    cache = std::make_unique<kv::SdlTextCache>(renderer, test.resources);
    struct Case {
        const char* text;
        bool symbols;
    };
    // The third text is outside ASCII too but needs no symbol font, so the choice must follow what
    // the font lacks and not the byte values.
    for (const Case& c : {Case{"Lift off \xF0\x9F\x9A\x80", true}, Case{"Plain letters", false},
                          Case{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", false}})
        EXPECT_EQ(cache->drawnWithSymbols(key(c.text)), c.symbols) << c.text;
    // The rocket is drawn: a texture as wide as a glyph, not nothing.
    kv::SdlTextTexture rocket = cache->get(key("\xF0\x9F\x9A\x80"));
    EXPECT_NE(rocket.texture, nullptr);
    EXPECT_GT(rocket.w, 10);
}

}  // namespace
