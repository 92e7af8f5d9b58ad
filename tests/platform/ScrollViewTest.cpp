#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "support/TestPlatform.h"

namespace {

// A view 300 high whose content (anchored at its top) holds rows placed by their centre below a
// point 50 under the content's top, as the game's lists place theirs.
class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest()
    {
        view.setSize({500, 300});
        view.addScrollView();
        content.setAnchors({0, 1}, {1, 1});
        content.setPivot({0.5f, 1});
        content.setSizeDelta({0, 300});
        holder.setAnchors({0.5f, 1}, {0.5f, 1});
        holder.setAnchoredPosition({0, -50});
        holder.setSize({0, 0});
    }
    kv::Node& row(float y)
    {
        kv::Node& r = holder.createChild("Row");
        r.setSize({400, 100});
        r.setAnchoredPosition({0, y});
        return r;
    }
    float contentHeight() const { return content.size().y; }

    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    kv::Node& view = scene.root().createChild("List");
    kv::Node& content = view.createChild("Content");
    kv::Node& holder = content.createChild("Holder");
};

TEST_F(ScrollViewTest, TheContentReachesTheLowestShownRowAndNeverShrinksBelowTheView)
{
    view.scrollView()->fitContentHeight(10);
    EXPECT_FLOAT_EQ(contentHeight(), 300) << "empty: as tall as the view";

    row(0);
    row(-200);
    kv::Node& lowest = row(-400);  // its bottom edge lies 50 + 400 + 50 below the top
    view.scrollView()->fitContentHeight(10);
    EXPECT_FLOAT_EQ(contentHeight(), 510);

    lowest.setActive(false);
    view.scrollView()->fitContentHeight(10);
    EXPECT_FLOAT_EQ(contentHeight(), 310) << "a hidden row needs no room";

    // Scrolled to the end of the tall content, the shorter one keeps the view within it.
    lowest.setActive(true);
    view.scrollView()->fitContentHeight(10);
    view.scrollView()->setVerticalPosition(0);
    lowest.setActive(false);
    scene.destroy(&row(-900));  // going at the end of the frame: no room either
    view.scrollView()->fitContentHeight(10);
    EXPECT_FLOAT_EQ(contentHeight(), 310);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 10);
}

TEST_F(ScrollViewTest, AtTheBottomWhenTheLowestPartIsShownOrEverythingFits)
{
    kv::ScrollView& scroll = *view.scrollView();
    EXPECT_TRUE(scroll.atBottom()) << "as tall as the view";
    content.setSizeDelta({0, 800});
    struct Case {
        float scrolled;
        bool atBottom;
    };
    const Case cases[] = {{0, false}, {495, false}, {499.5f, true}, {500, true}};
    for (const auto& c : cases) {
        content.setAnchoredPosition({0, c.scrolled});
        EXPECT_EQ(scroll.atBottom(), c.atBottom) << c.scrolled;
    }
}

}  // namespace
