#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Behaviour.h"
#include "platform/BehaviourRegistry.h"
#include "platform/LayoutLoader.h"
#include "platform/Scene.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

class Probe : public kv::Behaviour {
public:
    void onCreate() override
    {
        if (!param("target").empty()) target = require(param("target"));
        if (!param("elsewhere").empty()) target = requireInScene(param("elsewhere"));
        if (!param("text").empty()) label = require<kv::Text>(param("text"));
        createdWithSibling = scene().find("second") != nullptr;
    }
    kv::Node* target = nullptr;
    kv::Text* label = nullptr;
    bool createdWithSibling = false;
};

class LayoutLoaderTest : public ::testing::Test {
protected:
    LayoutLoaderTest() : assets(kvtest::makeTempDir("karvost-layout")), test(nullptr, assets)
    {
        registry.add<Probe>("Probe");
        scene.setLayoutLoader(&loader);
    }

    void write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(assets + "/" + relative).parent_path());
        std::ofstream(assets + "/" + relative) << text;
    }

    kv::LayoutError buildError(const std::string& xml)
    {
        kv::LayoutError error;
        EXPECT_EQ(loader.buildFromText(xml, "bad.xml", &error), nullptr);
        return error;
    }

    std::string assets;
    kvtest::TestPlatform test;
    kv::BehaviourRegistry registry;
    kv::LayoutLoader loader{test.resources, registry};
    kv::Scene scene{test.platform};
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
    EXPECT_FLOAT_EQ(first->screenRect().y, 1920 - 20 - 100);
    EXPECT_FLOAT_EQ(first->image()->color().a, 128.0f / 255);
    EXPECT_EQ(first->image()->type(), kv::ImageType::Sliced);
    EXPECT_EQ(first->text()->text(), "Hello");
    EXPECT_FALSE(first->button()->interactable());
    EXPECT_TRUE(scene.find("second/inner")->inputField()->password());
    EXPECT_EQ(scene.find("pick")->dropdown()->caption(), "Two");
    EXPECT_FALSE(scene.find("second")->shown());

    auto* probe = first->behaviour<Probe>();
    ASSERT_NE(probe, nullptr);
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
    EXPECT_EQ(scene.instantiate("Prefabs/Missing", list), nullptr);
    EXPECT_EQ(scene.instantiate("Prefabs/../Row", list), nullptr);
    EXPECT_EQ(list.childCount(), 2u);
}

TEST_F(LayoutLoaderTest, MissingRequiredNodeIsRecorded)
{
    struct Case {
        const char* layout;
        const char* recorded;
    };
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
        kv::Behaviour::missingNodes().clear();
        auto node = loader.buildFromText(std::string("<layout>") + c.layout + "</layout>", "v.xml", nullptr);
        ASSERT_NE(node, nullptr) << c.layout;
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
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.xml << " -> " << error.message;
    }
}

}  // namespace
