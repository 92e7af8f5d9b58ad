/*
 * Checks the way from SDL events to input events on a canvas of 1080 x 1920 whose y axis points
 * up. CanvasViewport fits the canvas into the output with bars where the shapes differ, and
 * converts points and rects. SdlEventTranslator takes window coordinates through that mapping and
 * remembers what is pressed, so a move or release depends on the events fed before it. The small
 * builders below make the SDL events, and the fixture feeds them one at a time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/sdl/CanvasViewport.h"
#include "platform/sdl/SdlEventTranslator.h"

namespace {

using kv::InputEvent;
using kv::Vec2;

// A canvas point without a value means that the output point lies in a bar or outside the output.
struct MappingCase {
    const char* what;
    int outputW, outputH;
    Vec2 outputPoint;
    std::optional<Vec2> canvas;
};

TEST(CanvasViewportTest, MapsOutputPointsToCanvasPointsWithTheYAxisFlipped)
{
    // At 1920 x 960 the scale is 960 / 1920 = 0.5, so the canvas is 540 wide and each bar (1920 -
    // 540) / 2 = 690. At 540 x 1200 the bars are 120 high; y = 121 lies one pixel below the top
    // edge, which is 2 canvas units: 1920 - 2 = 1918.
    const MappingCase cases[] = {
        {"canvas size, top-left corner", 1080, 1920, {0, 0}, Vec2{0, 1920}},
        {"canvas size, bottom-right corner", 1080, 1920, {1080, 1920}, Vec2{1080, 0}},
        {"half size", 540, 960, {135, 240}, Vec2{270, 1440}},
        {"wide window: centre", 1920, 960, {960, 480}, Vec2{540, 960}},
        {"wide window: left bar", 1920, 960, {100, 480}, std::nullopt},
        {"wide window: right bar", 1920, 960, {1500, 480}, std::nullopt},
        {"wide window: left edge of the canvas", 1920, 960, {690, 960}, Vec2{0, 0}},
        {"tall window: top bar", 540, 1200, {270, 50}, std::nullopt},
        {"tall window: just inside the top", 540, 1200, {270, 121}, Vec2{540, 1918}},
        {"outside the output", 540, 960, {-5, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto viewport = kv::CanvasViewport::fit(c.outputW, c.outputH);
        auto got = viewport.toCanvas(c.outputPoint);
        // Stops the test on a mismatch, so the expected point can be read below whenever there is
        // a result.
        ASSERT_EQ(got.has_value(), c.canvas.has_value()) << c.what;
        if (!got) continue;
        EXPECT_NEAR(got->x, c.canvas->x, 0.01) << c.what;
        EXPECT_NEAR(got->y, c.canvas->y, 0.01) << c.what;
        // And back.
        Vec2 out = viewport.toOutput(*got);
        EXPECT_NEAR(out.x, c.outputPoint.x, 0.01) << c.what;
        EXPECT_NEAR(out.y, c.outputPoint.y, 0.01) << c.what;
    }
}

TEST(CanvasViewportTest, CanvasRectsLandUpsideDownAndScaled)
{
    auto viewport = kv::CanvasViewport::fit(540, 1200);  // 540 x 960 canvas, 120-pixel bars
    kv::Rect out = viewport.toOutput(kv::Rect{100, 0, 200, 100});
    EXPECT_FLOAT_EQ(out.x, 50);
    // The rect stands on the canvas's bottom edge, at 120 + 960 in the output. Its output y is
    // that of its upper edge, 50 pixels higher.
    EXPECT_FLOAT_EQ(out.y, 120 + 960 - 50);
    EXPECT_FLOAT_EQ(out.w, 100);
    EXPECT_FLOAT_EQ(out.h, 50);
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and movement are in window units with y pointing down, so a negative dy is a move up.
SDL_Event mouseMotion(int x, int y, int dx = 0, int dy = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Unlike the mouse, fingers give their place as a fraction of the window, from 0 to 1.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event keyDown(SDL_Keycode key, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A window of 540 x 960 mouse units drawn on 1080 x 1920 pixels, like a high-density screen; or,
// with the wide geometry, a landscape window with bars left and right.
class SdlEventTranslatorTest : public ::testing::Test {
protected:
    kv::SdlEventTranslator translator;
    std::vector<InputEvent> out;

    // The window's size comes first, then the output's in pixels: here one mouse unit is two
    // pixels, and one pixel is one canvas unit.
    void SetUp() override { translator.setGeometry(540, 960, 1080, 1920); }
    // Returns the fixture's own vector, which the next call clears. References kept from earlier
    // calls name the same vector, so check a result before feeding the next event.
    std::vector<InputEvent>& feed(const SDL_Event& e)
    {
        out.clear();
        translator.translate(e, out);
        return out;
    }
};

TEST_F(SdlEventTranslatorTest, MouseClicksBecomePointerEventsOnTheCanvas)
{
    // (135, 240) becomes pixel (270, 480), and with the y axis turned 1920 - 480 = 1440.
    auto& down = feed(mouseButton(SDL_MOUSEBUTTONDOWN, 135, 240));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, InputEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(down[0].position.x, 270);
    EXPECT_FLOAT_EQ(down[0].position.y, 1440);
    EXPECT_TRUE(translator.pointerPressed());

    auto& move = feed(mouseMotion(140, 230, 5, -10));
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].type, InputEvent::Type::PointerMove);
    EXPECT_FLOAT_EQ(move[0].delta.x, 10);
    EXPECT_FLOAT_EQ(move[0].delta.y, 20);  // the mouse went up the window: up the canvas

    auto& up = feed(mouseButton(SDL_MOUSEBUTTONUP, 140, 230));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, InputEvent::Type::PointerUp);
    EXPECT_FALSE(translator.pointerPressed());

    // Only the left button makes pointer events here.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)).empty());
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10)).empty());  // no press to end
}

TEST_F(SdlEventTranslatorTest, PressesInTheBarsAreIgnoredButAPressThatLeavesTheCanvasEnds)
{
    translator.setGeometry(1920, 960, 1920, 960);  // canvas 540 wide from x 690
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 480)).empty());
    EXPECT_FALSE(translator.pointerPressed());
    // Without a press, a move over a bar gives nothing; the drag below is reported from the same
    // kind of place because its press began on the canvas.
    EXPECT_TRUE(feed(mouseMotion(100, 480)).empty());

    ASSERT_EQ(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 960, 480)).size(), 1u);
    auto& drag = feed(mouseMotion(1800, 480));
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_FLOAT_EQ(drag[0].position.x, 1080);  // held at the right edge
    // The release lies right of the canvas and above the window. It must still arrive, held at the
    // top right corner, or the press would never end.
    auto& up = feed(mouseButton(SDL_MOUSEBUTTONUP, 1800, -40));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, InputEvent::Type::PointerUp);
    EXPECT_FLOAT_EQ(up[0].position.x, 1080);
    EXPECT_FLOAT_EQ(up[0].position.y, 1920);
}

TEST_F(SdlEventTranslatorTest, FingersAreTrackedByIdInNormalisedWindowCoordinates)
{
    auto& down = feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, InputEvent::Type::FingerDown);
    EXPECT_EQ(down[0].fingerId, 7);
    EXPECT_FLOAT_EQ(down[0].position.x, 270);
    EXPECT_FLOAT_EQ(down[0].position.y, 1440);
    // The second finger goes down while the first is still held; both are counted, each under its
    // own id.
    ASSERT_EQ(feed(finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f)).size(), 1u);
    EXPECT_EQ(translator.fingersDown(), 2u);

    EXPECT_EQ(feed(finger(SDL_FINGERMOTION, 7, 0.3f, 0.3f))[0].type, InputEvent::Type::FingerMove);
    EXPECT_TRUE(feed(finger(SDL_FINGERMOTION, 99, 0.3f, 0.3f)).empty());  // never went down
    // Lifting one finger must leave the other one tracked.
    EXPECT_EQ(feed(finger(SDL_FINGERUP, 7, 0.3f, 0.3f))[0].type, InputEvent::Type::FingerUp);
    EXPECT_EQ(translator.fingersDown(), 1u);
}

TEST_F(SdlEventTranslatorTest, WheelKeepsItsDirectionAndFlippedWheelsAreTurnedBack)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.mouseX = 270;
    e.wheel.mouseY = 480;
    e.wheel.preciseY = 1.5f;
    auto& normal = feed(e);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].type, InputEvent::Type::Wheel);
    // The wheel's amount is not scaled like a distance: 1.5 stays 1.5, while the mouse position is
    // mapped as usual.
    EXPECT_FLOAT_EQ(normal[0].delta.y, 1.5f);
    EXPECT_FLOAT_EQ(normal[0].position.x, 540);
    EXPECT_FLOAT_EQ(normal[0].position.y, 960);

    // SDL sets this when the system has reversed the scrolling; the sign is turned so that the
    // amount means the same either way.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_FLOAT_EQ(feed(e)[0].delta.y, -1.5f);
}

TEST_F(SdlEventTranslatorTest, KeysByNameRepeatsOnlyForEditingKeysAndTypedText)
{
    struct KeyCase {
        SDL_Keycode key;
        std::optional<std::string> name;
    };
    // Several keys may share a name: both Enter keys give "Return", and the back key acts as
    // "Escape". Keys without a value have no name and, as F5 shows below, produce no event.
    const KeyCase cases[] = {{SDLK_RETURN, "Return"},
                             {SDLK_KP_ENTER, "Return"},
                             {SDLK_ESCAPE, "Escape"},
                             {SDLK_AC_BACK, "Escape"},
                             {SDLK_BACKSPACE, "Backspace"},
                             {SDLK_TAB, "Tab"},
                             {SDLK_UP, "Up"},
                             {SDLK_DOWN, "Down"},
                             {SDLK_LEFT, "Left"},
                             {SDLK_RIGHT, "Right"},
                             {SDLK_a, "A"},
                             {SDLK_z, "Z"},
                             {SDLK_0, "0"},
                             {SDLK_9, "9"},
                             {SDLK_F1, std::nullopt},
                             {SDLK_LSHIFT, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(kv::SdlEventTranslator::keyName(c.key), c.name) << c.key;

    ASSERT_EQ(feed(keyDown(SDLK_q)).size(), 1u);
    EXPECT_EQ(out[0].key, "Q");
    // Holding Backspace goes on deleting, but a held Return must not confirm again and again.
    EXPECT_EQ(feed(keyDown(SDLK_BACKSPACE, true)).size(), 1u);
    EXPECT_TRUE(feed(keyDown(SDLK_RETURN, true)).empty());
    EXPECT_TRUE(feed(keyDown(SDLK_F5)).empty());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is an array of fixed size; snprintf keeps within it and ends it with a NUL.
    // The typed text comes through as UTF-8, apart from the key names.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é1");
    auto& typed = feed(text);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].type, InputEvent::Type::TextInput);
    EXPECT_EQ(typed[0].text, "é1");
}

}  // namespace
