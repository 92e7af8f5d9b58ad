// The welcome popup over five starts of the client on one device, and a sixth.
#include <gtest/gtest.h>

#include "account/StartingPopup_Parent.h"
#include "shell/LocalDataManager.h"
#include "support/ScriptedClientTest.h"

namespace {

class StartingPopupTest : public kvtest::ScriptedClientTest {
protected:
    // Looked up anew on each call, because the test starts the client several times and a kept
    // pointer would belong to an earlier scene.
    StartingPopup_Parent* popup() const
    {
        kv::Node* node = find("StartingPopup");
        return node ? node->behaviour<StartingPopup_Parent>() : nullptr;
    }
    float width() const { return find("StartingPopup")->scale().x; }
};

// The start counter is kept in the device's local data, so starting again on the same directory
// continues the count.
TEST_F(StartingPopupTest, GrowsOpenOnTheFirstFiveStartsOnly)
{
    if (!ready()) GTEST_SKIP();
    std::string device = client->test.dataDir;
    for (long long startNumber = 1; startNumber <= 6; ++startNumber) {
        // The fixture has already made the first start; only starts 2 to 6 are made here.
        if (startNumber > 1) start(device);
        ASSERT_TRUE(popup()) << "start " << startNumber;
        EXPECT_EQ(LocalDataManager::instance->LoadInt(StartingPopup_Parent::kCounterKey), startNumber);
        bool opens = startNumber <= 5;
        EXPECT_EQ(popup()->showPopup, opens) << "start " << startNumber;
        // At three units a second the popup needs a third of a second to open, so half a second is
        // enough.
        client->advance(0.5, 0.1);
        EXPECT_FLOAT_EQ(width(), opens ? 1 : 0) << "start " << startNumber;
        EXPECT_EQ(find("StartingPopup")->shown(), opens) << "start " << startNumber;
    }
    // Gone for good: a tap at the middle of the login button reaches it.
    kv::Node* login = find("loginView/LoginPanel/login");
    kv::Rect rect = login->screenRect();
    EXPECT_EQ(client->router->hitTest({rect.x + rect.w / 2, rect.y + rect.h / 2}), login);
}

// Traces the growth: 0.1 s gives a width of 0.3, and 0.3 s more would give 1.2, which is held at
// 1.
TEST_F(StartingPopupTest, OpensSidewaysAtThreeUnitsASecondAndCloses)
{
    if (!ready()) GTEST_SKIP();
    ASSERT_TRUE(popup() && popup()->showPopup);
    kv::Node* node = find("StartingPopup");
    // Sets a known width of zero, whatever the frames since the start have added.
    node->setScale({0, 1, 1});
    client->advance(0.1, 0.1);
    EXPECT_NEAR(width(), 0.3, 1e-4);
    EXPECT_EQ(node->scale().y, 1);
    client->advance(0.3, 0.1);
    EXPECT_FLOAT_EQ(width(), 1) << "never past 1";

    client->click(node->find("Window/closeWelcome")->path());
    EXPECT_FALSE(node->shown());
    const auto& played = client->test.sound.played();
    EXPECT_NE(std::find(played.begin(), played.end(), "Sounds/beep"), played.end());
}

}  // namespace
