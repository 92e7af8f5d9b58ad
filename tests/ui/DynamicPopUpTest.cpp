// The popup builder on a bare scene: the object tree, the measured bounds and the backdrop taps.
#include <gtest/gtest.h>

#include <memory>

#include "platform/InputEvent.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "support/TestPlatform.h"
#include "ui/DynamicListSize.h"
#include "ui/DynamicPopUp.h"

namespace {

// Gives each test a scene without a screen layout, helpers that build a popup the way its callers
// do, and taps sent through the input router. The members depend on each other in the order they
// are declared: the scene needs the platform, and the router needs the scene and the platform's
// input state.
class DynamicPopUpTest : public ::testing::Test {
protected:
    // The popup is held by a shared_ptr because its view objects keep it alive after the caller
    // lets go. SetName comes after Create, as it names the base object that tests then look up in
    // the scene.
    std::shared_ptr<DynamicPopUp> create(const std::string& name)
    {
        auto popup = std::make_shared<DynamicPopUp>(scene);
        popup->Create();
        popup->SetName(name);
        return popup;
    }

    // Measuring comes first: the background's size follows from the bounds that GetBounds leaves
    // in minX, maxX, minY and maxY.
    static void finish(DynamicPopUp& popup)
    {
        popup.GetBounds(*popup.mainContainer);
        popup.SetBackground();
        popup.FinishDrawing();
    }

    // An element of the given size put into the current row at LineX.
    kv::Node& rowElement(DynamicPopUp& popup, float w, float h)
    {
        kv::Node* element = popup.CreatePanel(*popup.mainContainer);
        element->setSize({w, h});
        popup.AddRowElement(*element);
        element->setAnchoredPosition({popup.LineX(), 0});
        // AddRowElement does not advance the line, so the caller moves LineX past the element:
        // after widths of 300 and 200 it stands at 500, and FinishRow sets it back to 0.
        popup.setLineX(popup.LineX() + w);
        return *element;
    }

    // A press and a release at the same point make one click, so both events are sent with the
    // position unchanged.
    void tap(kv::Vec2 at)
    {
        kv::InputEvent event;
        event.position = at;
        for (auto type : {kv::InputEvent::Type::PointerDown, kv::InputEvent::Type::PointerUp}) {
            event.type = type;
            router.handle(event);
        }
    }

    // Screen y grows upward and a rect starts at its lower edge, so the top is y plus the height
    // and rows further down have smaller y values.
    static float top(const kv::Node& node) { return node.screenRect().y + node.screenRect().h; }

    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    kv::InputRouter router{scene, test.input};
};

// Half of the 1080 by 1920 screen that the tests lay out.
constexpr kv::Vec2 kCentre{540, 960};

kv::Vec2 centreOf(const kv::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

TEST_F(DynamicPopUpTest, AnEmptyPopupGetsAPaddedBackgroundInTheScreenCentre)
{
    auto popup = create("LanguagePopup");
    finish(*popup);

    kv::Node* base = scene.root().find("LanguagePopup");
    ASSERT_EQ(base, popup->baseObject);
    EXPECT_EQ(base->screenRect().w, 1080);
    EXPECT_EQ(base->screenRect().h, 1920);
    EXPECT_EQ(base->image()->color(), (kv::Color{0, 0, 0, 0.5f}));
    ASSERT_EQ(base->childCount(), 3u);
    // The overlay comes before the background and the container, so it lies beneath them. It is
    // invisible, with an alpha of 0, but covers the screen and has a button, which is how a tap
    // beside the popup is noticed.
    EXPECT_EQ(base->child(0), popup->overlay);
    EXPECT_EQ(popup->overlay->name(), "overlay");
    EXPECT_TRUE(popup->overlay->button());
    EXPECT_EQ(popup->overlay->image()->color().a, 0);
    EXPECT_EQ(popup->overlay->screenRect().w, 1080);
    EXPECT_EQ(base->child(1), popup->background);
    EXPECT_EQ(popup->background->name(), "background");
    EXPECT_EQ(base->child(2), popup->mainContainer);
    EXPECT_EQ(popup->mainContainer->name(), "MainContainer");

    EXPECT_EQ(popup->minX, 0);
    EXPECT_EQ(popup->maxX, 0);
    EXPECT_EQ(popup->minY, 0);
    EXPECT_EQ(popup->maxY, 0);
    kv::Rect bg = popup->background->screenRect();
    // The measured bounds are empty, so these 40 units are padding alone, 20 on each side.
    EXPECT_EQ(bg.w, 40);
    EXPECT_EQ(bg.h, 40);
    EXPECT_EQ(centreOf(bg), kCentre);
    EXPECT_EQ(popup->background->image()->sprite(), "images/ViewImages/Popup/popupBackground");
    EXPECT_EQ(popup->background->image()->type(), kv::ImageType::Tiled);
    ASSERT_EQ(popup->bgBorder->parent(), popup->background);
    EXPECT_EQ(popup->bgBorder->image()->sprite(), "images/ViewImages/Popup/popupBackgroundBorder");
    EXPECT_EQ(popup->bgBorder->image()->type(), kv::ImageType::Sliced);
    EXPECT_EQ(centreOf(popup->bgBorder->screenRect()), kCentre);
    EXPECT_EQ(popup->bgBorder->screenRect().w, 40);
}

TEST_F(DynamicPopUpTest, RowsStackDownwardWithPaddingAndTheContentIsCentred)
{
    auto popup = create("UniversePopup");
    popup->AddRow();
    kv::Node& a = rowElement(*popup, 300, 100);
    kv::Node& b = rowElement(*popup, 200, 60);
    popup->FinishRow();
    EXPECT_EQ(popup->LineX(), 0);
    // The line runs downward from 0 by the height of the row's tallest element: 100, not 60.
    EXPECT_EQ(popup->LineY(), -100);
    kv::Node* first = popup->currCont;
    popup->AddVerticalPadding(0.05f);  // of a screen 1920 high
    popup->AddRow();
    rowElement(*popup, 400, 80);
    popup->FinishRow();
    kv::Node* second = popup->currCont;

    EXPECT_EQ(first->name(), "row 1");
    EXPECT_EQ(second->name(), "row 2");
    EXPECT_EQ(popup->currentRow, 2);
    EXPECT_EQ(first->size(), (kv::Vec2{500, 100}));
    EXPECT_EQ(second->size(), (kv::Vec2{400, 80}));
    // The padding is a share of the screen height: 0.05 * 1920 = 96 units between the bottom of
    // the first row and the top of the second.
    EXPECT_FLOAT_EQ(top(*second), first->screenRect().y - 96);
    // The elements of a row sit side by side from its left edge.
    EXPECT_EQ(a.screenRect().x, first->screenRect().x);
    EXPECT_EQ(b.screenRect().x, a.screenRect().x + 300);

    finish(*popup);
    EXPECT_FLOAT_EQ(popup->maxX - popup->minX, 500);
    // 100 for the first row, 96 of padding and 80 for the second make 276. The width is that of
    // the wider row, 300 + 200 = 500.
    EXPECT_FLOAT_EQ(popup->maxY - popup->minY, 276);
    EXPECT_EQ(popup->mainContainer->size(), (kv::Vec2{500, 276}));
    kv::Rect bg = popup->background->screenRect();
    // The background adds 40 to each measure: 500 + 40 and 276 + 40.
    EXPECT_EQ(bg.w, 540);
    EXPECT_EQ(bg.h, 316);
    EXPECT_EQ(centreOf(bg), kCentre);
    EXPECT_EQ(centreOf(popup->mainContainer->screenRect()), kCentre);
    // The rows moved with the container: the content is centred on the screen.
    EXPECT_FLOAT_EQ(top(*first), kCentre.y + 138);
    // Half of the content's 276 units is 138 and half of its 500 is 250, which gives the distances
    // from the centre.
    EXPECT_FLOAT_EQ(second->screenRect().y, kCentre.y - 138);
    EXPECT_FLOAT_EQ(first->screenRect().x, kCentre.x - 250);
}

TEST_F(DynamicPopUpTest, FreeComponentsAreMeasuredByTheirCorners)
{
    auto popup = create("ActionPopup");
    kv::Node* text = popup->CreatePanel(*popup->mainContainer);
    text->setSize({600, 200});
    popup->AddComponent(*text);
    text->setAnchoredPosition({0, 0});
    kv::Node* button = popup->CreatePanel(*popup->mainContainer);
    button->setSize({250, 120});
    popup->AddComponent(*button);
    button->setAnchoredPosition({400, -250});
    finish(*popup);
    // A free component is positioned by its top left corner. The text spans x from 0 to 600 and
    // the button from 400 to 650, so the width is 650. Downward the text ends at 200 and the
    // button at 250 + 120 = 370. Centring then puts the left edge at 325 and the top at 185 from
    // the middle.
    EXPECT_FLOAT_EQ(popup->maxX - popup->minX, 650);
    EXPECT_FLOAT_EQ(popup->maxY - popup->minY, 370);
    EXPECT_FLOAT_EQ(text->screenRect().x, kCentre.x - 325);
    EXPECT_FLOAT_EQ(top(*text), kCentre.y + 185);
}

TEST_F(DynamicPopUpTest, ATapOutsideTheBackgroundClosesThePopup)
{
    std::weak_ptr<DynamicPopUp> alive;
    {
        auto popup = create("LanguagePopup");
        popup->AddRow();
        rowElement(*popup, 300, 100);
        popup->FinishRow();
        finish(*popup);
        // Only a weak pointer leaves this block, so from here on the popup has to be owned by its
        // own view objects.
        alive = popup;
    }
    ASSERT_FALSE(alive.expired()) << "the popup lives as long as its view objects";
    auto popup = alive.lock();
    kv::Node* base = popup->baseObject;
    kv::Rect bg = popup->background->screenRect();
    // The test drops its own hold once it has the node and the rect; otherwise the last check
    // could not see the popup being freed.
    popup.reset();

    // Four units inside the lower left corner is within the padding of 20, so this tap meets the
    // background and not the content.
    tap({bg.x + 4, bg.y + 4});  // on the background's edge
    tap(kCentre);               // on the content
    // Destroyed nodes stay in the tree until they are flushed. Without this call a popup closed by
    // mistake would still be found.
    scene.flushDestroyed();
    ASSERT_EQ(scene.root().find("LanguagePopup"), base);

    // Four units left of the background only the overlay is hit. Its click queues the base object,
    // and the flush removes it together with the last owner of the popup.
    tap({bg.x - 4, bg.y + 4});
    EXPECT_TRUE(base->destroyQueued());
    scene.flushDestroyed();
    EXPECT_EQ(scene.root().find("LanguagePopup"), nullptr);
    EXPECT_TRUE(alive.expired());
}

TEST_F(DynamicPopUpTest, DestroyObjectClosesThePopupOnce)
{
    auto popup = create("UniversePopup");
    finish(*popup);
    popup->DestroyObject("ignored");
    // A second call before the flush must do no harm. The text given to the first call has no
    // effect on closing.
    popup->DestroyObject();
    scene.flushDestroyed();
    EXPECT_EQ(scene.root().find("UniversePopup"), nullptr);
    EXPECT_EQ(popup->baseObject, nullptr);
}

TEST(DynamicListSizeTest, EveryChildTakesTheGivenHeightAndTheListHoldsThemAll)
{
    kvtest::TestPlatform test;
    kv::Scene scene(test.platform);
    kv::Node& list = scene.root().createChild("list");
    list.setSize({700, 50});
    for (int i = 0; i < 5; ++i) list.createChild("row").setSize({700 - 10.f * i, 30});
    // The sizer does its work when the list is shown, so the list is hidden before the behaviour
    // is added and its first showing is the one under test.
    list.setActive(false);
    auto sizer = std::make_unique<DynamicListSize>();
    sizer->setParams({{"childrenHeight", "120"}});
    list.addBehaviour(std::move(sizer));

    list.setActive(true);
    // Five children of 120 each make 600. The widths, from 700 down to 660, stay as they were.
    EXPECT_EQ(list.size(), (kv::Vec2{700, 600}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.child(i)->size(), (kv::Vec2{700 - 10.f * i, 120}));

    // Each showing counts the children again.
    list.setActive(false);
    list.createChild("row").setSize({700, 30});
    list.setActive(true);
    // The sixth child, created 30 high, is also set to 120: 6 * 120 = 720.
    EXPECT_EQ(list.size(), (kv::Vec2{700, 720}));
}
