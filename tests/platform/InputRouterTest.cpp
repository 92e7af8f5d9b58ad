/*
 * Feeds pointer, key, text and wheel events to a router over a small scene and checks which node
 * takes each one and what its control does. Nodes are placed by fixed screen coordinates, so each
 * test can work out by hand which rectangles a point falls in. Most input goes in through
 * handle(), which finds the target by position, while tap() and typeInto() name a node directly
 * and return an error text when it cannot take the input. The cases cover stacking order, hidden
 * and disabled nodes, covering views, cancelled presses, text fields, open dropdown lists,
 * sliders, scrolling and nodes destroyed in mid-press.
 */
#include <gtest/gtest.h>

#include "platform/InputRouter.h"
#include "platform/Scene.h"
#include "support/TestPlatform.h"

namespace {

using Type = kv::InputEvent::Type;

class InputRouterTest : public ::testing::Test {
protected:
    // The order of these three matters: the scene is built from the platform, and the router from
    // the scene and the platform's input. They are destroyed in reverse, so the router goes first.
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    kv::InputRouter router{scene, test.input};

    // With anchors and pivot all at zero, `pos` is the offset of the node's lower left corner from
    // the parent's, and y grows upwards. Under the root, `pos` and `size` are therefore the node's
    // screen rectangle. The parent owns the node; the caller only gets a reference.
    kv::Node& box(kv::Node& parent, const std::string& name, kv::Vec2 pos, kv::Vec2 size)
    {
        kv::Node& node = parent.createChild(name);
        node.setAnchors({0, 0}, {0, 0});
        node.setPivot({0, 0});
        node.setAnchoredPosition(pos);
        node.setSize(size);
        return node;
    }
    // Press and release share one point with no move between them, which is what the router counts
    // as a tap.
    void tapAt(kv::Vec2 p)
    {
        router.handle({Type::PointerDown, p});
        router.handle({Type::PointerUp, p});
    }
};

TEST_F(InputRouterTest, TapGoesToTheTopmostTargetAndItsControl)
{
    int below = 0, above = 0;
    kv::Node& back = box(scene.root(), "back", {0, 0}, {500, 500});
    kv::Connection kept1 = back.addButton().onClick.add([&] { below++; });
    // `front` spans 100 to 300 on both axes, so (150, 150) lies in both boxes and must go to the
    // later sibling, while (50, 50) lies in `back` alone.
    kv::Node& front = box(scene.root(), "front", {100, 100}, {200, 200});
    kv::Connection kept2 = front.addButton().onClick.add([&] { above++; });
    kv::Node& label = box(front, "label", {0, 0}, {200, 200});
    label.addImage();  // a picture on the button passes the tap to the button

    tapAt({150, 150});
    tapAt({50, 50});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    front.button()->setInteractable(false);
    tapAt({150, 150});
    EXPECT_EQ(above, 1) << "a disabled button swallows the tap without acting";
    EXPECT_EQ(below, 1);

    front.setActive(false);
    tapAt({150, 150});
    EXPECT_EQ(below, 2) << "a hidden node takes no taps";
}

// The start-up popup after its fifth start: squeezed to nothing sideways, its button of no width
// on the line x = 540 where the login button is too.
TEST_F(InputRouterTest, NothingScaledToNothingOrWithoutAreaTakesATap)
{
    int logins = 0, popups = 0;
    kv::Node& login = box(scene.root(), "login", {240, 900}, {600, 120});
    kv::Connection kept1 = login.addButton().onClick.add([&] { logins++; });
    kv::Node& popup = box(scene.root(), "popup", {0, 0}, {1080, 1920});
    popup.setScale({0, 1, 1});
    kv::Node& go = box(popup, "go", {240, 900}, {600, 120});
    kv::Connection kept2 = go.addButton().onClick.add([&] { popups++; });
    // (540, 960) is the centre of the login button: 240 + 600 / 2 and 900 + 120 / 2. `popup` and
    // `go` come later and would win there, but the zero x scale leaves them no width.
    tapAt({540, 960});
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(logins, 1);

    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_FALSE((kv::Rect{540, 0, 0, 1920}.contains({540, 960}))) << "no width, no point inside";
    EXPECT_FALSE((kv::Rect{0, 960, 1080, 0}.contains({540, 960})));
    EXPECT_TRUE((kv::Rect{540, 900, 10, 10}.contains({540, 900}))) << "edges of a real rect are inside";
}

// A full-screen view over another: its empty parts take no taps, and neither does what it covers.
TEST_F(InputRouterTest, AViewCoveringTheScreenKeepsTapsFromTheViewsBeneath)
{
    int hiddenButton = 0;
    kv::Node& below = box(scene.root(), "registrationView", {0, 0}, {1080, 1920});
    kv::Node& submit = box(below, "submit", {100, 100}, {300, 300});
    kv::Connection kept = submit.addButton().onClick.add([&] { hiddenButton++; });
    kv::Node& above = box(scene.root(), "gameView", {0, 0}, {1080, 1920});
    // The bar takes only y 1700 to 1920, so (200, 200) falls on a part of the view that has no
    // image. The tap is stopped there all the same, and hitTest gives null instead of the covering
    // view.
    box(above, "TopBar", {0, 1700}, {1080, 220}).addImage();
    tapAt({200, 200});
    EXPECT_EQ(hiddenButton, 0);
    EXPECT_EQ(router.hitTest({200, 200}), nullptr);

    // A view that leaves part of the screen free does not cover.
    above.setSize({1080, 1000});
    // The view now spans y 920 to 1920. (200, 200) is beneath its lower edge and reaches `submit`,
    // which spans 100 to 400.
    above.setAnchoredPosition({0, 920});
    tapAt({200, 200});
    EXPECT_EQ(hiddenButton, 1);
    above.setSize({1080, 1920});
    above.setAnchoredPosition({0, 0});
    above.setActive(false);
    tapAt({200, 200});
    EXPECT_EQ(hiddenButton, 2) << "a hidden view covers nothing";

    // A layer over every view whose own image lets taps through.
    above.setActive(true);
    // The view is active and full size again, as in the first case where it blocked the tap. The
    // image that is no raycast target is the one difference, and it opens the way to `submit`.
    above.addImage().setRaycastTarget(false);
    tapAt({200, 200});
    EXPECT_EQ(hiddenButton, 3);
}

TEST_F(InputRouterTest, PressThatMovesAwayIsNoTap)
{
    int clicks = 0;
    kv::Node& button = box(scene.root(), "b", {0, 0}, {300, 300});
    kv::Connection kept3 = button.addButton().onClick.add([&] { clicks++; });
    router.handle({Type::PointerDown, {10, 10}});
    // x = 250 is still inside the 300 wide button, so the release lands on the node that was
    // pressed. It is the 240 units travelled that cancel the click, not leaving the button.
    router.handle({Type::PointerMove, {250, 10}});
    router.handle({Type::PointerUp, {250, 10}});
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouterTest, FocusTypingAndTapOnDisabled)
{
    kv::Node& name = box(scene.root(), "name", {0, 0}, {400, 100});
    auto& field = name.addInputField();
    field.setCharacterLimit(5);
    std::string ended;
    kv::Connection kept4 = field.onEndEdit.add([&](const std::string& t) { ended = t; });

    // An empty optional means the tap was accepted; otherwise it holds the reason as text.
    EXPECT_EQ(router.tap(name), std::nullopt);
    EXPECT_TRUE(field.focused());
    // The empty values skip the position, the wheel amount and a number, so the key name is the
    // fifth member and the typed text the sixth. The text has six characters in seven bytes; with
    // a limit of 5 the "!" is dropped and six bytes stay.
    router.handle({Type::TextInput, {}, {}, 0, "", "h\xC3\xA9llo!"});
    EXPECT_EQ(field.text(), "h\xC3\xA9llo") << "the limit counts characters, not bytes";
    router.handle({Type::Key, {}, {}, 0, "Backspace"});
    EXPECT_EQ(field.text(), "h\xC3\xA9ll");
    // Return ends the edit: focus goes and onEndEdit hands over the final text. The router also
    // notes the key in the platform's input, where it stays readable until the next beginFrame().
    router.handle({Type::Key, {}, {}, 0, "Return"});
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ended, "h\xC3\xA9ll");
    EXPECT_TRUE(test.input.keyPressed("Return"));
    router.beginFrame();
    EXPECT_FALSE(test.input.keyPressed("Return")) << "keys count for one frame";

    field.setPassword(true);
    // Four bullets of three bytes each stand for the four characters of the text, although it is
    // five bytes long.
    EXPECT_EQ(field.displayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");

    field.setInteractable(false);
    auto error = router.tap(name);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("disabled"), std::string::npos);
    name.setActive(false);
    // The field is still disabled here as well, yet the message must mention that it is hidden.
    // The result is dereferenced unchecked, so this line relies on typeInto() returning an error.
    EXPECT_NE(router.typeInto(name, "x")->find("hidden"), std::string::npos);
}

TEST_F(InputRouterTest, DropdownOpensListAndItemChooses)
{
    kv::Node& pick = box(scene.root(), "pick", {100, 1000}, {600, 100});
    auto& dropdown = pick.addDropdown();
    dropdown.setOptions({"One", "Two", "Three"});
    int chosen = -1;
    kv::Connection kept5 = dropdown.onValueChanged.add([&](int v) { chosen = v; });

    ASSERT_EQ(router.tap(pick), std::nullopt);
    // Tapping the dropdown creates its list as child nodes, one for each option and numbered from
    // 0, so "Item 2" is "Three".
    kv::Node* item = scene.find("pick/List/Item 2");
    ASSERT_NE(item, nullptr);
    // A real tap on the item's place on the screen.
    kv::Rect r = item->screenRect();
    tapAt({r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dropdown.caption(), "Three");
    // Destroyed nodes are freed only at the flush, so the list is checked after it.
    scene.flushDestroyed();
    EXPECT_FALSE(dropdown.expanded());
}

TEST_F(InputRouterTest, OpenListTakesTapsOverLaterSiblings)
{
    kv::Node& pick = box(scene.root(), "pick", {100, 1000}, {600, 100});
    pick.addDropdown().setOptions({"One", "Two"});
    int coverTaps = 0;
    // The cover ends at y = 1000, where `pick` begins, and the list opens downwards over it. As a
    // later sibling the cover would normally win the tap; an open list has to come before it.
    kv::Node& cover = box(scene.root(), "cover", {0, 0}, {1080, 1000});  // where the list opens
    kv::Connection kept6 = cover.addButton().onClick.add([&] { coverTaps++; });
    ASSERT_EQ(router.tap(pick), std::nullopt);
    kv::Rect r = scene.find("pick/List/Item 1")->screenRect();
    tapAt({r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_EQ(pick.dropdown()->value(), 1);
    EXPECT_EQ(coverTaps, 0);
}

TEST_F(InputRouterTest, SliderDragsAndScrollViewScrollsAndClips)
{
    kv::Node& track = box(scene.root(), "track", {100, 100}, {400, 50});
    auto& slider = track.addSlider();
    slider.setRange(0, 10);
    slider.setWholeNumbers(true);
    // The track runs from x = 100 to 500. Dragging to x = 300 is half way, (300 - 100) / 400,
    // which on a range of 0 to 10 gives 5.
    router.handle({Type::PointerDown, {110, 120}});
    router.handle({Type::PointerMove, {300, 120}});
    router.handle({Type::PointerUp, {300, 120}});
    EXPECT_FLOAT_EQ(slider.value(), 5);

    kv::Node& view = box(scene.root(), "view", {0, 600}, {500, 300});
    view.addScrollView();
    view.addImage();
    kv::Node& content = view.createChild("Content");
    // The content hangs from the view's top edge at y = 900 and takes the view's width. At 900
    // high it reaches down to y = 0, while the view shows only y 600 to 900, so `low` starts at y
    // 0 to 100, out of sight.
    content.setAnchors({0, 1}, {1, 1});
    content.setPivot({0.5f, 1});
    content.setSizeDelta({0, 900});
    int lowClicks = 0;
    kv::Node& low = box(content, "low", {0, 0}, {500, 100});  // at the content's bottom, outside the view
    kv::Connection kept7 = low.addButton().onClick.add([&] { lowClicks++; });
    kv::Rect lowRect = low.screenRect();
    ASSERT_LT(lowRect.y + lowRect.h, 600.0f);
    EXPECT_NE(router.hitTest({250, lowRect.y + 10}), &low) << "clipped away by the scroll view";

    // Drag up by 500: the content moves up and stays within its extent (900 - 300 = 600).
    router.handle({Type::PointerDown, {250, 650}});
    router.handle({Type::PointerMove, {250, 1150}});
    router.handle({Type::PointerUp, {250, 1150}});
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 500);
    // The wheel would carry the content past its end, so the offset stops at 600. `low` then spans
    // y 600 to 700, just inside the view, and the tap at y = 650 reaches it.
    router.handle({Type::Wheel, {250, 700}, {0, -5}});
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 600);
    kv::Rect moved = low.screenRect();
    tapAt({250, moved.y + 50});
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(InputRouterTest, DestroyedPressedNodeIsForgotten)
{
    kv::Node& b = box(scene.root(), "b", {0, 0}, {100, 100});
    b.addButton();
    // The press makes the router remember `b` until the release. The flush between the two frees
    // the node, and `b` is a dangling reference from there on.
    router.handle({Type::PointerDown, {50, 50}});
    scene.destroy(&b);
    scene.flushDestroyed();
    router.handle({Type::PointerUp, {50, 50}});  // must not touch the freed node
    SUCCEED();
}

}  // namespace
