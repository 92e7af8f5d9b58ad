/*
 * Draws small scenes into an offscreen target and reads single pixels back to check where nodes
 * land, what covers what and which colours come out. The fixture writes sprites of known colours
 * and builds nodes from rects in canvas units, with y going up from the lower left corner. A test
 * sets its nodes up, calls draw(), which lays the scene out and renders it, and then samples
 * points a little away from the edges. Other tests draw the same scene several times and compare
 * the renderer's counters of decoded pictures, text textures and sprite copies, to see that work
 * is reused and not repeated.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include "support/ChildAt.h"
#include "support/LogCapture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlImageCache.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "platform/sdl/SdlSpriteCopies.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

using kvtest::LogCapture;

// Colours are 0xAARRGGBB, as in the ARGB8888 surfaces below.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The shift picks the channel: 16 for red, 8 for green, 0 for blue.
int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Whether two ARGB colours differ by at most `tolerance` in every colour channel.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 8)
{
    // Alpha is left out of the comparison. The default tolerance takes up rounding in blending,
    // such as 0x7F where 0x80 is expected.
    for (int shift : {16, 8, 0})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}

std::string hex(std::uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

// EXPECT_PRED2 calls its predicate with exactly two arguments, and a default argument is lost when
// a function is passed on, so near() itself would not do.
bool sameColour(std::uint32_t a, std::uint32_t b) { return near(a, b); }

#define EXPECT_COLOR(actual, expected) EXPECT_PRED2(sameColour, actual, expected)

// Writes a PNG whose pixel (x, y) (y down) is `colour(x, y)`.
void writePng(const std::string& path, int w, int h, const std::function<std::uint32_t(int, int)>& colour)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Fatal assertions return from the function they stand in, which is why this helper returns
    // void. The calling test carries on after such a failure.
    ASSERT_NE(surface, nullptr);
    // The pitch counts bytes and may exceed w * 4, so it is divided by 4 to step from row to row
    // in pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] = colour(x, y);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// Gives the bytes of a PNG file in one colour, the form in which the tests hand over a downloaded
// picture. The encoder writes to a stream, so the bytes pass through a temporary file and are read
// back.
std::string encodePng(int w, int h, std::uint32_t colour)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, colour);
    std::string bytes;
    // SDL_TRUE hands the FILE to the stream, so SDL_RWclose closes both and tmpfile's file
    // disappears with it.
    SDL_RWops* out = SDL_RWFromFP(tmpfile(), SDL_TRUE);
    // The 0 keeps the stream open after saving; it is still needed for reading.
    IMG_SavePNG_RW(surface, out, 0);
    // Right after writing, the position is the end of the data and so its length. The seek below
    // must then go back to the start, or the read would find nothing.
    Sint64 size = SDL_RWtell(out);
    bytes.resize(static_cast<std::size_t>(size));
    SDL_RWseek(out, 0, RW_SEEK_SET);
    SDL_RWread(out, bytes.data(), 1, bytes.size());
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return bytes;
}

// A tiny asset folder with sprites of known colours, a scene and an offscreen target of the
// canvas's size (one output pixel per canvas unit).
class SdlRendererTest : public ::testing::Test {
protected:
    static std::string makeAssets()
    {
        std::string dir = kvtest::makeTempDir("karvost-sdl-assets");
        writePng(dir + "/images/red.png", 4, 4, [](int, int) { return kRed; });
        // 30 x 30: a 10-pixel blue border around green.
        writePng(dir + "/images/framed.png", 30, 30, [](int x, int y) {
            bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
            return border ? kBlue : kGreen;
        });
        // 20 x 20: red left half, blue right half.
        writePng(dir + "/images/halves.png", 20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
        // 10 wide, 20 high.
        writePng(dir + "/images/tall.png", 10, 20, [](int, int) { return kGreen; });
        writePng(dir + "/images/white.png", 8, 8, [](int, int) { return kWhite; });
        return dir;
    }

    // The members depend on each other from top to bottom: the files must exist before the
    // platform is given their folder, and the scene and the target need the platform. Reordering
    // them would break the set-up.
    std::string assets = makeAssets();
    kvtest::TestPlatform test{nullptr, assets};
    kv::Scene scene{test.platform};
    std::unique_ptr<kv::SdlOffscreenTarget> target = kv::SdlOffscreenTarget::create(test.resources);

    // A child of `parent` at canvas rect (x, y, w, h) relative to the parent's lower-left corner.
    kv::Node& box(kv::Node& parent, const std::string& name, kv::Rect r) { return kvtest::childAt(parent, name, r); }
    kv::Node& colourBox(kv::Node& parent, const std::string& name, kv::Rect r, kv::Color c)
    {
        kv::Node& node = box(parent, name, r);
        node.addImage().setColor(c);
        return node;
    }
    kv::Node& spriteBox(kv::Node& parent, const std::string& name, kv::Rect r, const std::string& sprite)
    {
        kv::Node& node = box(parent, name, r);
        node.addImage().setSprite(sprite);
        return node;
    }
    kv::Node& label(kv::Node& parent, kv::Rect r, const std::string& text, kv::TextAlign align)
    {
        // All labels share this name, so a test that wants to change one later keeps the returned
        // node instead of searching for it.
        kv::Node& node = box(parent, "label", r);
        kv::Text& t = node.addText();
        t.setText(text);
        t.setFontSize(40);
        t.setAlign(align);
        t.setWrap(false);
        return node;
    }
    // Takes canvas units with y up, the same system as the rects of nodes below the root.
    std::uint32_t at(float x, float y) const { return target->canvasPixel({x, y}); }
    // Lit pixels (brighter than the background) in a canvas rect, sampled every 2 units.
    int litPixels(kv::Rect r) const
    {
        // A sample counts as lit when one of its colour channels is more than 40 above black. With
        // a step of 2, a rect of 100 x 100 gives at most 50 * 50 = 2500, so the limits in the
        // tests are numbers of samples, not of pixels.
        int lit = 0;
        for (float y = r.y; y < r.y + r.h; y += 2)
            for (float x = r.x; x < r.x + r.w; x += 2)
                if (!near(at(x, y), kBlack, 40)) ++lit;
        return lit;
    }
    void draw()
    {
        // Positions and sizes changed since the last frame have to be laid out before the target
        // reads them.
        scene.layout();
        target->draw(scene);
    }
};

TEST_F(SdlRendererTest, WritesTheFrameAsANonBlankPngWithImagesWhereTheirRectsAre)
{
    ASSERT_NE(target, nullptr);
    // Near the bottom of the canvas: the top of the PNG must stay black.
    colourBox(scene.root(), "low", {100, 50, 300, 200}, {0, 0, 1, 1});
    spriteBox(scene.root(), "high", {600, 1500, 200, 300}, "images/red");
    draw();

    std::string png = kvtest::makeTempDir("karvost-sdl-shot") + "/frame.png";
    ASSERT_TRUE(target->saveScreenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load picks a pixel format to suit the file. The conversion makes each pixel one 32-bit
    // ARGB value, which png_at relies on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(image->w, 1080);
    ASSERT_EQ(image->h, 1920);
    auto png_at = [&](int x, int y) { return static_cast<std::uint32_t*>(image->pixels)[y * image->pitch / 4 + x]; };
    // Canvas (250, 150) is 1920 - 150 rows from the top of the picture.
    EXPECT_COLOR(png_at(250, 1920 - 150), kBlue);
    // The middle of "high", canvas (700, 1650), is row 270 of the picture.
    EXPECT_COLOR(png_at(700, 1920 - 1650), kRed);
    // Row 150 from the top is canvas y 1770, where nothing stands. A picture written upside down
    // would be blue here.
    EXPECT_COLOR(png_at(250, 150), kBlack);
    // Canvas y 1400 is 100 below the lower edge of "high".
    EXPECT_COLOR(png_at(700, 1920 - 1400), kBlack);
    SDL_FreeSurface(image);
}

TEST_F(SdlRendererTest, ScreenshotBeforeAnyFrameFails)
{
    EXPECT_FALSE(target->saveScreenshot(kvtest::makeTempDir("karvost-sdl-shot") + "/none.png"));
}

TEST_F(SdlRendererTest, ChildrenAndLaterSiblingsDrawAboveAndHiddenNodesNotAtAll)
{
    kv::Node& parent = colourBox(scene.root(), "parent", {0, 0, 400, 400}, {1, 0, 0, 1});
    colourBox(parent, "child", {0, 0, 200, 200}, {0, 1, 0, 1});
    // Covers part of "child", though that lies deeper in the tree: the whole subtree of "parent"
    // is drawn before its later sibling.
    colourBox(scene.root(), "later", {100, 100, 50, 50}, {0, 0, 1, 1});
    colourBox(parent, "hidden", {300, 300, 100, 100}, {1, 1, 1, 1}).setActive(false);
    kv::Node& off = colourBox(scene.root(), "offParent", {500, 500, 100, 100}, {1, 1, 1, 1});
    // Stays active itself; it must vanish because its parent is switched off.
    colourBox(off, "inHiddenParent", {0, 0, 50, 50}, {0, 1, 0, 1});
    off.setActive(false);
    draw();

    EXPECT_COLOR(at(300, 100), kRed);
    EXPECT_COLOR(at(50, 50), kGreen);
    EXPECT_COLOR(at(120, 120), kBlue);
    // Inside the rect of "hidden", so the parent's red has to show through.
    EXPECT_COLOR(at(350, 350), kRed);
    EXPECT_COLOR(at(520, 520), kBlack);
}

TEST_F(SdlRendererTest, ANodeScaledToNothingDrawsNothingOfItsSubtree)
{
    kv::Node& popup = box(scene.root(), "popup", {0, 0, 1080, 1920});
    popup.addImage().setColor({0, 0, 1, 1});
    label(popup, {240, 900, 600, 120}, "Let's go", kv::TextAlign::MiddleCenter);
    // One axis at a time is enough to leave no area, even though the other keeps its full size.
    // The label is there because a text is drawn from its own texture and could slip past a check
    // made for images alone.
    for (kv::Vec3 scale : {kv::Vec3{0, 1, 1}, kv::Vec3{1, 0, 1}}) {
        popup.setScale(scale);
        draw();
        EXPECT_EQ(litPixels({0, 0, 1080, 1920}), 0) << "scale " << scale.x << ", " << scale.y;
    }
    // The counter-check: without it, a popup that never draws would pass the part above.
    popup.setScale({1, 1, 1});
    draw();
    EXPECT_GT(litPixels({240, 900, 600, 120}), 100) << "the same popup at full scale";
}

TEST_F(SdlRendererTest, HalfTransparentBackdropDarkensWhatIsBehindIt)
{
    colourBox(scene.root(), "panel", {0, 0, 1080, 960}, {1, 1, 1, 1});
    colourBox(scene.root(), "dialog", {100, 1000, 200, 200}, {0, 1, 0, 1});
    kv::Node& backdrop = scene.root().createChild("backdrop");
    backdrop.stretchToParent();
    // Half black over white leaves 255 * 0.5, about 0x80, in each channel, and over pure green
    // just the green channel at 0x80. "onTop" is added after the backdrop and so keeps its full
    // white.
    backdrop.addImage().setColor({0, 0, 0, 0.5f});
    colourBox(scene.root(), "onTop", {600, 100, 100, 100}, {1, 1, 1, 1});
    draw();

    EXPECT_COLOR(at(300, 300), 0xFF808080);
    EXPECT_COLOR(at(150, 1100), 0xFF008000);
    EXPECT_COLOR(at(650, 150), kWhite);
}

TEST_F(SdlRendererTest, ScrollViewsClipTheirSubtreeAndNestedClipsIntersect)
{
    kv::Node& outer = box(scene.root(), "outer", {100, 100, 400, 400});
    outer.addScrollView();
    kv::Node& content = box(outer, "Content", {0, 0, 400, 1000});
    // The content starts at canvas (100, 100), so this box covers 150 to 250 both ways, while
    // "beyond" begins at y 700, above the outer view's top edge at 500.
    colourBox(content, "inside", {50, 50, 100, 100}, {0, 1, 0, 1});
    colourBox(content, "beyond", {50, 600, 100, 100}, {1, 0, 0, 1});  // above the view
    kv::Node& inner = box(outer, "inner", {200, 200, 400, 400});      // sticks out of outer
    // On the canvas inner reaches from 300 to 700 and outer from 100 to 500, so just 300 to 500
    // may show. If the inner clip replaced the outer one instead of being cut by it, the points at
    // 550 below would be blue.
    inner.addScrollView();
    colourBox(inner, "wide", {0, 0, 400, 400}, {0, 0, 1, 1});
    draw();

    EXPECT_COLOR(at(200, 200), kGreen);
    EXPECT_COLOR(at(200, 750), kBlack);  // where "beyond" would be
    EXPECT_COLOR(at(400, 400), kBlue);   // inside both
    EXPECT_COLOR(at(550, 400), kBlack);  // inside inner only
    EXPECT_COLOR(at(400, 550), kBlack);
}

TEST_F(SdlRendererTest, SlicedTiledFilledAndAspectKeepingImages)
{
    kv::Node& sliced = spriteBox(scene.root(), "sliced", {0, 0, 600, 200}, "images/framed");
    sliced.image()->setType(kv::ImageType::Sliced);
    // The border is given in pixels of the 30 x 30 sprite and matches the frame painted into it.
    sliced.image()->setBorder(10, 10, 10, 10);
    spriteBox(scene.root(), "stretched", {0, 300, 600, 200}, "images/framed");
    kv::Node& tiled = spriteBox(scene.root(), "tiled", {0, 600, 200, 20}, "images/halves");
    tiled.image()->setType(kv::ImageType::Tiled);
    kv::Node& bar = colourBox(scene.root(), "bar", {0, 700, 400, 50}, {1, 1, 1, 1});
    // A quarter of 400 is 100 units, so the samples at 90 and 110 lie just on either side of the
    // end.
    bar.image()->setFillAmount(0.25f);
    kv::Node& aspect = spriteBox(scene.root(), "aspect", {0, 800, 200, 200}, "images/tall");
    aspect.image()->setPreserveAspect(true);
    kv::Node& centred = spriteBox(scene.root(), "centred", {300, 800, 200, 200}, "images/tall");
    centred.image()->setPreserveAspect(true);
    // Moving the pivot alone would shift the box. The position is set anew to the middle of the
    // same rect, (400, 900), so the picture should cover x 350 to 450 with equal room on both
    // sides.
    centred.setPivot({0.5f, 0.5f});
    centred.setAnchoredPosition({400, 900});
    draw();

    // Sliced: the border stays 10 units, the middle stretches.
    EXPECT_COLOR(at(5, 100), kBlue);
    // 15 units in is past the 10-unit border. Plain stretching would still show blue here, since
    // 10 of 30 pixels would become 200 of 600 units.
    EXPECT_COLOR(at(15, 100), kGreen);
    // The upper border covers y 190 to 200, so 195 is in it and 185 on the next line is not.
    EXPECT_COLOR(at(300, 195), kBlue);
    EXPECT_COLOR(at(300, 185), kGreen);
    // Stretched, the same border is 200 units wide.
    EXPECT_COLOR(at(150, 400), kBlue);
    // Tiled: red, blue, red, blue ... every 10 units.
    EXPECT_COLOR(at(5, 610), kRed);
    EXPECT_COLOR(at(15, 610), kBlue);
    EXPECT_COLOR(at(25, 610), kRed);
    // The tile is 20 units wide, so ten of them fill the 200 units, and 195 is in the blue half of
    // the last.
    EXPECT_COLOR(at(195, 610), kBlue);
    // A quarter of the bar.
    EXPECT_COLOR(at(90, 725), kWhite);
    EXPECT_COLOR(at(110, 725), kBlack);
    // 10:20 picture in a square: 100 wide, the spare room placed by the pivot.
    EXPECT_COLOR(at(50, 900), kGreen);
    EXPECT_COLOR(at(150, 900), kBlack);
    EXPECT_COLOR(at(400, 900), kGreen);
    EXPECT_COLOR(at(340, 900), kBlack);
    EXPECT_COLOR(at(460, 900), kBlack);
}

TEST_F(SdlRendererTest, ColourModulatesSpritesAndAlphaBlends)
{
    spriteBox(scene.root(), "tinted", {0, 0, 100, 100}, "images/white").image()->setColor({1, 0, 0, 1});
    // A quarter of white over the black background: 255 * 0.25 is about 64, or 0x40.
    spriteBox(scene.root(), "faint", {200, 0, 100, 100}, "images/white").image()->setColor({1, 1, 1, 0.25f});
    draw();

    EXPECT_COLOR(at(50, 50), kRed);
    EXPECT_COLOR(at(250, 50), 0xFF404040);
}

TEST_F(SdlRendererTest, RotationTurnsAboutThePivot)
{
    kv::Node& bar = colourBox(scene.root(), "bar", {340, 900, 400, 40}, {0, 1, 0, 1});
    bar.setPivot({0.5f, 0.5f});
    // The middle of the rect given above, 340 + 200 and 900 + 20, so the new pivot leaves the bar
    // where it was.
    bar.setAnchoredPosition({540, 920});
    draw();
    EXPECT_COLOR(at(700, 920), kGreen);
    EXPECT_COLOR(at(540, 1080), kBlack);

    // Turned upright about (540, 920), the bar covers x 520 to 560 and y 720 to 1120. The two
    // sample points swap: the one above the pivot is now covered and the one to its right is free.
    bar.setRotation({0, 0, 90});
    draw();
    EXPECT_COLOR(at(540, 1080), kGreen);
    EXPECT_COLOR(at(700, 920), kBlack);
}

TEST_F(SdlRendererTest, DownloadedPicturesAreDecodedOncePerObjectAndDroppedWhenGone)
{
    auto picture = std::make_shared<kv::Texture>(kv::Texture{encodePng(8, 8, kBlue)});
    kv::Node& node = box(scene.root(), "commander", {0, 0, 100, 100});
    node.addImage().setTexture(picture);
    const kv::SdlImageCache& images = target->renderer().images();

    draw();
    // The second frame shows the same object and must not decode it again.
    draw();
    EXPECT_COLOR(at(50, 50), kBlue);
    EXPECT_EQ(images.decodedCount(), 1u);

    // Made while the first picture is still held, so the two objects cannot share an address.
    auto next = std::make_shared<kv::Texture>(kv::Texture{encodePng(8, 8, kRed)});
    node.image()->setTexture(next);
    // The node let go of the first picture in the line above, and this drops the last reference
    // the test holds. After the next frame the cache must have forgotten it: two decoded in total,
    // one still kept.
    picture.reset();
    draw();
    EXPECT_COLOR(at(50, 50), kRed);
    EXPECT_EQ(images.decodedCount(), 2u);
    EXPECT_EQ(images.downloadedCount(), 1u);

    node.image()->setTexture(nullptr);
    next.reset();
    draw();
    EXPECT_EQ(images.downloadedCount(), 0u);
}

TEST_F(SdlRendererTest, MissingOrUnsafeSpritesDrawThePlaceholderAndLogOncePerPath)
{
    LogCapture log;
    spriteBox(scene.root(), "missing", {0, 0, 160, 160}, "images/nosuchpicture");
    spriteBox(scene.root(), "again", {200, 0, 160, 160}, "images/nosuchpicture");
    spriteBox(scene.root(), "unsafe", {400, 0, 160, 160}, "../images/red");
    // A texture without bytes stands for a download that brought nothing and must end in the same
    // placeholder.
    auto empty = std::make_shared<kv::Texture>();
    box(scene.root(), "failedDownload", {600, 0, 160, 160}).addImage().setTexture(empty);
    draw();
    // A second frame, so that a message written at every draw would be counted twice.
    draw();

    auto isPlaceholder = [](std::uint32_t p) {
        return near(p, kv::SdlImageCache::kPlaceholderLight) || near(p, kv::SdlImageCache::kPlaceholderDark);
    };
    // The first two points are in different squares of the first box's checker; the others are one
    // in each remaining box.
    for (float x : {10.0f, 30.0f, 210.0f, 410.0f, 610.0f}) {
        EXPECT_TRUE(isPlaceholder(at(x, 150))) << "at x " << x << ": " << hex(at(x, 150));
    }
    // Both colours of the checker show.
    EXPECT_NE(at(10, 150), at(30, 150));
    // Two nodes with this path over two frames still make one message.
    EXPECT_EQ(log.count("images/nosuchpicture"), 1);
    EXPECT_EQ(log.count("../images/red' cannot be shown"), 1);
}

TEST_F(SdlRendererTest, AnUnchangedLabelMakesNoNewTextureAndAChangedOneMakesOne)
{
    kv::Node& a = label(scene.root(), {0, 0, 600, 80}, "Metal: 1200", kv::TextAlign::MiddleLeft);
    label(scene.root(), {0, 100, 600, 80}, "Crystal: 300", kv::TextAlign::MiddleLeft);
    draw();
    auto created = target->renderer().textTexturesCreated();
    // One texture for each label.
    EXPECT_EQ(created, 2u);

    draw();
    EXPECT_EQ(target->renderer().textTexturesCreated(), created);

    a.text()->setColor({1, 1, 1, 0.5f});  // alpha is applied when drawing
    draw();
    EXPECT_EQ(target->renderer().textTexturesCreated(), created);

    a.text()->setColor({1, 0, 0, 1});  // the colour is rendered into the texture
    draw();
    EXPECT_EQ(target->renderer().textTexturesCreated(), created + 1);
    // Keeps the expected total in step, so that the next check again asks for exactly one more.
    created += 1;

    // One digit differs, and the label is rendered anew as a single texture while the other label
    // keeps its own.
    a.text()->setText("Metal: 1201");
    draw();
    EXPECT_EQ(target->renderer().textTexturesCreated(), created + 1);
}

TEST_F(SdlRendererTest, TextsAreAlignedInTheirRectAndWrapAtItsWidth)
{
    label(scene.root(), {0, 1000, 1000, 100}, "Left", kv::TextAlign::MiddleLeft);
    label(scene.root(), {0, 800, 1000, 100}, "Right", kv::TextAlign::MiddleRight);
    kv::Node& wrapped =
        label(scene.root(), {0, 200, 300, 500}, "one two three four five six seven eight", kv::TextAlign::UpperLeft);
    wrapped.text()->setWrap(true);
    draw();

    EXPECT_GT(litPixels({0, 1000, 300, 100}), 20);
    // The text ends well before x 400, so light here would mean it was centred or stretched.
    EXPECT_EQ(litPixels({400, 1000, 600, 100}), 0);
    EXPECT_EQ(litPixels({0, 800, 600, 100}), 0);
    EXPECT_GT(litPixels({700, 800, 300, 100}), 20);
    // Wrapped: at least three lines of about 47 pixels from the top, nothing right of the rect.
    EXPECT_GT(litPixels({0, 660, 300, 40}), 20);
    // The rect's top is at y 700, so with lines of about 47 the third runs from about 606 down to
    // 559, and this band lies within it.
    EXPECT_GT(litPixels({0, 565, 300, 35}), 20);
    EXPECT_EQ(litPixels({310, 200, 600, 500}), 0);
}

TEST_F(SdlRendererTest, ATextDrawsOverItsOwnImageAndOverflowsARectOfNoSize)
{
    kv::Node& button = label(scene.root(), {100, 100, 400, 100}, "OK OK OK OK", kv::TextAlign::MiddleCenter);
    // Added after the text, yet it must end up beneath it: the order of adding does not decide
    // what is on top within one node.
    button.addImage().setColor({0, 0, 1, 1});
    // With no width to align in, the text has to spread evenly from the point. The two counts
    // below look left and right of x 540.
    kv::Node& point = label(scene.root(), {540, 1500, 0, 0}, "centred on its pivot", kv::TextAlign::MiddleCenter);
    point.setPivot({0.5f, 0.5f});
    draw();

    int white = 0;
    for (float x = 110; x < 490; x += 1)
        if (near(at(x, 150), kWhite, 60)) ++white;
    EXPECT_GT(white, 10);
    EXPECT_GT(litPixels({400, 1480, 120, 40}), 10);
    EXPECT_GT(litPixels({560, 1480, 120, 40}), 10);
}

TEST_F(SdlRendererTest, ControlsWithoutImagesGetBuiltInLooks)
{
    // None of these nodes gets an image, so whatever appears is drawn for the control itself.
    kv::Node& off = box(scene.root(), "off", {100, 100, 80, 80});
    off.addToggle();
    kv::Node& on = box(scene.root(), "on", {300, 100, 80, 80});
    on.addToggle().setIsOn(true);
    kv::Node& field = box(scene.root(), "field", {100, 300, 600, 90});
    field.addInputField().setPlaceholder("user name");
    kv::Node& typed = box(scene.root(), "typed", {100, 500, 600, 90});
    typed.addInputField().setText("pilot");
    typed.inputField()->setPassword(true);
    kv::Node& slider = box(scene.root(), "slider", {100, 700, 600, 60});
    slider.addSlider().setValue(1);
    kv::Node& dropdown = box(scene.root(), "dropdown", {100, 900, 600, 90});
    dropdown.addDropdown().setOptions({"Andromeda", "Orion"});
    draw();

    // The check shows only when on: a point on its stroke is the frame's fill in an off box.
    std::uint32_t offMiddle = at(148, 140);
    // Both points are 48 right and 40 up from the corner of their box, so the state of the toggle
    // is what makes them differ.
    std::uint32_t onMiddle = at(348, 140);
    EXPECT_FALSE(near(offMiddle, onMiddle, 30)) << hex(offMiddle) << " " << hex(onMiddle);
    // Placeholder and password dots are drawn inside the fields.
    EXPECT_GT(litPixels({120, 310, 300, 70}), 20);
    // The dots stay near the left end of the field, as five letters were typed.
    EXPECT_GT(litPixels({120, 510, 150, 70}), 20);
    // The knob of a full slider sits at the right end.
    EXPECT_FALSE(near(at(670, 730), at(130, 730), 30));
    // Caption and arrow.
    EXPECT_GT(litPixels({120, 910, 300, 70}), 20);
    // The last 60 units of the box, to the right of where the caption was looked for.
    EXPECT_GT(litPixels({640, 920, 50, 50}), 10);
}

TEST_F(SdlRendererTest, AFocusedFieldShowsACaret)
{
    kv::Node& field = box(scene.root(), "field", {100, 300, 600, 90});
    field.addInputField();
    draw();
    // A narrow strip just inside the field's left edge, where the caret of an empty field stands.
    // It must be dark without focus, or the second count would prove nothing.
    kv::Rect start{110, 310, 10, 70};
    EXPECT_EQ(litPixels(start), 0);
    field.inputField()->setFocused(true);
    draw();
    EXPECT_GT(litPixels(start), 5);
}

TEST_F(SdlRendererTest, SpritesDrawnAtANewSizeGetOneCopyEachAndKeepIt)
{
    kv::Node& sliced = spriteBox(scene.root(), "sliced", {0, 0, 600, 200}, "images/framed");
    sliced.image()->setType(kv::ImageType::Sliced);
    sliced.image()->setBorder(10, 10, 10, 10);
    spriteBox(scene.root(), "asItIs", {0, 300, 30, 30}, "images/framed");
    // Same sprite, border and size as "sliced", so the two can share a copy.
    kv::Node& twin = spriteBox(scene.root(), "twin", {0, 400, 600, 200}, "images/framed");
    twin.image()->setType(kv::ImageType::Sliced);
    twin.image()->setBorder(10, 10, 10, 10);
    const kv::SdlSpriteCopies& copies = target->renderer().copies();
    draw();
    EXPECT_EQ(copies.made(), 1u) << "one copy for both slices of one size; none at the sprite's own size";

    sliced.setAnchoredPosition({20, 0});
    draw();
    EXPECT_EQ(copies.made(), 1u) << "moved, not resized";
    // The box now starts at x 20, so 25 is in its border and 35 just past it.
    EXPECT_COLOR(at(25, 100), kBlue);
    EXPECT_COLOR(at(35, 100), kGreen);

    sliced.setSizeDelta({700, 200});
    draw();
    // The counter adds up copies made so far. The twin still has the old size and goes on with the
    // first copy.
    EXPECT_EQ(copies.made(), 2u) << "a new size, a new copy";
    // The box ends at 20 + 700 = 720 and its right border starts at 710, so 715 is in the border
    // and 700 is not.
    EXPECT_COLOR(at(715, 100), kBlue);
    EXPECT_COLOR(at(700, 100), kGreen);
}

TEST_F(SdlRendererTest, ASpinningSpriteComesBackToTheCopiesMadeForItsFirstTurn)
{
    kv::Node& spinner = spriteBox(scene.root(), "spinner", {440, 860, 200, 200}, "images/halves");
    spinner.setPivot({0.5f, 0.5f});
    spinner.setAnchoredPosition({540, 960});
    const kv::SdlSpriteCopies& copies = target->renderer().copies();
    float angle = 0;
    auto turn = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // About 3.33 degrees a frame, so 108 frames turn by 360. fmod keeps the angle between
            // -360 and 0 instead of letting it grow with the number of frames.
            angle = std::fmod(angle - 200.0f / 60, 360.0f);
            spinner.setRotation({0, 0, angle});
            draw();
        }
    };
    turn(108);  // one turn and a bit at 200 degrees a second
    auto afterOneTurn = copies.made();
    // Fewer copies than the 108 frames drawn, so frames at neighbouring angles have to share one.
    EXPECT_LE(afterOneTurn, 92u);
    // Two more turns pass the same angles again and must find a copy for each of them.
    turn(216);
    EXPECT_EQ(copies.made(), afterOneTurn);
    // Turned a half turn, the red half is on the right.
    spinner.setRotation({0, 0, 180});
    draw();
    EXPECT_COLOR(at(600, 960), kRed);
    EXPECT_COLOR(at(480, 960), kBlue);
}

TEST_F(SdlRendererTest, AMegabyteOfTextIsRenderedOnlyAsFarAsItsBoxAndTheScreenCouldShow)
{
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "Colony of the outer rim ";
    kv::Node& wrapped = label(scene.root(), {100, 1000, 600, 200}, huge, kv::TextAlign::UpperLeft);
    wrapped.text()->setWrap(true);
    // The same text without wrapping, so here it is the length of one line that has to be cut off
    // and not the number of lines.
    label(scene.root(), {100, 600, 600, 80}, huge, kv::TextAlign::MiddleLeft);
    draw();

    EXPECT_GT(litPixels({100, 1100, 600, 100}), 50);
    EXPECT_GT(litPixels({100, 600, 600, 80}), 50);
    // Both textures together: the lines of 600 pixels that a screen's height holds at the narrowest
    // glyph (a few screens of ordinary text) and one line past the screen's width, not the
    // gigabytes the whole texts would make after minutes of wrapping.
    EXPECT_EQ(target->renderer().textTexturesCreated(), 2u);
    // 24 MiB at four bytes a pixel is about 6.3 million pixels, or three canvases of 1080 x 1920.
    EXPECT_LT(target->renderer().texts().cachedBytes(), 24u << 20);
}

TEST_F(SdlRendererTest, ASquareOutputLetterboxesTheCanvas)
{
    // A second target on the same resources; the fixture's own one is not drawn to here.
    auto square = kv::SdlOffscreenTarget::create(test.resources, 1080, 1080);
    ASSERT_NE(square, nullptr);
    kv::Node& all = scene.root().createChild("all");
    all.stretchToParent();
    all.addImage().setColor({1, 1, 1, 1});
    scene.layout();
    square->draw(scene);

    // The canvas is 607.5 pixels wide, centred: bars of 236 pixels on each side.
    EXPECT_COLOR(square->pixel(100, 540), kBlack);
    // The right bar begins at 1080 - 236.25 = 843.75, so this point is well inside it.
    EXPECT_COLOR(square->pixel(1000, 540), kBlack);
    EXPECT_COLOR(square->pixel(540, 540), kWhite);
    // The canvas fills the output's whole height, so there is no bar at the top, even two pixels
    // from the edge.
    EXPECT_COLOR(square->pixel(540, 2), kWhite);
}

}  // namespace
