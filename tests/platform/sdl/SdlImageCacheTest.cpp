/*
 * Writes three pictures of known size and transparency into a temporary folder and checks that the
 * image cache hands them back unchanged, whichever way they reach it: loaded on request, preloaded
 * as a batch, or taken from a decoder that worked ahead. The table of expected pictures and the
 * code that saves the files describe the same images, so a change to one needs the same change in
 * the other. The fixture supplies the resources and a software renderer, and the tests build their
 * own caches on these. A path with no file runs along in both tests, to check the placeholder and
 * how often it is logged.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/sdl/SdlImageCache.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

// An ARGB8888 surface of w x h filled with `argb`, with pixel (0, 0) set to `corner`.
SDL_Surface* filled(int w, int h, std::uint32_t argb, std::uint32_t corner)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, argb);
    // Index 0 is the first pixel of the top row, so the pitch plays no part here. A corner with
    // alpha 0 makes the whole picture count as not opaque; a corner equal to `argb` leaves it
    // uniform.
    static_cast<std::uint32_t*>(surface->pixels)[0] = corner;
    return surface;
}

struct Picture {
    const char* path;
    int w, h;
    bool opaque;
};

// A PNG with one see-through pixel, an opaque PNG and a JPEG (no alpha at all) of the size of the
// canvas.
const std::vector<Picture> kPictures = {
    {"images/oneClearPixel", 16, 8, false},
    {"images/solid", 8, 16, true},
    {"images/background", 1080, 1920, true},
};

// The cache gives `picture` as it is, not the placeholder.
void expectPicture(kv::SdlImageCache& cache, const Picture& picture)
{
    kv::SdlSprite sprite = cache.sprite(picture.path);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next picture.
    ASSERT_NE(sprite.texture, nullptr) << picture.path;
    EXPECT_FALSE(sprite.placeholder) << picture.path;
    EXPECT_EQ(sprite.w, picture.w) << picture.path;
    EXPECT_EQ(sprite.h, picture.h) << picture.path;
    EXPECT_EQ(sprite.opaque, picture.opaque) << picture.path;
}

class SdlImageCacheTest : public ::testing::Test {
protected:
    static std::string makeAssets()
    {
        std::string dir = kvtest::makeTempDir("karvost-image-cache");
        std::filesystem::create_directories(dir + "/images");
        // Takes over the surface and frees it after saving, so the result of filled() can be
        // passed straight in.
        auto save = [](SDL_Surface* s, const std::string& file, bool jpeg) {
            if (jpeg)
                IMG_SaveJPG(s, file.c_str(), 80);
            else
                IMG_SavePNG(s, file.c_str());
            SDL_FreeSurface(s);
        };
        save(filled(16, 8, 0xFF336699, 0x00000000), dir + "/images/oneClearPixel.png", false);
        save(filled(8, 16, 0xFF336699, 0xFF112233), dir + "/images/solid.png", false);
        save(filled(1080, 1920, 0xFF204060, 0xFF204060), dir + "/images/background.jpg", true);
        return dir;
    }
    void SetUp() override
    {
        canvas = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(canvas);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        // The renderer draws into the canvas, so it goes before the surface does.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(canvas);
    }

    // Initialised before SetUp runs, so the pictures are on disk before a cache can ask for them.
    kv::Resources resources{makeAssets()};
    SDL_Surface* canvas = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(SdlImageCacheTest, PreloadingSideBySideGivesWhatLoadingOneByOneGives)
{
    kvtest::LogCapture log;
    std::vector<std::string> paths;
    for (const auto& picture : kPictures) paths.push_back(picture.path);
    paths.push_back("images/nosuchpicture");
    // A repeated path must not add a sprite: five paths go in, and the count expected below is 3 +
    // 1 = 4.
    paths.push_back("images/solid");
    {
        // One cache is preloaded, the other loads at the first sprite() call. Both end with this
        // block, while the renderer they use still exists.
        kv::SdlImageCache together(renderer, resources);
        kv::SdlImageCache oneByOne(renderer, resources);
        together.preload(paths);
        EXPECT_EQ(together.spriteCount(), kPictures.size() + 1) << "each path loaded once, the missing one too";
        for (const auto& picture : kPictures) {
            for (kv::SdlImageCache* cache : {&together, &oneByOne}) expectPicture(*cache, picture);
        }
        EXPECT_TRUE(together.sprite("images/nosuchpicture").placeholder);
        EXPECT_TRUE(oneByOne.sprite("images/nosuchpicture").placeholder);
    }
    EXPECT_EQ(log.count("'images/nosuchpicture' cannot be shown"), 2) << "once per cache:\n" << log.text();
}

TEST_F(SdlImageCacheTest, ImagesDecodedAheadAreTakenInsteadOfDecodedAgain)
{
    std::vector<std::string> ahead = {"images/background", "images/solid", "images/nosuchpicture"};
    // The callback reads `ahead` by reference, so the list is declared first and outlives the
    // decoder.
    kv::SdlImageDecoder decoder(resources, [&] { return ahead; });
    EXPECT_FALSE(decoder.take("images/oneClearPixel")) << "not one of those decoded ahead (and now all are done)";
    // Gone from the disk: only the decoder can give them now.
    std::filesystem::remove(resources.assetDir() + "/images/background.jpg");
    std::filesystem::remove(resources.assetDir() + "/images/solid.png");
    kvtest::LogCapture log;
    kv::SdlImageCache cache(renderer, resources);
    cache.takeDecodedFrom(&decoder);
    // "images/solid" is left out on purpose of the preload: the later sprite() call has to fetch
    // it from the decoder too, as its file is gone.
    cache.preload({"images/background", "images/oneClearPixel", "images/nosuchpicture"});
    for (const auto& picture : kPictures) expectPicture(cache, picture);
    EXPECT_TRUE(cache.sprite("images/nosuchpicture").placeholder);
    EXPECT_EQ(log.count("'images/nosuchpicture' cannot be shown"), 1) << log.text();
    // The cache took this picture when expectPicture asked for it, so a second take finds nothing.
    EXPECT_FALSE(decoder.take("images/solid")) << "each is given once";
}

}  // namespace
