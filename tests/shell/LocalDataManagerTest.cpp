/*
 * Checks which store a saved value ends up in. Names and numbers go to the preference store, and
 * the two password keys, userPass and pAs, go to the credential store. The fixture puts the
 * manager on the root of an otherwise bare scene, and the tests then ask the platform's stores
 * directly where a value went. The last test covers the rule that only one manager of a kind may
 * exist.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/CredentialStore.h"
#include "platform/Node.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"
#include "support/TestPlatform.h"

namespace {

class LocalDataManagerTest : public ::testing::Test {
protected:
    LocalDataManagerTest()
    {
        // The node takes ownership of the behaviour, so data stays valid only as long as the scene
        // does.
        data = static_cast<LocalDataManager*>(&scene.root().addBehaviour(std::make_unique<LocalDataManager>()));
    }

    // Every byte under the data folder, to look for a password in the clear.
    std::string everyStoredByte() const
    {
        std::string all;
        for (auto& entry : std::filesystem::recursive_directory_iterator(test.dataDir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    // Declared before the scene, which is built on this platform and must be destroyed before it.
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    LocalDataManager* data = nullptr;
};

TEST_F(LocalDataManagerTest, AbsentKeysReadEmptyOrZero)
{
    EXPECT_EQ(data->LoadData("pNam"), "");
    EXPECT_EQ(data->LoadData("pAs"), "");
    // LoadData gives an empty text for a missing key, so only HasKey can tell that case from a
    // saved empty text.
    EXPECT_FALSE(data->HasKey("pNam"));
    EXPECT_FALSE(data->HasKey("userPass"));
    EXPECT_EQ(data->LoadInt("startPopup"), 0);
}

TEST_F(LocalDataManagerTest, TextAndIntegerKeysGoToThePreferenceStore)
{
    data->SaveData("userName", "Zed");
    data->SaveData("pNam", "");
    data->SaveInt("startPopup", 5);
    EXPECT_EQ(data->LoadData("userName"), "Zed");
    EXPECT_EQ(test.preferences->getString("userName"), "Zed");
    EXPECT_TRUE(data->HasKey("pNam"));
    EXPECT_EQ(data->LoadInt("startPopup"), 5);
    EXPECT_EQ(test.preferences->getInt("startPopup"), 5);
}

TEST_F(LocalDataManagerTest, PasswordsGoOnlyToTheCredentialStore)
{
    const std::string password = "Pw-7f3a9c-unique";
    data->SaveData("userPass", password);
    data->SaveData("pAs", password + "2");
    EXPECT_EQ(data->LoadData("userPass"), password);
    EXPECT_EQ(data->LoadData("pAs"), password + "2");
    EXPECT_TRUE(data->HasKey("pAs"));
    EXPECT_EQ(test.credentials->get("userPass"), password);
    EXPECT_FALSE(test.preferences->has("userPass"));
    EXPECT_FALSE(test.preferences->has("pAs"));
    // The second password is the first with a "2" added, so one search would find either of them
    // in the files.
    EXPECT_EQ(everyStoredByte().find(password), std::string::npos);
    // Overwriting takes effect at once.
    data->SaveData("userPass", "");
    EXPECT_EQ(data->LoadData("userPass"), "");
}

TEST_F(LocalDataManagerTest, ASecondInstanceOfEachStoreRemovesItsNode)
{
    auto* player = static_cast<PlayerManager*>(&scene.root().addBehaviour(std::make_unique<PlayerManager>()));
    kv::Node& extra = scene.root().createChild("extra");
    extra.addBehaviour(std::make_unique<LocalDataManager>());
    extra.addBehaviour(std::make_unique<PlayerManager>());
    // Destruction is only queued until this call, so the node can still take its second behaviour
    // above.
    scene.flushDestroyed();
    EXPECT_EQ(scene.root().find("extra"), nullptr);
    EXPECT_EQ(LocalDataManager::instance, data);
    EXPECT_EQ(PlayerManager::instance, player);
}

}  // namespace
