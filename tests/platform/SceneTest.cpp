/*
 * Checks the node tree of kv::Scene: lookup, the lifecycle of behaviours, deferred destruction,
 * timed invocations and layout. The lifecycle tests attach a Journal to their nodes and compare
 * the shared log with the expected order of calls. Time moves only when a test advances the clock
 * and runs the scheduler, or calls update(). Destruction takes two steps: destroy() hides a node
 * and queues it, and flushDestroyed() frees it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Scene.h"
#include "support/TestPlatform.h"

namespace {

// Writes every lifecycle call into a shared journal.
class Journal : public kv::Behaviour {
public:
    explicit Journal(std::vector<std::string>& log) : m_log(log) {}
    void onCreate() override { note("create"); }
    void onShow() override { note("show"); }
    void onStart() override { note("start"); }
    void update(double) override { note("update"); }
    void onHide() override { note("hide"); }
    void onDestroy() override { note("destroy"); }

private:
    // Gives entries such as "view:create", so the order across several nodes can be read from one
    // list.
    void note(const char* what) { m_log.push_back(node().name() + ":" + what); }
    std::vector<std::string>& m_log;
};

class SceneTest : public ::testing::Test {
protected:
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    std::vector<std::string> log;

    // The behaviour is attached before the node joins its parent, so onCreate runs during
    // addChild.
    kv::Node& add(kv::Node& parent, const std::string& name, bool withJournal = true)
    {
        auto node = std::make_unique<kv::Node>(name);
        if (withJournal) node->addBehaviour(std::make_unique<Journal>(log));
        return parent.addChild(std::move(node));
    }
};

TEST_F(SceneTest, FindsByPathUniqueNameTagAndGroup)
{
    kv::Node& view = scene.root().createChild("loginView");
    kv::Node& info = view.createChild("Info");
    kv::Node& name = info.createChild("Name");
    view.createChild("Name");  // a second "Name": the bare name is now ambiguous
    info.setTag("Panel");
    name.addGroup("rows");
    view.addGroup("rows");

    EXPECT_EQ(scene.find("loginView/Info/Name"), &name);
    EXPECT_EQ(view.find("Info/Name"), &name);
    EXPECT_EQ(scene.find("Info"), &info);
    // An ambiguous bare name gives null rather than the first match; the full path above still
    // finds its node.
    EXPECT_EQ(scene.find("Name"), nullptr);
    EXPECT_EQ(scene.find("loginView/Nope"), nullptr);
    EXPECT_EQ(scene.findWithTag("Panel"), &info);
    EXPECT_EQ(scene.findWithTag("Canvas"), &scene.root());
    // The result follows the tree and not the order of joining: name joined the group first, but
    // its ancestor view comes first.
    EXPECT_EQ(scene.findInGroup("rows"), (std::vector<kv::Node*>{&view, &name}));
    // The root is left out of the path, so the result can be passed back to scene.find().
    EXPECT_EQ(name.path(), "loginView/Info/Name");
}

TEST_F(SceneTest, LifecycleOrderAndShowHide)
{
    auto tree = std::make_unique<kv::Node>("view");
    tree->addBehaviour(std::make_unique<Journal>(log));
    auto child = std::make_unique<kv::Node>("row");
    child->addBehaviour(std::make_unique<Journal>(log));
    tree->addChild(std::move(child));
    // The tree is built outside the scene and logs nothing until this call brings it in whole.
    kv::Node& view = scene.root().addChild(std::move(tree));

    // Both are created before either is shown: a controller may look up its neighbours.
    EXPECT_EQ(log, (std::vector<std::string>{"view:create", "row:create", "view:show", "row:show"}));
    log.clear();
    scene.update(0.016);
    // Every start comes before the first update, so a behaviour's update can rely on its
    // neighbours having started.
    EXPECT_EQ(log, (std::vector<std::string>{"view:start", "row:start", "view:update", "row:update"}));
    log.clear();

    view.setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"view:hide", "row:hide"}));
    scene.update(0.016);
    EXPECT_EQ(log.size(), 2u) << "hidden behaviours get no update";
    log.clear();

    // The row is already hidden through its parent, so this logs nothing; it decides what happens
    // when the parent returns.
    view.find("row")->setActive(false);
    view.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"view:show"})) << "an inactive child stays hidden";
}

TEST_F(SceneTest, StartWaitsUntilFirstShown)
{
    kv::Node& hidden = scene.root().createChild("holder");
    hidden.setActive(false);
    add(hidden, "late");
    scene.update(0.016);
    // Joining under a hidden parent creates the behaviour but neither shows, starts nor updates
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"late:create"}));
    hidden.setActive(true);
    scene.update(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:show", "late:start", "late:update"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame)
{
    kv::Node& list = scene.root().createChild("list");
    kv::Node& row = add(list, "row");
    add(row, "cell");
    log.clear();

    scene.destroy(&row);
    scene.destroy(&row);  // twice is harmless
    EXPECT_EQ(list.childCount(), 1u) << "still there until the frame ends";
    EXPECT_FALSE(row.shown());
    EXPECT_EQ(scene.find("list/row"), nullptr) << "no longer found";
    // Hiding happens at once, parent first, and just once in spite of the second destroy().
    EXPECT_EQ(log, (std::vector<std::string>{"row:hide", "cell:hide"}));

    scene.flushDestroyed();
    EXPECT_EQ(list.childCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"row:hide", "cell:hide", "row:destroy", "cell:destroy"}));
}

TEST_F(SceneTest, CallbackMayDestroyItsOwnRowAndParentTogether)
{
    kv::Node& list = scene.root().createChild("list");
    kv::Node& row = list.createChild("row");
    kv::Node& child = row.createChild("child");
    // The connection is held in a local because a listener ends with its connection; dropping it
    // would make the click do nothing.
    kv::Connection kept = row.addButton().onClick.add([&] {
        // The parent first: its subtree goes with it and the later entries must not be freed again.
        scene.destroy(&list);
        scene.destroy(&child);
        scene.destroy(&row);
    });
    // The handler runs inside the button of a row it destroys, so nothing may be freed before the
    // flush below.
    row.button()->click();
    scene.flushDestroyed();
    EXPECT_EQ(scene.root().childCount(), 0u);
}

TEST_F(SceneTest, InvocationsEndWithTheirBehaviour)
{
    kv::Node& view = add(scene.root(), "view");
    auto* behaviour = view.behaviour<Journal>();
    int fired = 0;
    // First due at 1 and then every 1: one call by 1.5 and a second by 2.5. After the destroy the
    // clock reaches 7.5 without another.
    behaviour->invokeRepeating(1, 1, [&] { fired++; });
    test.clock.advance(1.5);
    test.scheduler.runDue();
    EXPECT_EQ(fired, 1);

    view.setActive(false);  // hiding does not cancel: the behaviour decides
    test.clock.advance(1);
    test.scheduler.runDue();
    EXPECT_EQ(fired, 2);

    scene.destroy(&view);
    scene.flushDestroyed();
    test.clock.advance(5);
    test.scheduler.runDue();
    EXPECT_EQ(fired, 2);
    // The repeating entry is removed from the scheduler, not merely prevented from firing.
    EXPECT_EQ(test.scheduler.pending(), 0u);
}

TEST_F(SceneTest, RectAnchorsPivotAndScreenPlace)
{
    kv::Node& panel = scene.root().createChild("panel");
    panel.setAnchors({0, 1}, {0, 1});
    panel.setPivot({0, 1});
    panel.setAnchoredPosition({100, -200});
    panel.setSize({400, 300});
    // With anchor and pivot at the top left, the top edge lies at 1920 - 200 = 1720. Y grows
    // upwards and the rect's y is its lower edge, so it is 1720 - 300 = 1420.
    kv::Rect r = panel.screenRect();
    EXPECT_FLOAT_EQ(r.x, 100);
    EXPECT_FLOAT_EQ(r.y, 1920 - 200 - 300);
    EXPECT_FLOAT_EQ(r.w, 400);
    EXPECT_FLOAT_EQ(r.h, 300);

    kv::Node& fill = panel.createChild("fill");
    fill.stretchToParent();
    // On a stretched node the delta is added to the parent's size: 400 - 40 = 360 wide and 300 -
    // 40 = 260 high. Centred, that leaves 20 on each side, so x is 100 + 20 = 120.
    fill.setSizeDelta({-40, -40});
    kv::Rect f = fill.screenRect();
    EXPECT_FLOAT_EQ(f.x, 120);
    EXPECT_FLOAT_EQ(f.w, 360);
    EXPECT_FLOAT_EQ(f.h, 260);

    // Moving under another parent keeps the screen place.
    kv::Node& other = scene.root().createChild("other");
    other.setAnchoredPosition({-300, 400});
    other.setScale({2, 2, 1});
    kv::Vec2 before = fill.screenPosition();
    // The new parent is offset and scaled by 2, so keeping the old local position would move the
    // node on screen; the local values have to be worked out again.
    fill.setParent(other);
    kv::Vec2 after = fill.screenPosition();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_EQ(fill.parent(), &other);
}

TEST_F(SceneTest, GridStacksShownChildrenAndFitsHeight)
{
    kv::Node& list = scene.root().createChild("list");
    list.setAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, the list grows downwards when its height is fitted to the
    // rows.
    list.setPivot({0.5f, 1});
    auto& grid = list.addGrid();
    // A cell width of 0 makes the rows take the list's full width, 1080 here.
    grid.cellSize = {0, 120};
    grid.spacing = 10;
    for (int i = 0; i < 4; i++) list.createChild("row" + std::to_string(i));
    list.child(2)->setActive(false);
    scene.layout();
    EXPECT_FLOAT_EQ(list.child(0)->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(list.child(1)->anchoredPosition().y, -130);
    // The hidden row leaves no gap, so row3 is third: 2 * (120 + 10) = 260 down. The height is 3 *
    // 120 + 2 * 10 = 380.
    EXPECT_FLOAT_EQ(list.child(3)->anchoredPosition().y, -260);
    EXPECT_FLOAT_EQ(list.size().y, 380);
    EXPECT_FLOAT_EQ(list.child(0)->size().x, 1080);
}

TEST_F(SceneTest, UnchangedSceneKeepsItsRevision)
{
    kv::Node& label = scene.root().createChild("label");
    label.addText().setText("Hello");
    scene.layout();
    // Read after a layout, so that settling the new label is not counted as a change below.
    auto revision = scene.revision();
    label.text()->setText("Hello");
    label.setAnchoredPosition(label.anchoredPosition());
    // Another layout with nothing changed must not raise the revision either.
    scene.layout();
    EXPECT_EQ(scene.revision(), revision);
    label.text()->setText("World");
    EXPECT_NE(scene.revision(), revision);
}

}  // namespace
