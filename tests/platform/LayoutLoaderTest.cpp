/*
 * Writes layout files to a temporary folder, loads them as screens or row templates and checks the
 * nodes, controls and behaviours that result. Two small behaviours record what they could bind in
 * onCreate and which events reached them later. The HTTP client holds every request until a test
 * answers it, so a row can be destroyed while its reply is outstanding. Faults take two routes: a
 * bad layout fails the build with a file, line and message, while a failed binding leaves the tree
 * usable and is noted in the shared missingNodes() list. Tests that read that list clear it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourRegistry.h"
#include "platform/InputRouter.h"
#include "platform/LayoutLoader.h"
#include "platform/Scene.h"
#include "support/HeldHttpClient.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

class Probe : public kv::Behaviour {
public:
    void onCreate() override
    {
        if (!param("target").empty()) target = require(param("target"));
        // Looks through the whole scene, where require() searches from the behaviour's own node.
        // With both parameters set, this result replaces the first.
        if (!param("elsewhere").empty()) target = requireInScene(param("elsewhere"));
        if (!param("text").empty()) label = require<kv::Text>(param("text"));
        // "second" comes after the probe's node in the layout, so it can be found here only if the
        // whole tree was in place before onCreate ran.
        createdWithSibling = scene().find("second") != nullptr;
    }
    kv::Node* target = nullptr;
    kv::Text* label = nullptr;
    bool createdWithSibling = false;
};

// A list row as the game's rows are: it binds its label and its button, asks the server for
// something, and writes down what reaches it under its node's name at that moment (the list
// renames its rows after their items).
class RowProbe : public kv::Behaviour {
public:
    explicit RowProbe(std::vector<std::string>& events) : m_events(events) {}
    void onCreate() override
    {
        label = require<kv::Text>("Name");
        // The name is read when the click arrives, not when the handler is wired. The row is
        // renamed after onCreate, so reading it here would record the template's name.
        wire("Order", [this] { m_events.push_back("click " + node().name()); });
        // The callback holds a bare `this` and may run long after the request. whileAlive() drops
        // it once the behaviour is gone; without that, a late reply would touch a freed row.
        platform().http.send({}, whileAlive([this](const kv::HttpResponse&) {
                                 m_events.push_back("reply " + node().name() + " " + label->text());
                             }));
    }
    kv::Text* label = nullptr;

private:
    std::vector<std::string>& m_events;
};

class LayoutLoaderTest : public ::testing::Test {
protected:
    LayoutLoaderTest() : assets(kvtest::makeTempDir("karvost-layout")), test(&http, assets)
    {
        registry.add<Probe>("Probe");
        // RowProbe needs the event list in its constructor, so it is registered with a factory;
        // Probe can be made from its type alone.
        registry.add("RowProbe", [this] { return std::make_unique<RowProbe>(events); });
        // scene.instantiate() gets its templates through this loader, so it has to be set before
        // any row is added.
        scene.setLayoutLoader(&loader);
    }

    // A row template: a label, a button beside it and the row's behaviour, 120 high.
    void writeRowTemplate()
    {
        // instantiate() is given the path without ".xml". `kind` means nothing to the loader
        // itself and is passed on as a parameter of the behaviour.
        write("Prefabs/Row.xml", R"(<layout><node name="Row" size="0 120" anchor="stretch-top">
          <node name="Name" anchor="left" size="600 100"><text value="?"/></node>
          <node name="Order" anchor="right" size="300 100"><image/><button/></node>
          <behaviour type="RowProbe" kind="building"/>
        </node></layout>)");
    }
    // A row of that template at the end of `list`, named after its item as the game's lists do.
    kv::Node* addRow(kv::Node& list, const std::string& name)
    {
        // onCreate has already run when this returns, so the label and button are bound before the
        // row gets its own name.
        kv::Node* row = scene.instantiate("Prefabs/Row", list);
        if (!row) {
            // The ASSERT macros work only in functions returning void, so the failure is recorded
            // by hand and null goes back to the caller.
            ADD_FAILURE() << "no row " << name;
            return nullptr;
        }
        row->setName(name);
        return row;
    }

    void write(const std::string& relative, const std::string& text)
    {
        // An ofstream does not create folders, so they have to exist first. The temporary stream
        // on the next line closes at the end of its statement, so the text is on disk before
        // anything loads it.
        std::filesystem::create_directories(std::filesystem::path(assets + "/" + relative).parent_path());
        std::ofstream(assets + "/" + relative) << text;
    }

    // Expects the build to fail and returns the error it filled in. The text comes from memory;
    // "bad.xml" is just the name the error has to repeat.
    kv::LayoutError buildError(const std::string& xml)
    {
        kv::LayoutError error;
        EXPECT_EQ(loader.buildFromText(xml, "bad.xml", &error), nullptr);
        return error;
    }

    // Declaration order is construction order: `test` takes the folder and the client, the loader
    // takes the resources of `test`, and the scene its platform. Moving one above what it uses
    // would hand over an object not yet built.
    std::string assets;
    kvtest::HeldHttpClient http;
    kvtest::TestPlatform test;
    kv::BehaviourRegistry registry;
    kv::LayoutLoader loader{test.resources, registry};
    kv::Scene scene{test.platform};
    std::vector<std::string> events;
};

TEST_F(LayoutLoaderTest, ScreenBuildsNodesComponentsAndBehaviours)
{
    write("layouts/Screen.xml", R"(<layout>
  <node name="Canvas">
    <node name="first" anchor="top-left" pos="10 -20" size="300 100" groups="a b" tag="T">
      <image sprite="images/x" color="#ff000080" type="sliced" border="4 4 4 4"/>
      <text value="Hello" size="40" align="upper-left"/>
      <button enabled="false"/>
      <behaviour type="Probe" elsewhere="inner"/>
    </node>
    <node name="second" active="false">
      <node name="inner"><input placeholder="Name" password="true"/></node>
      <node name="pick"><dropdown options="One|Two|Three" value="1"/></node>
    </node>
  </node>
</layout>)");
    kv::LayoutError error;
    ASSERT_TRUE(loader.loadScreen(scene, assets + "/layouts/Screen.xml", &error)) << error.describe();

    kv::Node* first = scene.find("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag(), "T");
    EXPECT_TRUE(first->inGroup("b"));
    EXPECT_EQ(first->rect().pivot, (kv::Vec2{0, 1}));
    // The "top-left" anchor also puts the pivot in the upper left corner, so the top edge is 20
    // below the screen's top at 1920. The node is 100 high, which puts its lower edge at y = 1800.
    EXPECT_FLOAT_EQ(first->screenRect().y, 1920 - 20 - 100);
    // The last two hex digits of the colour are the alpha: 80 is 128 of 255.
    EXPECT_FLOAT_EQ(first->image()->color().a, 128.0f / 255);
    EXPECT_EQ(first->image()->type(), kv::ImageType::Sliced);
    EXPECT_EQ(first->text()->text(), "Hello");
    EXPECT_FALSE(first->button()->interactable());
    // Nodes under an inactive parent are built like the others and can be found by path; only
    // shown() tells them apart.
    EXPECT_TRUE(scene.find("second/inner")->inputField()->password());
    EXPECT_EQ(scene.find("pick")->dropdown()->caption(), "Two");
    EXPECT_FALSE(scene.find("second")->shown());

    auto* probe = first->behaviour<Probe>();
    ASSERT_NE(probe, nullptr);
    // `inner` lies under `second`, outside the probe's own subtree and inside an inactive node,
    // and the lookup still finds it.
    EXPECT_EQ(probe->target, scene.find("second/inner"));
    EXPECT_TRUE(probe->createdWithSibling) << "onCreate runs once the whole file is in place";
}

TEST_F(LayoutLoaderTest, TemplatesInstantiateUnderTheirParent)
{
    write("Prefabs/Row.xml", R"(<layout><node name="Row" size="0 120" anchor="stretch-top">
      <node name="Info"><node name="Name"><text value="?"/></node></node>
    </node></layout>)");
    kv::Node& list = scene.root().createChild("list");
    kv::Node* a = scene.instantiate("Prefabs/Row", list);
    kv::Node* b = scene.instantiate("Prefabs/Row", list);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(list.childCount(), 2u);
    EXPECT_EQ(a->find("Info/Name")->text()->text(), "?");
    // An unknown template and a path with ".." both give null, and neither leaves a half-built
    // node in the list, whose count is still 2.
    EXPECT_EQ(scene.instantiate("Prefabs/Missing", list), nullptr);
    EXPECT_EQ(scene.instantiate("Prefabs/../Row", list), nullptr);
    EXPECT_EQ(list.childCount(), 2u);
}

TEST_F(LayoutLoaderTest, EachRowOfATemplateIsBoundToItselfAndTakesItsOwnTaps)
{
    writeRowTemplate();
    kv::Node& list = scene.root().createChild("list");
    list.stretchToParent();
    kv::Node* a = addRow(list, "Row_5");
    kv::Node* b = addRow(list, "Row_6");
    ASSERT_TRUE(a && b);
    // Nothing arranges the rows here, so both start at the same place. Moving one down by 200,
    // more than its height of 120, keeps the taps below from landing on the wrong row.
    b->setAnchoredPosition({0, -200});
    auto* probeA = a->behaviour<RowProbe>();
    auto* probeB = b->behaviour<RowProbe>();
    ASSERT_NE(probeA, nullptr);
    ASSERT_NE(probeB, nullptr);
    EXPECT_NE(probeA, probeB);
    EXPECT_EQ(&probeA->node(), a);
    EXPECT_EQ(probeA->label, a->find("Name")->text()) << "bound to its own label, not the template's";
    EXPECT_EQ(probeB->label, b->find("Name")->text());
    EXPECT_EQ(probeB->typeName(), "RowProbe");
    EXPECT_EQ(probeB->param("kind"), "building");
    EXPECT_EQ(http.sent().size(), 2u) << "one request a row; the template itself is never created";

    // Taps by position, as a finger gives them: each reaches the row under it.
    kv::InputRouter router(scene, test.input);
    // Finds the node's centre on the screen and sends the tap there, so the router picks the
    // target by position and not by the node it was given.
    auto tapAt = [&](kv::Node& node) {
        kv::Rect r = node.screenRect();
        kv::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        router.handle({kv::InputEvent::Type::PointerDown, at});
        router.handle({kv::InputEvent::Type::PointerUp, at});
    };
    // The later row is tapped first, so the recorded order shows which row took which tap.
    tapAt(*b->find("Order"));
    tapAt(*a->find("Order"));
    EXPECT_EQ(events, (std::vector<std::string>{"click Row_6", "click Row_5"}));

    // What a row changed since it was made is its own: the next row starts as the template says.
    probeA->label->setText("Mine 3");
    a->find("Order")->setActive(false);
    // Adds a second handler to the first row's button. The next row must still have one, the
    // handler its own onCreate wired, which shows that handlers are not carried from row to row.
    kv::Connection extra = a->find("Order")->button()->onClick.add([] {});
    kv::Node* c = addRow(list, "Row_7");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->find("Name")->text()->text(), "?");
    EXPECT_TRUE(c->find("Order")->active());
    EXPECT_EQ(c->find("Order")->button()->onClick.size(), 1u) << "only its own handler";
    EXPECT_EQ(a->find("Order")->button()->onClick.size(), 2u);
}

TEST_F(LayoutLoaderTest, ARowDestroyedWhileItsReplyIsOnTheWayGetsNothing)
{
    writeRowTemplate();
    kv::Node& list = scene.root().createChild("list");
    kv::Node* gone = addRow(list, "Row_1");
    kv::Node* kept = addRow(list, "Row_2");
    ASSERT_TRUE(gone && kept);
    kept->behaviour<RowProbe>()->label->setText("Mine");
    ASSERT_EQ(http.sent().size(), 2u);
    scene.destroy(gone);
    scene.flushDestroyed();
    // Requests are numbered in the order they were sent, so 0 belongs to the destroyed row and 1
    // to the kept one. The callbacks run in poll(), after both answers are in, and only the second
    // leaves an event.
    http.answer(0, "{}");
    http.answer(1, "{}");
    http.poll();
    EXPECT_EQ(events, std::vector<std::string>{"reply Row_2 Mine"});

    // The template outlives its rows: one made after the others went is whole and bound.
    scene.destroy(kept);
    scene.flushDestroyed();
    ASSERT_NE(addRow(list, "Row_3"), nullptr);
    // The third row's request is number 2: answered requests keep their numbers.
    http.answer(2, "{}");
    http.poll();
    EXPECT_EQ(events.back(), "reply Row_3 ?");
}

TEST_F(LayoutLoaderTest, MissingRequiredNodeIsRecorded)
{
    struct Case {
        const char* layout;
        const char* recorded;
    };
    // "Dup" sits once directly under `v` and once deeper under `A`. The search covers the whole
    // subtree, and two matches are refused instead of taking the first. "Plain" exists but has no
    // text component, which is a different fault from being missing.
    const Case cases[] = {
        {R"(<node name="v"><behaviour type="Probe" target="NotThere"/></node>)", "v -> NotThere: is missing"},
        {R"(<node name="v"><node name="A"><node name="Dup"/></node><node name="Dup"/>
             <behaviour type="Probe" target="Dup"/></node>)",
         "v -> Dup: is not unique"},
        {R"(<node name="v"><node name="Plain"/><behaviour type="Probe" text="Plain"/></node>)",
         "v -> Plain: has no text"},
        {R"(<node name="v"><behaviour type="Probe" elsewhere="Nowhere"/></node>)",
         "v -> Nowhere: is not on the screen"},
    };
    for (const auto& c : cases) {
        // The list is shared by all behaviours and outlives a single test. It is cleared before
        // each case so that the comparison sees one entry, and once more after the loop so that
        // nothing is left for other tests.
        kv::Behaviour::missingNodes().clear();
        auto node = loader.buildFromText(std::string("<layout>") + c.layout + "</layout>", "v.xml", nullptr);
        ASSERT_NE(node, nullptr) << c.layout;
        // The tree is built outside any scene and joins it here. A failed binding does not fail
        // the build, so `node` is valid and the fault shows only in the recorded list.
        kv::Node& added = scene.root().addChild(std::move(node));
        EXPECT_EQ(kv::Behaviour::missingNodes(), std::vector<std::string>{c.recorded});
        // The code after a failed binding goes on with a stand-in that is in no scene.
        auto* probe = added.behaviour<Probe>();
        if (probe->target) EXPECT_EQ(probe->target->scene(), nullptr);
        if (probe->label) probe->label->setText("harmless");
        scene.destroy(&added);
        scene.flushDestroyed();
    }
    kv::Behaviour::missingNodes().clear();
}

TEST_F(LayoutLoaderTest, ErrorsNameTheLineAndTheFault)
{
    struct Case {
        const char* xml;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"<layout>\n<node name=\"a\">\n<nonsense/>\n</node></layout>", 3, "unknown element <nonsense>"},
        {"<layout>\n<node>\n<behaviour type=\"Nobody\"/>\n</node></layout>", 3, "unknown behaviour 'Nobody'"},
        {"<layout>\n<node\n pos=\"1 x\"/></layout>", 2, "'x' is not a number"},
        {"<layout><node size=\"1\"/></layout>", 1, "wants 2 numbers"},
        {"<layout>\n\n<node active=\"yes\"/></layout>", 3, "must be true or false"},
        {"<layout>\n<node colour=\"red\"/></layout>", 2, "no attribute 'colour'"},
        {"<layout>\n<node><image color=\"#12\"/></node></layout>", 2, "bad colour"},
        {"<layout>\n<node anchor=\"upside\"/></layout>", 2, "unknown anchor"},
        {"<layout><node/><node/></layout>", 1, "exactly one <node>"},
        {"<layout>\n<node>\n</layout>", 3, "mismatch"},
        {"<screen/>", 1, "must be <layout>"},
    };
    for (const Case& c : cases) {
        kv::LayoutError error = buildError(c.xml);
        EXPECT_EQ(error.file, "bad.xml");
        EXPECT_EQ(error.line, c.line) << c.xml;
        // Only a part of the message is compared, so the wording around it is free to change.
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.xml << " -> " << error.message;
    }
}

}  // namespace
