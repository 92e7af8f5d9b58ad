// No two shown, enabled controls of a view overlap where a player taps: a tap reaches the one it
// looks like it reaches. Every view, shown alone as the game shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "support/ControlOverlaps.h"
#include "support/HeadlessClient.h"
#include "support/HeldHttpClient.h"

namespace {

TEST(ControlOverlapTest, NoViewHasTwoControlsOverEachOther)
{
    kvtest::HeldHttpClient http;
    kvtest::HeadlessClient client{http, "http://127.0.0.1:9"};
    client.frame();
    kv::Node& root = client.scene->root();
    for (const auto& name : kvapp::ScreenLayout::views()) {
        for (const auto& other : kvapp::ScreenLayout::views())
            if (kv::Node* view = root.find(other)) view->setActive(other == name);
        client.frame();
        kv::Node* view = root.find(name);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(kvtest::overlappingControls(*view), std::vector<std::string>{}) << name;
    }
}

}  // namespace
