/*
 * Tests the window from input to pixels: events pushed into SDL's queue come out as canvas events,
 * and scenes drawn to the window are read back from saved screenshots. The canvas is 1080 x 1920
 * with y pointing up, while window and image rows count down from the top. At 540 x 960 one window
 * pixel is therefore two canvas units, which most of the expected numbers rest on.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

// The real window on SDL's dummy video driver: no display needed, but the same code path as on a
// desktop, events pushed through SDL's own queue.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        libraries = kv::SdlLibraries::open(false);
        ASSERT_NE(libraries, nullptr);
        window = kv::SdlWindow::create(test.resources, 540, 960);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the SDL libraries it was created on are still open.
        window.reset();
        libraries.reset();
    }

    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    std::unique_ptr<kv::SdlLibraries> libraries;
    std::unique_ptr<kv::SdlWindow> window;
};

TEST_F(SdlWindowTest, PushedClicksArriveAtTheirCanvasPointAndQuitClosesTheWindow)
{
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 54;
    down.button.y = 96;
    SDL_PushEvent(&down);
    std::vector<kv::InputEvent> events;
    window->pollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kv::InputEvent::Type::PointerDown);
    // 54 * 2 = 108 across; 96 * 2 = 192 down from the top, which is 1728 counted from the bottom.
    EXPECT_FLOAT_EQ(events[0].position.x, 108);
    EXPECT_FLOAT_EQ(events[0].position.y, 1920 - 192);
    EXPECT_FALSE(window->closeRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    events.clear();
    window->pollEvents(events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(window->closeRequested());
}

TEST_F(SdlWindowTest, TheScreenshotIsTheLastFrameScaledToTheWindow)
{
    kv::Node& low = scene.root().createChild("low");
    // Anchored from the bottom left corner to the right edge at half height, with no extra size,
    // the node fills exactly the lower half of its parent.
    low.setAnchors({0, 0}, {1, 0.5f});
    low.setSizeDelta({0, 0});
    low.addImage().setColor({0, 1, 0, 1});
    scene.layout();
    window->draw(scene);

    std::string png = kvtest::makeTempDir("karvost-window-shot") + "/window.png";
    ASSERT_TRUE(window->saveScreenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted to a known 32-bit layout, so that the pixel reads below do not depend on how the
    // PNG was decoded.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    // The pitch is in bytes and may exceed the row's pixels, so it is divided by four to step in
    // 32-bit pixels.
    auto at = [&](int x, int y) { return static_cast<std::uint32_t*>(image->pixels)[y * image->pitch / 4 + x]; };
    // The mask drops the alpha byte and leaves red, green and blue. Row 900 of 960 is near the
    // bottom of the image.
    EXPECT_EQ(at(270, 900) & 0xFFFFFF, 0x00FF00u);  // the lower half of the canvas
    EXPECT_EQ(at(270, 100) & 0xFFFFFF, 0x000000u);
    SDL_FreeSurface(image);
}

TEST_F(SdlWindowTest, OnlyAFrameThatChangedIsPresentedAndItsScreenshotIsTheWholeFrame)
{
    kv::Node& low = scene.root().createChild("low");
    low.setAnchors({0, 0}, {1, 0.5f});
    low.setSizeDelta({0, 0});
    low.addImage().setColor({0, 1, 0, 1});
    kv::Node& mark = low.createChild("mark");
    mark.setSizeDelta({200, 200});
    mark.addImage().setColor({0, 0, 1, 1});
    scene.layout();
    window->draw(scene);
    EXPECT_EQ(window->framesPresented(), 1u);
    window->draw(scene);
    EXPECT_EQ(window->framesPresented(), 1u) << "nothing changed, nothing presented";

    // The move is far enough that the old and new squares do not overlap: 100 window pixels high,
    // they cover rows 670 to 770 before and 520 to 620 after. Both the uncovered and the newly
    // covered area must be repainted.
    mark.setAnchoredPosition({120, 300});
    mark.image()->setColor({1, 0, 0, 1});
    scene.layout();
    window->draw(scene);
    EXPECT_EQ(window->framesPresented(), 2u);
    EXPECT_FALSE(window->renderer().lastDrawWasFull());

    std::string dir = kvtest::makeTempDir("karvost-window-shot");
    auto pixels = [](const std::string& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        std::vector<std::uint32_t> out;
        if (image)
            for (int y = 0; y < image->h; ++y)
                for (int x = 0; x < image->w; ++x)
                    out.push_back(static_cast<std::uint32_t*>(image->pixels)[y * image->pitch / 4 + x]);
        // SDL_FreeSurface accepts null, so a file that failed to load just yields an empty vector.
        SDL_FreeSurface(image);
        SDL_FreeSurface(loaded);
        return out;
    };
    ASSERT_TRUE(window->saveScreenshot(dir + "/changed.png"));
    // The scene has not changed since the last draw, so without this the next draw would present
    // nothing and both screenshots would show the same partly redrawn frame.
    window->invalidate();
    window->draw(scene);
    ASSERT_TRUE(window->saveScreenshot(dir + "/whole.png"));
    auto changed = pixels(dir + "/changed.png");
    // Checked before comparing: two empty vectors would be equal, and the indexing below needs all
    // the pixels.
    ASSERT_EQ(changed.size(), 540u * 960u);
    EXPECT_TRUE(changed == pixels(dir + "/whole.png"));
    // Half the canvas's size: the mark's centre went from canvas (540, 480) to (660, 780).
    EXPECT_EQ(changed[570 * 540 + 330] & 0xFFFFFF, 0xFF0000u) << "the mark, moved";
    // The old centre, canvas (540, 480), is window column 270 and row (1920 - 480) / 2 = 720. The
    // new one, (660, 780), is column 330 and row 570.
    EXPECT_EQ(changed[720 * 540 + 270] & 0xFFFFFF, 0x00FF00u) << "where the mark was";
}

TEST_F(SdlWindowTest, AResizedWindowMapsClicksThroughItsNewBarsAndAsksForARedraw)
{
    scene.layout();
    window->draw(scene);
    auto revision = scene.revision();
    SDL_SetWindowSize(window->handle(), 960, 960);
    std::vector<kv::InputEvent> events;
    window->pollEvents(events);
    // The resize reaches the scene only when its event is polled, and the higher revision is what
    // shows that a redraw is due.
    EXPECT_GT(scene.revision(), revision);

    // 960 x 960: the canvas is 540 wide from x 210.
    auto click = [&](int x, int y) {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = x;
        down.button.y = y;
        SDL_PushEvent(&down);
        events.clear();
        window->pollEvents(events);
    };
    // Column 100 lies in the left bar, outside the canvas, so the click yields no event at all.
    click(100, 480);
    EXPECT_TRUE(events.empty());
    click(480, 480);
    ASSERT_EQ(events.size(), 1u);
    // (480 - 210) * 2 = 540 across, and (960 - 480) * 2 = 960 up from the bottom.
    EXPECT_FLOAT_EQ(events[0].position.x, 540);
    EXPECT_FLOAT_EQ(events[0].position.y, 960);
}

TEST_F(SdlWindowTest, WaitingReturnsWhenAnEventIsQueuedAndLeavesItForPolling)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    // Queued before the wait starts, so the wait has something to return for at once.
    SDL_PushEvent(&key);
    Uint64 start = SDL_GetTicks64();
    window->waitForEvents(5);
    // SDL_GetTicks64 counts milliseconds, so the wait must end within two seconds.
    EXPECT_LT(SDL_GetTicks64() - start, 2000u);
    std::vector<kv::InputEvent> events;
    window->pollEvents(events);
    // Had the wait taken the event off the queue, nothing would be left here.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "Escape");
}

}  // namespace
