// The language switch of the real client on its demo universe: the menu loads Bulgarian at once,
// the planet view reads in it, and a restart starts in it; --language overrides it for one run.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/DemoClientTest.h"

namespace {

class LanguageFlowTest : public kvtest::DemoClientTest {
protected:
    void restart(const std::vector<std::string>& more = {})
    {
        ASSERT_EQ(ask("quit"), "ok");
        ASSERT_EQ(client->wait(kRunLimit), 0);
        startClient(kvtest::ChildProcess::headless(), more);
    }
    // The login button's caption, exactly (a waitfor would also match the text's translation).
    std::string loginCaption()
    {
        EXPECT_EQ(ask("waitfor loginView visible 30"), "ok");
        return text(dump("loginView"), "LoginPanel/login");
    }
    // The planet view's own labels, as the player reads them.
    std::vector<std::string> planetLabels()
    {
        nlohmann::json view = dump("planetView");
        return {text(view, "TopBar/Title"), text(view, "Resources/MetalPanel/Label"),
                text(view, "Actions/OnBuildingsClicked/Label")};
    }
};

TEST_F(LanguageFlowTest, TheMenuSwitchesToBulgarianAtOnceAndARestartKeepsIt)
{
    startClient();
    logInAsTheDemoPlayer();
    ASSERT_EQ(run({"click EnableMenuView", "waitfor menuView visible 10",
                   "waitfor menuView/Window/Title text=\"MAIN MENU\"", "click OnRightLanguageButton",
                   // No restart, no further step: the menu and the view under it read in Bulgarian.
                   "waitfor menuView/Window/Title text=\"ГЛАВНО МЕНЮ\" 1", "waitfor currLangUI text=Български 1",
                   "waitfor gameView/TopBar/Title text=ПЛАНЕТИ 1", "click closeMenu", "waitfor menuView hidden 10"}),
              "");
    openHomeworld();
    const std::vector<std::string> bulgarian{"ПЛАНЕТА", "МЕТАЛ", "Сгради"};
    EXPECT_EQ(planetLabels(), bulgarian);

    restart();
    EXPECT_EQ(loginCaption(), "Вход") << "Bulgarian before the login view is drawn";
    logInAsTheDemoPlayer();
    openHomeworld();
    EXPECT_EQ(planetLabels(), bulgarian) << "the choice outlived the restart";

    // --language chooses for one run and leaves the stored choice alone.
    restart({"--language", "en"});
    EXPECT_EQ(loginCaption(), "Login");
    restart();
    EXPECT_EQ(loginCaption(), "Вход");
}

}  // namespace
