// The small widgets: the spinner, the font-size probe, the info box and the open/close controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"
#include "support/TestPlatform.h"
#include "ui/ContainerResizer.h"
#include "ui/Generic_ButtonOpen.h"
#include "ui/Generic_TextChange.h"
#include "ui/Testing.h"
#include "ui/Tutorial_Button.h"
#include "ui/UIEffect_Spin.h"

namespace {

// Gives each test an empty scene of its own on a test platform, without a client, so a behaviour
// runs only when the test calls update or clicks.
class WidgetsTest : public ::testing::Test {
protected:
    template <typename T>
    T& attach(kv::Node& node, std::map<std::string, std::string> params = {})
    {
        // The parameters are set before the node takes ownership, so they are in place from the
        // moment it is attached. The returned reference belongs to the node and must not outlive
        // it.
        auto behaviour = std::make_unique<T>();
        behaviour->setParams(std::move(params));
        return static_cast<T&>(node.addBehaviour(std::move(behaviour)));
    }

    // Declared before the scene, which is built from its platform and has to be destroyed first.
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
};

}  // namespace

TEST_F(WidgetsTest, SpinTurnsClockwiseAtTwoHundredDegreesASecond)
{
    kv::Node& mark = scene.root().createChild("mark");
    // The tilt of 10 and 20 is there to show that spinning sets x and y to 0 instead of keeping
    // them.
    mark.setRotation({10, 20, 0});
    attach<UIEffect_Spin>(mark);
    // Five steps of 0.1 s at 200 degrees a second make 100 degrees, negative because clockwise.
    for (int i = 0; i < 5; ++i) scene.update(0.1);
    EXPECT_FLOAT_EQ(mark.rotation().z, -100);
    EXPECT_EQ(mark.rotation().x, 0);
    EXPECT_EQ(mark.rotation().y, 0);
    scene.update(1.5);
    EXPECT_FLOAT_EQ(mark.rotation().z, -40);  // -400 degrees: one turn and 40 more
    mark.setActive(false);
    // A second of spinning would lead to -240, so an unchanged -40 proves that an inactive node
    // stands still.
    scene.update(1);
    EXPECT_FLOAT_EQ(mark.rotation().z, -40);
}

TEST_F(WidgetsTest, TestingSetsTheFontSizeFromTheScreenHeight)
{
    EXPECT_EQ(Testing::fontSizeFor(1080), 1620);
    // The division by 20 drops the remainder before the multiplication: 1919 / 20 is 95, giving
    // 2850, not 2878.
    EXPECT_EQ(Testing::fontSizeFor(1919), 95 * 30);
    kv::Node& label = scene.root().createChild("label");
    label.addText();
    attach<Testing>(label);
    // A step of no length is enough for the size to be set.
    scene.update(0);
    EXPECT_EQ(label.text()->fontSize(), static_cast<int>(scene.screenSize().y) / 20 * 30);
}

TEST_F(WidgetsTest, SmallHelpersSetWhatTheyAreGiven)
{
    kv::Node& list = scene.root().createChild("list");
    list.setSize({640, 300});
    attach<ContainerResizer>(list).resizeContainer(1250);
    EXPECT_EQ(list.size(), (kv::Vec2{640, 1250}));

    kv::Node& entry = scene.root().createChild("entry");
    entry.createChild("UserNameText").addText();
    entry.createChild("MsgText").addText();
    attach<Tutorial_Button>(entry).SetName("Vex", "wants to chat");
    EXPECT_EQ(entry.find("UserNameText")->text()->text(), "Vex");
    EXPECT_EQ(entry.find("MsgText")->text()->text(), "wants to chat");

    kv::Node& window = scene.root().createChild("window");
    // Closed beforehand, so that only the click can account for the window being shown.
    window.setActive(false);
    kv::Node& opener = scene.root().createChild("opener");
    opener.addButton();
    attach<Generic_ButtonOpen>(opener, {{"objectToOpen", "window"}});
    opener.button()->click();
    EXPECT_TRUE(window.shown());
}

TEST(InfoBox, ShowsTextsAndBeepsWhenItOpensAndCloses)
{
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient client(http, "http://127.0.0.1:9");
    ASSERT_TRUE(GameManager::instance);
    kv::Node* box = GameManager::instance->dynamicBoxBoxView;
    ASSERT_TRUE(box);
    auto* changer = box->behaviour<Generic_TextChange>();
    ASSERT_TRUE(changer);
    client.frame();
    // Earlier sounds are dropped, leaving one beep for opening and one for closing.
    client.test.sound.clear();

    box->setActive(true);
    changer->changeText("Metal mines produce metal every hour.");
    EXPECT_EQ(client.find("dynamicBoxBoxView/Window/textObject")->text()->text(),
              "Metal mines produce metal every hour.");
    client.click("dynamicBoxBoxView/Window/closeInfo");
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(client.test.sound.played(), (std::vector<std::string>{"Sounds/beep", "Sounds/beep"}));
}
