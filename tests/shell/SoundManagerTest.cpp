/*
 * Builds a scene on a test platform, adds a SoundManager to its root and calls its five sound
 * methods, reading back from the platform's record which clip was played. A second manager on a
 * child node then takes over the static instance and plays a clip set through its parameters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/SoundManager.h"
#include "support/TestPlatform.h"

TEST(SoundManagerTest, PlaysItsFiveShippedClipsAndTheNewestIsTheInstance)
{
    kvtest::TestPlatform test;
    kv::Scene scene(test.platform);
    auto& first = static_cast<SoundManager&>(scene.root().addBehaviour(std::make_unique<SoundManager>()));
    EXPECT_EQ(SoundManager::instance, &first);

    const std::pair<std::function<void()>, const char*> effects[] = {
        {[&] { first.beep(); }, "Sounds/beep"},
        {[&] { first.panelOpen(); }, "Sounds/panelOpen"},
        {[&] { first.panelClose(); }, "Sounds/panelClose"},
        {[&] { first.error(); }, "Sounds/error"},
        {[&] { first.comm(); }, "Sounds/comm"},
    };
    // The record is emptied before each call, so the comparison demands exactly one clip. The
    // resource lookup then shows that the same path also resolves to an asset.
    for (const auto& [play, clip] : effects) {
        test.sound.clear();
        play();
        EXPECT_EQ(test.sound.played(), std::vector<std::string>{clip});
        EXPECT_TRUE(test.resources.sound(clip)) << clip << " is not in the assets";
    }

    auto other = std::make_unique<SoundManager>();
    // The parameter is set before the node takes ownership. It points beep at the comm clip, so
    // "Sounds/comm" in the record proves the override was used rather than the default.
    other->setParams({{"beep", "Sounds/comm"}});
    auto& second = static_cast<SoundManager&>(scene.root().createChild("other").addBehaviour(std::move(other)));
    EXPECT_EQ(SoundManager::instance, &second);
    test.sound.clear();
    second.beep();
    EXPECT_EQ(test.sound.played(), std::vector<std::string>{"Sounds/comm"});
}
