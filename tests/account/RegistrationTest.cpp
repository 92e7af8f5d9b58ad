// The registration view: what it sends, how it reads the registration and race replies, and the
// race choice that logs in first.
#include <string>

#include <gtest/gtest.h>

#include "account/RegisterView_Parent.h"
#include "shell/PlayerManager.h"
#include "support/ScriptedClientTest.h"

namespace {

// Login reply for a player whose race_id is 0, the state in which the game view puts up its race
// window. The token differs from anything the tests type, so finding it in a later Authorization
// header proves that it came from this reply.
constexpr const char* kNewPlayerLogin =
    R"({"error":false,"token":"NEW-TOKEN","player":{"user":"Nova","credits":50,"stars":0,"race_id":0}})";

// Drives the registration view by typing and clicking, with each server reply scripted beforehand
// under the name of its method. Tests open the view from the login form, because that is where its
// first field values come from.
class RegistrationTest : public kvtest::ScriptedClientTest {
protected:
    // A missing view is recorded as a failure without ending the run here; ready() then returns
    // false, so the test body skips instead of using a null pointer.
    void started() override
    {
        view = RegisterView_Parent::instance;
        if (!view) ADD_FAILURE() << "the registration view must carry RegisterView_Parent";
    }

    // Adds the view to the base class's condition. The qualified call is needed: a plain ready()
    // would call this method again without end.
    bool ready() const { return ScriptedClientTest::ready() && view; }

    // The login fields have to be filled before the click, since the view copies them as it opens.
    // Tests that type into the registration fields themselves pass empty strings.
    void openFromTheLogin(const std::string& name, const std::string& pass)
    {
        type("username", name);
        type("password", pass);
        client->click("Register");
        client->frame();
    }

    // The reply is scripted before the click that needs it, and older requests are dropped so that
    // callsTo() counts just this submission. On return the reply has been handled.
    void submit(const std::string& reply)
    {
        script.set("Auth_Register", {200, reply});
        server.clearRequests();
        client->click("registrationView/Window/emailPanel/submitRegistration");
        settle();
    }

    // Borrowed from RegisterView_Parent::instance, not owned; null when the client started without
    // the view.
    RegisterView_Parent* view = nullptr;
};

// The two tabs exclude each other: showing one panel must hide the other, in both directions.
TEST_F(RegistrationTest, OpensOnTheAccountPanelWithTheLoginFieldsCopied)
{
    if (!ready()) GTEST_SKIP();
    openFromTheLogin("Nova", "secret1");
    EXPECT_TRUE(shown("registrationView/Window/emailPanel"));
    EXPECT_FALSE(shown("registrationView/Window/racePanel"));
    EXPECT_EQ(textOf("userText"), "Nova");
    EXPECT_EQ(textOf("passText"), "secret1");
    // textOf() gives the plain characters, so whether the field hides them has to be asked of the
    // input field itself.
    EXPECT_TRUE(find("passText")->inputField()->password());

    client->click("registrationView/Window/RaceTab");
    EXPECT_TRUE(shown("registrationView/Window/racePanel"));
    EXPECT_FALSE(shown("registrationView/Window/emailPanel"));
    client->click("registrationView/Window/AccountTab");
    EXPECT_TRUE(shown("registrationView/Window/emailPanel"));
}

// The values are full of characters that mean something in a query. Sent unescaped, "Nova
// Prime&co=1" would end the user at "&" and add a field named co, and "#" would cut the password
// short. The double space and the spaces around the address show that nothing is trimmed or
// collapsed.
TEST_F(RegistrationTest, SendsTheFieldsExactlyAsTyped)
{
    if (!ready()) GTEST_SKIP();
    openFromTheLogin("", "");
    const std::string user = "Nova  Prime&co=1", pass = "p@ss w%rd+?#", email = " nova+1@example.org ";
    type("userText", user);
    type("passText", pass);
    type("email", email);
    submit(R"({"error":false,"message":"Registration complete","result":true})");

    auto calls = callsTo("Auth_Register");
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.queryValue("user"), user);
    EXPECT_EQ(call.queryValue("pass"), pass);
    EXPECT_EQ(call.queryValue("email"), email);
    // The parameter named "server" repeats the universe key, while network->server holds the world
    // and goes out as "world_id". The two are easy to swap.
    EXPECT_EQ(call.queryValue("game_id"), network->gameId);
    EXPECT_EQ(call.queryValue("server"), network->gameId);
    EXPECT_EQ(call.queryValue("world_id"), network->server);
    EXPECT_EQ(call.queryValue("promo"), "");
    EXPECT_EQ(call.queryValue("terms"), "1");
    // The shell keeps the same unchanged text, and register_() takes the name, password and email
    // from these fields, not from its arguments.
    EXPECT_EQ(shell->regUser, user);
    EXPECT_EQ(shell->regPass, pass);
    EXPECT_EQ(shell->regEmail, email);
}

// Runs all replies through one client, so each pass has to leave the screens as the next one
// expects them.
TEST_F(RegistrationTest, ReadsTheRegistrationReply)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* reply;
        const char* message;
        bool viewStaysOpen;
    };
    // The "result" value picks the text: true gives the fixed success message and ignores the
    // server's wording, false gives the failure text followed by the server's message if there is
    // one. Only the accepted registration closes the view.
    const Case cases[] = {
        {R"({"error":false,"message":"Registration complete","result":true})", RegisterView_Parent::kRegistered, false},
        // The failure says what the server refused.
        {R"({"error":true,"message":"Username is already taken.","result":false})",
         "Registration failed. Username is already taken.", true},
        {R"({"result":false})", RegisterView_Parent::kRegistrationFailed, true},
        // Without "result" the reading stops after the server's message.
        {R"({"error":true,"message":"Email address is not valid."})", "Email address is not valid.", true},
    };
    for (const auto& c : cases) {
        shell->DisableDynamicView();
        openFromTheLogin("Nova", "secret1");
        type("email", "nova@example.org");
        submit(c.reply);
        EXPECT_TRUE(dialogShown()) << c.reply;
        EXPECT_EQ(dialogText(), c.message) << c.reply;
        EXPECT_EQ(shown("registrationView"), c.viewStaysOpen) << c.reply;
        // A refused registration leaves its view open, and the next pass has to type into the
        // login form and click Register, so the login view is brought back by hand.
        shell->loginView->setActive(true);
        find("registrationView")->setActive(false);
    }
}

// Setting a race needs a token, which a player on this view doesn't have yet. The choice is
// therefore remembered, the login is sent, and the race follows with the token from its reply.
TEST_F(RegistrationTest, ARaceChoiceLogsInWithTheLoginFieldsAndThenSetsTheRace)
{
    if (!ready()) GTEST_SKIP();
    script.set("auth_login", {200, kNewPlayerLogin});
    script.set("Player_Race_Set", {200, R"({"success":true})"});
    openFromTheLogin("Nova", "secret1");
    type("userText", "Edited");  // the race login takes the login view's fields, not these
    client->click("registrationView/Window/RaceTab");
    client->click("registrationView/Window/racePanel/setRace2");
    // Checked before settle(), while the login is still unanswered: this is the state that carries
    // the chosen race across to the second call.
    EXPECT_TRUE(view->settingRace);
    EXPECT_EQ(view->raceSet, 2);
    // Two requests are chained here, the login and then the race call that its reply sets off.
    settle();
    settle();

    auto logins = callsTo("auth_login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].queryValue("user"), "Nova");
    EXPECT_EQ(logins[0].queryValue("pass"), "secret1");
    auto races = callsTo("Player_Race_Set");
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].queryValue("race_id"), "2");
    EXPECT_EQ(races[0].header("Authorization"), "Basic: NEW-TOKEN");

    EXPECT_EQ(dialogText(), RegisterView_Parent::kRaceSet);
    EXPECT_FALSE(view->settingRace);
    EXPECT_FALSE(shown("registrationView"));
    EXPECT_TRUE(shown("gameView"));
    // The login reply said 0, so "2" can only come from the accepted race.
    EXPECT_EQ(PlayerManager::instance->raceId, "2");
}

// A refusal must not leave the player stuck: the login has succeeded, so the game view opens and
// its own race window offers the choice again.
TEST_F(RegistrationTest, ARefusedRaceClosesTheViewAndTheRaceWindowTakesOver)
{
    if (!ready()) GTEST_SKIP();
    script.set("auth_login", {200, kNewPlayerLogin});
    script.set("Player_Race_Set", {200, R"({"success":false,"message":"Your race is already chosen."})"});
    openFromTheLogin("Nova", "secret1");
    client->click("registrationView/Window/RaceTab");
    client->click("registrationView/Window/racePanel/setRace3");
    settle();
    settle();
    ASSERT_EQ(callsTo("Player_Race_Set").size(), 1u);
    EXPECT_FALSE(shown("registrationView")) << "closed once the game view opened, not left beneath it";
    EXPECT_TRUE(shown("gameView"));
    EXPECT_NE(dialogText(), RegisterView_Parent::kRaceSet);
    // The refused race 3 must not remain as the player's race; the value is that of the login
    // reply.
    EXPECT_EQ(PlayerManager::instance->raceId, "0");
    EXPECT_TRUE(shown("chooseRaceWindow")) << "the player chooses again there";

    script.set("Player_Race_Set", {200, R"({"success":true})"});
    client->click("chooseRace2");
    settle();
    // The refused call is still in the record, so back() picks the newer of the two.
    EXPECT_EQ(callsTo("Player_Race_Set").back().queryValue("race_id"), "2");
    EXPECT_FALSE(shown("chooseRaceWindow"));
    EXPECT_EQ(PlayerManager::instance->raceId, "2");
}

// With race_id 0 in the login reply, the game view opens its race window although a choice is
// already on its way. The later acceptance has to close that window too.
TEST_F(RegistrationTest, AnAcceptedRaceAlsoClosesTheRaceWindowTheGameViewOpened)
{
    if (!ready()) GTEST_SKIP();
    script.set("auth_login", {200, kNewPlayerLogin});
    script.set("Player_Race_Set", {200, R"({"success":true})"});
    openFromTheLogin("Nova", "secret1");
    client->click("registrationView/Window/RaceTab");
    client->click("registrationView/Window/racePanel/setRace1");
    settle();
    settle();
    EXPECT_TRUE(shown("gameView"));
    EXPECT_FALSE(shown("chooseRaceWindow"));
    EXPECT_EQ(dialogText(), RegisterView_Parent::kRaceSet);
}

// The login form starts empty here. Since the race login reads that form, it would send an empty
// name and password unless the accepted registration had copied its own fields there.
TEST_F(RegistrationTest, AnAcceptedRegistrationFillsTheLoginFormForTheRaceLogin)
{
    if (!ready()) GTEST_SKIP();
    openFromTheLogin("", "");
    type("userText", "Nova");
    type("passText", "secret1");
    type("email", "nova@example.org");
    submit(R"({"error":false,"message":"Registration complete","result":true})");
    EXPECT_EQ(textOf("username"), "Nova");
    EXPECT_EQ(textOf("password"), "secret1");

    script.set("auth_login", {200, kNewPlayerLogin});
    // The accepted registration closed the view, so it has to be opened again to reach the race
    // tab.
    client->click("Register");
    client->click("registrationView/Window/RaceTab");
    client->click("registrationView/Window/racePanel/setRace2");
    settle();
    auto logins = callsTo("auth_login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].queryValue("user"), "Nova");
    EXPECT_EQ(logins[0].queryValue("pass"), "secret1");
}

}  // namespace
