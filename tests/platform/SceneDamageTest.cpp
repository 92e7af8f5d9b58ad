/*
 * Checks how a scene tells a renderer which nodes changed since it last asked. A reader gets a
 * number from newReader() and calls take(), which fills taken with the changed nodes, the freed
 * ones and a flag, continues, that says whether the list is complete since that reader's previous
 * take. When the flag is false, the reader must redraw everything. Taking also uses up what was
 * collected, so the tests take once to clear their setup and again to see the effect of a single
 * change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SceneDamage.h"
#include "support/TestPlatform.h"

namespace {

class SceneDamageTest : public ::testing::Test {
protected:
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    std::uint64_t reader = kv::SceneDamage::newReader();
    kv::SceneDamage::Taken taken;

    kv::Node& row = scene.root().createChild("row");
    kv::Node& label = row.createChild("label");

    SceneDamageTest()
    {
        label.addText().setText("12%");
        label.addImage().setColor({0, 0, 1, 1});
        scene.damage().take(reader, taken);  // from here on the scene collects for `reader`
    }
    // Takes anew and so uses up the pending changes; taken.continues then speaks of this same
    // take. The nodes come from an unordered set, so the vector's order means nothing and suits
    // comparisons with at most one node.
    std::vector<const kv::Node*> changed()
    {
        scene.damage().take(reader, taken);
        return {taken.changed.begin(), taken.changed.end()};
    }
};

TEST_F(SceneDamageTest, EveryKindOfChangeReportsItsNodeOnceAndTheSameValueNothing)
{
    struct Case {
        const char* what;
        std::function<void(kv::Node&)> change;
        bool reported;
    };
    // The values are relative to the probe built in the loop, which starts shown, with the text
    // "12%" and a blue image. Setting these again must report nothing, and neither does a new
    // name, which changes nothing drawn.
    const Case cases[] = {
        {"text", [](kv::Node& n) { n.text()->setText("13%"); }, true},
        {"same text", [](kv::Node& n) { n.text()->setText("12%"); }, false},
        {"text colour",
         [](kv::Node& n) {
             n.text()->setColor({1, 0, 0, 1});
         },
         true},
        {"sprite", [](kv::Node& n) { n.image()->setSprite("images/ui/panel"); }, true},
        {"image colour",
         [](kv::Node& n) {
             n.image()->setColor({0, 1, 0, 1});
         },
         true},
        {"same image colour",
         [](kv::Node& n) {
             n.image()->setColor({0, 0, 1, 1});
         },
         false},
        {"fill", [](kv::Node& n) { n.image()->setFillAmount(0.5f); }, true},
        {"position",
         [](kv::Node& n) {
             n.setAnchoredPosition({3, 4});
         },
         true},
        {"size",
         [](kv::Node& n) {
             n.setSizeDelta({30, 40});
         },
         true},
        {"scale",
         [](kv::Node& n) {
             n.setScale({2, 2, 1});
         },
         true},
        {"rotation",
         [](kv::Node& n) {
             n.setRotation({0, 0, 15});
         },
         true},
        {"hidden", [](kv::Node& n) { n.setActive(false); }, true},
        {"shown as it was", [](kv::Node& n) { n.setActive(true); }, false},
        {"name", [](kv::Node& n) { n.setName("renamed"); }, false},
    };
    for (const Case& c : cases) {
        // A new probe for each case, so that one case's change cannot turn the next one into a
        // repeat.
        kv::Node& probe = row.createChild("probe");
        probe.addText().setText("12%");
        probe.addImage().setColor({0, 0, 1, 1});
        // Uses up the reports of building the probe, leaving just the change under test.
        scene.damage().take(reader, taken);
        c.change(probe);
        auto got = changed();
        if (c.reported)
            EXPECT_EQ(got, std::vector<const kv::Node*>{&probe}) << c.what;
        else
            EXPECT_TRUE(got.empty()) << c.what;
        EXPECT_TRUE(taken.continues) << c.what;
        scene.destroy(&probe);
        scene.flushDestroyed();
    }
}

TEST_F(SceneDamageTest, AddingAChildReportsItAndItsParentAndAScrolledContentItsNode)
{
    kv::Node& added = row.createChild("new");
    scene.damage().take(reader, taken);
    // The row is reported too, because its list of children changed. Compared as sets, since the
    // order is not defined.
    EXPECT_EQ(taken.changed, (std::unordered_set<const kv::Node*>{&row, &added}));

    kv::Node& view = scene.root().createChild("view");
    view.setSizeDelta({100, 100});
    view.addScrollView();
    kv::Node& content = view.createChild("Content");
    content.setSizeDelta({100, 400});
    scene.damage().take(reader, taken);
    // The content is 400 high in a view of 100, which leaves 300 to scroll, so a step of 50 really
    // moves it. The moved content is reported and the view is not.
    view.scrollView()->scrollBy({0, 50});
    EXPECT_EQ(changed(), (std::vector<const kv::Node*>{&content}));
}

TEST_F(SceneDamageTest, AFreedNodeLeavesTheChangedAndComesBackAsGone)
{
    label.text()->setText("99%");
    scene.destroy(&row);
    EXPECT_EQ(scene.damage().empty(), false);
    scene.flushDestroyed();
    scene.damage().take(reader, taken);
    // The row's own change (it was queued) went with it; both addresses come back as gone.
    EXPECT_TRUE(taken.changed.empty());
    // The row and its label: destroying a node reports its whole subtree. These addresses are for
    // comparing and forgetting, as the nodes behind them are freed.
    EXPECT_EQ(taken.destroyed.size(), 2u);
    EXPECT_NE(std::find(taken.destroyed.begin(), taken.destroyed.end(), &label), taken.destroyed.end());
    EXPECT_TRUE(taken.continues);
}

TEST_F(SceneDamageTest, AnotherReaderOrTooMuchPiledUpMeansDrawingEverything)
{
    label.text()->setText("1");
    std::uint64_t other = kv::SceneDamage::newReader();
    // The flag holds only for the reader that also took last. This take breaks the chain for the
    // first reader, whose next take is incomplete and whose second one in a row continues again.
    scene.damage().take(other, taken);
    EXPECT_FALSE(taken.continues) << "another reader took last";
    scene.damage().take(reader, taken);
    EXPECT_FALSE(taken.continues) << "and now the first one did not";
    scene.damage().take(reader, taken);
    EXPECT_TRUE(taken.continues);

    // Enough new nodes to exceed what the scene will track. It then gives up the list and reports
    // an empty one with continues false, so an empty list alone does not mean that nothing
    // changed.
    for (int i = 0; i < 70000; ++i) row.createChild("n" + std::to_string(i));
    scene.damage().take(reader, taken);
    EXPECT_FALSE(taken.continues) << "more than is worth tracking";
    EXPECT_TRUE(taken.changed.empty());
}

TEST_F(SceneDamageTest, NothingIsCollectedBeforeAnyoneTakes)
{
    kv::Scene fresh{test.platform};
    for (int i = 0; i < 10; ++i) fresh.root().createChild("n" + std::to_string(i));
    // Building a scene that nobody reads must not pile up changes.
    EXPECT_TRUE(fresh.damage().empty());
    fresh.damage().take(reader, taken);
    // The reader has taken before, but from another scene; the first take from this one still
    // means drawing everything.
    EXPECT_FALSE(taken.continues);
}

}  // namespace
