// The main menu: the language switch, the player's name and the two ways its log-out runs.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "account/MenuController.h"
#include "shell/LanguageManager.h"
#include "shell/LocalDataManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "support/ScriptedClientTest.h"

namespace {

// The token differs from the one inTheGame sets, so a test can tell which of the two the player
// holds.
constexpr const char* kLoginReply =
    R"({"error":false,"token":"FRESH-TOKEN","player":{"user":"Vega","credits":50,"stars":0,"race_id":2}})";

class MenuControllerTest : public kvtest::ScriptedClientTest {
protected:
    // The singletons are fetched once the client has started, since its scene is what carries
    // them.
    void started() override
    {
        menu = MenuController::instance;
        player = PlayerManager::instance;
        if (!menu || !player) ADD_FAILURE() << "the menu view must carry MenuController; the canvas PlayerManager";
    }

    // Hides the base's check and adds the two pointers, so a test that skips on it never
    // dereferences a null one.
    bool ready() const { return ScriptedClientTest::ready() && menu && player; }

    // Logged in as far as the menu cares: a current view, a token, the menu open over the game view.
    void inTheGame()
    {
        shell->ChangeView(shell->loginView, shell->gameView);
        // The token and the flag below get values that a log-out has to clear; left at their
        // defaults, the log-out test could not see a change.
        player->SessionToken = "OLD-TOKEN";
        player->PlayerName = "Vega";
        shell->dontClearPlanets = true;
        shell->EnableMenuView();
        client->frame();
    }

    // Through the login view, with the scripted server's reply.
    void logInAsVega()
    {
        // The reply is scripted before the click, so it is already waiting when the request goes
        // out.
        script.set("auth_login", {200, kLoginReply});
        type("username", "Vega");
        type("password", "s3cret pass");
        client->click("login");
        settle();
    }

    MenuController* menu = nullptr;
    PlayerManager* player = nullptr;
};

TEST_F(MenuControllerTest, ShowingTheMenuShowsThePlayerAndTheLanguage)
{
    if (!ready()) GTEST_SKIP();
    inTheGame();
    EXPECT_EQ(textOf("menuView/Window/playerName"), "Vega");
    EXPECT_EQ(textOf("currLangUI"), "en");
    EXPECT_EQ(menu->currentLanguageText, "en");
    ASSERT_TRUE(menu->currentLanguage);
    EXPECT_EQ(menu->currentLanguage->localizedID, "en");
}

TEST_F(MenuControllerTest, LanguageArrowsWrapAroundTheList)
{
    if (!ready()) GTEST_SKIP();
    // The steps below count on exactly these two languages in this order.
    ASSERT_EQ(LanguageManager::Instance().languages, (std::vector<std::string>{"en", "bg"}));
    inTheGame();
    struct Step {
        const char* arrow;
        const char* shows;
    };
    // Starting from "en", the first entry, the right arrow goes to "bg" and then past the end back
    // to "en". The left arrow goes before the start to "bg" and then back to "en", so the list
    // wraps once in each direction.
    const Step steps[] = {
        {"OnRightLanguageButton", "bg"},
        {"OnRightLanguageButton", "en"},
        {"OnLeftLanguageButton", "bg"},
        {"OnLeftLanguageButton", "en"},
    };
    for (const auto& step : steps) {
        client->click(std::string("menuView/Window/LanguageSwitch/") + step.arrow);
        EXPECT_EQ(menu->currentLanguageText, step.shows) << step.arrow;
        EXPECT_EQ(menu->currentLanguage->localizedID, step.shows) << step.arrow;
    }
    EXPECT_EQ(LanguageManager::Instance().currentLocale, "en") << "each step loaded its language";
}

TEST_F(MenuControllerTest, TheSwitchLoadsTheLanguageAtOnceAndARestartKeepsIt)
{
    if (!ready()) GTEST_SKIP();
    inTheGame();
    // The English title is checked first, so that the Bulgarian one below proves a change.
    ASSERT_EQ(textOf("menuView/Window/Title"), "MAIN MENU");
    client->click("menuView/Window/LanguageSwitch/OnRightLanguageButton");
    EXPECT_EQ(LanguageManager::Instance().currentLocale, "bg");
    // The menu and the game view under it read in Bulgarian with no further frame.
    EXPECT_EQ(textOf("menuView/Window/Title"), "ГЛАВНО МЕНЮ");
    EXPECT_EQ(textOf("currLangUI"), "Български");
    EXPECT_EQ(textOf("loginView/LoginPanel/login"), "Вход") << "hidden views follow too";
    EXPECT_EQ(textOf("NewsText"), "Докоснете „Прочети новините“ за последните вести от вселената.");
    // The choice is stored by the switch itself, not on closing, and the restart below has only
    // this stored value to go by.
    EXPECT_EQ(LocalDataManager::instance->LoadData(LanguageManager::kPreferenceKey), "bg");

    restart();
    ASSERT_TRUE(ready());
    EXPECT_EQ(LanguageManager::Instance().currentLocale, "bg");
    // No arrow was clicked since the restart, so the Bulgarian label can come only from the stored
    // choice.
    EXPECT_EQ(textOf("loginView/LoginPanel/login"), "Вход");
    // (start() waited for the universe list: a language loaded before the probe does not stop it.)
    shell->EnableMenuView();
    client->frame();
    EXPECT_EQ(textOf("currLangUI"), "Български");
    EXPECT_EQ(menu->currentLanguageText, "bg");

    // From "bg", the second entry, left leads back to "en" without wrapping, and the stored choice
    // must be overwritten too.
    client->click("menuView/Window/LanguageSwitch/OnLeftLanguageButton");
    EXPECT_EQ(textOf("menuView/Window/Title"), "MAIN MENU");
    EXPECT_EQ(LocalDataManager::instance->LoadData(LanguageManager::kPreferenceKey), "en");
}

TEST_F(MenuControllerTest, LogOutFromTheMenuClosesTheClient)
{
    if (!ready()) GTEST_SKIP();
    inTheGame();
    client->click("menuView/Window/LogOut");
    // The test system counts the calls to quit instead of ending the process, so the state after
    // the log-out can still be checked.
    EXPECT_EQ(client->test.system.quitCalls, 1);
    EXPECT_FALSE(shown("menuView"));
    EXPECT_EQ(player->SessionToken, "");
    EXPECT_FALSE(shell->dontClearPlanets);
    EXPECT_FALSE(menu->resetLogin);
}

TEST_F(MenuControllerTest, SessionExpiryLogsOutWithoutClosingAndLogsInAgain)
{
    if (!ready()) GTEST_SKIP();
    // A real login through the form is needed here: the later one must repeat the name and
    // password typed now.
    logInAsVega();
    ASSERT_TRUE(shown("gameView"));
    shell->EnableMenuView();
    // Forgets the first login's request, so the counts below see only the one made after the
    // session ends.
    server.clearRequests();

    // Runs in steps of one second up to the limit itself. The session must still hold there and
    // end with the next second, which pins the boundary.
    client->advance(GameManager::kSessionSeconds, 1);
    EXPECT_TRUE(callsTo("auth_login").empty()) << "1800 s after the login nothing happens";
    client->advance(1, 1);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), GameManager::kReloginMessage);
    // The checks up to settle() look at the moment between the session's end and the view that the
    // new login brings.
    EXPECT_EQ(client->test.system.quitCalls, 0) << "the client stays open";
    EXPECT_FALSE(shown("menuView"));
    EXPECT_FALSE(menu->resetLogin);

    settle();
    auto logins = callsTo("auth_login");
    // Exactly one request: a repeated expiry or a second attempt would show up here.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].queryValue("user"), "Vega");
    EXPECT_EQ(logins[0].queryValue("pass"), "s3cret pass");
    EXPECT_EQ(player->SessionToken, "FRESH-TOKEN");
    EXPECT_TRUE(shown("gameView"));
    EXPECT_FALSE(shown("loginView"));
}

TEST_F(MenuControllerTest, ARelogInLeavesOnlyTheGameViewShownWhateverViewWasOpen)
{
    if (!ready()) GTEST_SKIP();
    logInAsVega();
    ASSERT_TRUE(shown("gameView"));
    kv::Node& canvas = client->scene->root();
    const kv::Rect screen = client->scene->root().screenRect();
    // The full-screen views drawn now, but for the backdrop, the dialog and the waiting indicator.
    const std::set<std::string> notViews = {"background", "dynamicView", "loadingSpinnyThing", "chatManager"};
    // Looks only at the root's direct children that cover the whole screen; the four names left
    // out may lie over or under any view without counting as one.
    auto shownViews = [&] {
        std::vector<std::string> names;
        for (const auto& child : canvas.children())
            if (child->active() && !notViews.count(child->name()) && child->screenRect().covers(screen))
                names.push_back(child->name());
        return names;
    };
    // The same filter without the test for active, so it gathers the hidden views as well, each of
    // which gets its turn below.
    std::vector<std::string> views;
    for (const auto& child : canvas.children())
        if (!notViews.count(child->name()) && child->screenRect().covers(screen)) views.push_back(child->name());
    // Guards the loop: if the filter matched nothing, the loop would run zero times and the test
    // would pass without checking a view.
    ASSERT_GT(views.size(), 10u);
    for (const std::string& name : views) {
        // These two are where the path starts and ends, not views to be left open over the planet.
        if (name == "loginView" || name == "gameView") continue;
        // The planet, then the view over it, as its button opens it; then the session lapses.
        shell->ChangeView(client->find("gameView"), client->find("planetView"));
        // When the name is planetView itself, this changes from that view to itself, and the case
        // is still checked.
        shell->ChangeView(client->find("planetView"), client->find(name));
        client->frame();
        // One second past the limit is enough to end the session. The login that follows starts a
        // new one, so each round begins with its full time.
        client->advance(GameManager::kSessionSeconds + 1, 1);
        ASSERT_TRUE(dialogShown()) << name;
        // The login view, or the game view when the new login was answered already.
        EXPECT_EQ(shownViews().size(), 1u) << name << ": the session's end";
        settle();
        // A notice left open would let the next round's dialog check pass without a new expiry.
        if (dialogShown()) shell->DisableDynamicView();
        client->frame();
        EXPECT_EQ(shownViews(), std::vector<std::string>{"gameView"}) << name << ": logged in again";
    }
}

}  // namespace
