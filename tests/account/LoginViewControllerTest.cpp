// The login view in the whole headless client, against a scripted loopback server.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include "support/LogCapture.h"

#include "account/LoginViewController.h"
#include "api/NetworkManager.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/CurlHttpClient.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"
#include "support/ReplyScript.h"
#include "support/ScriptedClientTest.h"
#include "ui/DynamicViewController.h"

namespace {

using kvtest::LogCapture;

using kvtest::callsTo;
using kvtest::ScriptedReply;

// The log and file searches look for this text byte by byte, so it has to be unlikely to turn up
// by chance.
constexpr const char* kPassword = "s3cret-Pa55 word";
constexpr const char* kToken = "TOK-9f2c51";
constexpr const char* kPortalReply = R"({"universe_list":{"borealis":{"world_list":[1,2]}}})";

// Both arguments are pasted in as raw JSON, which is why the default token brings its own quotes.
// A flag of "true" becomes the bare boolean, and a token passed without quotes would make the
// reply unreadable.
std::string loginReply(const std::string& flag, const std::string& second = std::string("\"") + kToken + "\"")
{
    return R"({"failed":)" + flag + R"(,"token":)" + second +
           R"(,"player":{"user":"Zed","credits":"120","stars":"4","race_id":"2"}})";
}

// Scripts a portal list and an accepted login from the outset, so a test only sets the replies in
// which it differs.
class LoginViewControllerTest : public kvtest::ScriptedClientTest {
protected:
    LoginViewControllerTest()
    {
        script.set("/portal/status/", {200, kPortalReply});
        script.set("auth_login", {200, loginReply("false")});
    }

    // The view is looked up for the client just started, because a pointer kept from the previous
    // one would dangle after a restart. A missing view is reported here and makes ready() false,
    // which keeps the tests from dereferencing null.
    void started() override
    {
        view = LoginViewController::instance;
        if (!view) ADD_FAILURE() << "the login view needs its LoginViewController";
    }

    // The base class is named on purpose: a plain ready() would call this function again without
    // end.
    bool ready() const { return ScriptedClientTest::ready() && view; }
    LocalDataManager& stored() const { return *LocalDataManager::instance; }

    // This declaration hides an inherited type(), so tests of this class pass the field itself and
    // not a path.
    void type(kv::InputField* field, const std::string& text) { field->setText(text); }
    bool rememberOn() const { return view->rememberMe->isOn(); }
    std::string dialogText() const { return dialog->text; }

    // Types the login, presses the button and waits for the reply to be handled.
    void logIn(const std::string& name = "Zed", const std::string& pass = kPassword)
    {
        type(view->username, name);
        type(view->password, pass);
        // Requests pile up over a test, so the wait is for one more than before, not for a fixed
        // number. The count is taken ahead of the click so that a request sent at once is not
        // missed. idle() is needed as well: the server has recorded the call before the client has
        // handled the answer.
        std::size_t before = callsTo("auth_login").size();
        client->click("loginView/LoginPanel/login");
        ASSERT_TRUE(client->runUntil([&] { return callsTo("auth_login").size() > before && idle(); }));
    }

    LoginViewController* view = nullptr;
};

// The refusals run one after another in a single client, and a good reply follows in the same
// client. That shows both that each refusal leaves no session behind and that none of them blocks
// a later login.
TEST_F(LoginViewControllerTest, TheReplyIsReadByPositionAndOnlyFalseLogsIn)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        std::string reply;
        std::string messageLine;  // the text under the form afterwards
        std::string dialog;       // the modal message, if any
    };
    // The first case carries a token and a player, yet the flag alone refuses it. The second and
    // third differ only in the message, which decides between the line under the form and the
    // modal dialog.
    const Case refused[] = {
        {loginReply("true"), "", ""},
        {R"({"failed":true,"message":"Invalid username and/or password"})", LoginViewController::kWrongLogin, ""},
        {R"({"failed":true,"message":"Cannot resolve destination host"})", "", "Cannot connect to server"},
        // Broken replies: a log line, nothing shown.
        {R"(["False","T",{}])", "", ""},
        {R"({"failed":false})", "", ""},
        {R"({"failed":false,"token":"T"})", "", ""},
        {R"({"failed":false,"token":"T","player":{"user":"Zed"}})", "", ""},
    };
    for (const auto& c : refused) {
        script.set("auth_login", {200, c.reply});
        // The dialog and the message line are emptied before each try; otherwise what an earlier
        // case showed would be taken for the result of this one.
        shell->DisableDynamicView();
        view->messagePanelText->setText("");
        logIn();
        EXPECT_TRUE(shell->loginView->shown()) << c.reply;
        EXPECT_FALSE(shell->gameView->shown()) << c.reply;
        // A refused login must leave no trace that later code could take for a session: no token,
        // no running timer, no stored login time.
        EXPECT_EQ(PlayerManager::instance->SessionToken, "") << c.reply;
        EXPECT_FALSE(shell->startTimer) << c.reply;
        EXPECT_EQ(stored().LoadData("loginTime"), "") << c.reply;
        EXPECT_EQ(view->messagePanelText->text(), c.messageLine) << c.reply;
        EXPECT_EQ(shell->dynamicView->shown(), !c.dialog.empty()) << c.reply;
        // The dialog's type is compared only when a dialog is expected, as it says nothing about a
        // case that opens none.
        if (!c.dialog.empty()) {
            EXPECT_EQ(dialogText(), c.dialog);
            EXPECT_EQ(dialog->type, "noConnection");
        }
    }

    // The view is still usable: the boolean false with a token logs in.
    script.set("auth_login", {200, loginReply("false")});
    shell->DisableDynamicView();
    logIn();
    EXPECT_FALSE(shell->loginView->shown());
    EXPECT_TRUE(shell->gameView->shown());
    EXPECT_EQ(shell->CurrentView, shell->gameView);
    EXPECT_EQ(PlayerManager::instance->SessionToken, kToken);
    EXPECT_EQ(PlayerManager::instance->PlayerName, "Zed");
    EXPECT_EQ(PlayerManager::instance->Credits, "120");
    EXPECT_EQ(PlayerManager::instance->Stars, "4");
    EXPECT_EQ(PlayerManager::instance->raceId, "2");
    EXPECT_TRUE(shell->startTimer);
    // The expected time comes from the client's test clock, not from the machine's.
    EXPECT_EQ(stored().LoadData("loginTime"), kv::formatLocalTime(client->test.clock.wallNow()));
}

TEST_F(LoginViewControllerTest, SendsTheFieldsAsTypedAndKeepsThemForTheRelogin)
{
    if (!ready()) GTEST_SKIP();
    // Both values would damage a query that is not escaped. The password holds an ampersand and a
    // world_id of its own; sent raw, it would end at "p" and add a second world_id with the value
    // 9. The spaces around the name show that nothing is trimmed.
    logIn(" Zed & co ", "p&world_id=9");
    auto calls = callsTo("auth_login");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].queryValue("user"), " Zed & co ");
    EXPECT_EQ(calls[0].queryValue("pass"), "p&world_id=9");
    // Still the client's own world, so the 9 inside the password was not read as a parameter.
    EXPECT_EQ(calls[0].queryValue("world_id"), "1");
    // Remember-me is off: nothing for the form, but the re-login has what it needs.
    EXPECT_EQ(stored().LoadData("userName"), " Zed & co ");
    // LoadData returns the password although the checks below find it in neither the preferences
    // nor the credential store: it is held for this run only.
    EXPECT_EQ(stored().LoadData("userPass"), "p&world_id=9");
    EXPECT_EQ(stored().LoadData("pNam"), "");
    EXPECT_EQ(stored().LoadData("pAs"), "");
    EXPECT_FALSE(client->test.preferences->has("userPass")) << "passwords go to the credential store only";
    EXPECT_FALSE(client->test.preferences->has("pAs"));
    EXPECT_EQ(client->test.credentials->get("userPass"), "") << "not remembered: the password stays in memory";

    // The re-login after a lost session uses it. The game view's first poll goes out on the frame
    // after the login and is let through first: failing too, it would start a second re-login once
    // another of its calls had answered and so cleared the pause between re-logins.
    ASSERT_TRUE(client->runUntil([&] { return !callsTo("Player_Planets_Fetch").empty() && idle(); }));
    // A failing answer to an ordinary call is what sets off the re-login; auth_login itself still
    // has its good reply.
    script.set("Player_Planets_Fetch", {500, "{}"});
    network->getPlayerPlanets("t", "", "", {});
    // The first of the two logins is the one typed above, the second the client's own.
    ASSERT_TRUE(client->runUntil([&] { return callsTo("auth_login").size() == 2 && idle(); }));
    EXPECT_EQ(callsTo("auth_login")[1].queryValue("pass"), "p&world_id=9");

    restart();
    if (!ready()) return;
    EXPECT_EQ(stored().LoadData("userPass"), "") << "gone with the run";
}

// The password is kept under two keys, pAs for filling the form and userPass for the re-login.
// Both must reach the credential store when remember-me is on, and both must leave it when it is
// turned off.
TEST_F(LoginViewControllerTest, OnlyARememberedLoginStoresThePasswordAndForgettingRemovesIt)
{
    if (!ready()) GTEST_SKIP();
    kv::CredentialStore& credentials = *client->test.credentials;
    client->click("loginView/LoginPanel/rememberMe");
    logIn("Zed", kPassword);
    EXPECT_EQ(credentials.get("pAs"), kPassword);
    EXPECT_EQ(credentials.get("userPass"), kPassword);

    // Back to the login view, since the login has replaced it and the toggle has to be clicked
    // there.
    shell->ChangeView(shell->gameView, shell->loginView);
    client->click("loginView/LoginPanel/rememberMe");
    EXPECT_EQ(credentials.get("pAs"), "");
    EXPECT_EQ(credentials.get("userPass"), "") << "turning remember-me off forgets both at once";
    EXPECT_EQ(stored().LoadData("userPass"), kPassword) << "the running session can still log in again";
}

TEST_F(LoginViewControllerTest, ARememberedLoginKeepsItsUniverseAndWorldAcrossARestart)
{
    if (!ready()) GTEST_SKIP();
    // A copy, not a reference: the restarts below destroy the client that owns the configuration,
    // and the table is still compared afterwards.
    const auto table = client->config.universes;
    // Entry 3 is used below, so four entries are the least that will do.
    ASSERT_GE(table.size(), 4u);
    client->click("UniverseSelector");
    // The list exists below the selector once it has been opened, so the item's path is looked up
    // after the first click.
    client->click(find("UniverseSelector")->find("List/Item 3")->path());
    network->server = "2";  // as the world list sets it
    // The values are set directly on the network object; the labels follow when a frame has run.
    client->frame();
    EXPECT_EQ(textOf("hyperlink"), table[3].name);
    EXPECT_EQ(textOf("chosenWorld"), "World 2") << "the world is shown before the login";
    client->click("loginView/LoginPanel/rememberMe");
    logIn("Zed", kPassword);

    restart();
    if (!ready()) return;
    // The key, the endpoint and the dropdown are checked apart, since a restart could restore the
    // label and still send calls to another universe.
    EXPECT_EQ(network->gameId, table[3].key);
    EXPECT_EQ(network->baseUrl, table[3].endpoint);
    EXPECT_EQ(network->server, "2");
    EXPECT_EQ(find("UniverseSelector")->dropdown()->value(), 3);
    EXPECT_EQ(textOf("hyperlink"), table[3].name);
    EXPECT_EQ(textOf("chosenWorld"), "World 2");
    logIn("Zed", kPassword);
    ASSERT_TRUE(shell->gameView->shown());
    EXPECT_EQ(callsTo("auth_login").back().queryValue("world_id"), "2");

    // Forgotten with the login.
    shell->ChangeView(shell->gameView, shell->loginView);
    // Remember-me came back switched on with the restart, so this click turns it off.
    client->click("loginView/LoginPanel/rememberMe");
    restart();
    if (!ready()) return;
    // With nothing remembered the client starts on the second entry of the table, index 1, and on
    // world 1.
    EXPECT_EQ(network->gameId, table[1].key);
    EXPECT_EQ(network->server, "1");
    EXPECT_EQ(textOf("chosenWorld"), "World 1");
}

TEST_F(LoginViewControllerTest, TheUniverseShownIsTheOneTheCallsGoTo)
{
    if (!ready()) GTEST_SKIP();
    const auto table = client->config.universes;
    network->gameId = table[2].key;  // as the universe list sets it
    client->frame();
    EXPECT_EQ(textOf("hyperlink"), table[2].name);
    // A key that no table entry has is shown as it is, so the label still tells where the calls
    // go.
    network->gameId = "zeta";
    client->frame();
    EXPECT_EQ(textOf("hyperlink"), "zeta") << "a universe of the list that no entry names";
}

// The indicator must go off again however the login ends, so the cases cover a refusal, an
// unreadable body and a connection that fails.
TEST_F(LoginViewControllerTest, TheLoadingIndicatorShowsWhileALoginIsInFlight)
{
    if (!ready()) GTEST_SKIP();
    kv::Node* indicator = shell->loadingSpinnyThing;
    struct Case {
        const char* what;
        std::string baseUrl;
        ScriptedReply reply;
    };
    const Case cases[] = {
        {"a refused login", "", {200, R"({"failed":true,"message":"Invalid username and/or password"})"}},
        {"a reply that is no JSON", "", {200, "<html>busy</html>"}},
        {"no connection", "http://127.0.0.1:1/api/", {200, "{}"}},
    };
    // The cases overwrite the base URL, so the working one is saved; a case that names none gets
    // it back, whatever ran before it.
    std::string endpoint = network->baseUrl;
    for (const auto& c : cases) {
        network->baseUrl = c.baseUrl.empty() ? endpoint : c.baseUrl;
        script.set("auth_login", c.reply);
        type(view->username, "Zed");
        // logIn() would not do here: it waits for the server to see another login, which never
        // happens without a connection. It would also return after the reply, too late to see the
        // indicator on.
        client->click("loginView/LoginPanel/login");
        EXPECT_TRUE(indicator->active()) << c.what << ": from the tap";
        settle();
        EXPECT_FALSE(indicator->active()) << c.what << ": until the reply";
    }
}

TEST_F(LoginViewControllerTest, RememberMeFillsTheFormAfterARestartAndTurningItOffForgetsAtOnce)
{
    if (!ready()) GTEST_SKIP();
    // First start on this device: the keys exist, empty; the form is empty.
    EXPECT_TRUE(stored().HasKey("pNam"));
    EXPECT_EQ(stored().LoadData("pNam"), "");
    EXPECT_EQ(view->username->text(), "");
    EXPECT_FALSE(rememberOn());

    client->click("loginView/LoginPanel/rememberMe");
    ASSERT_TRUE(rememberOn());
    logIn("Zed", kPassword);
    EXPECT_EQ(stored().LoadData("pNam"), "Zed");

    restart();
    if (!ready()) return;
    EXPECT_EQ(view->username->text(), "Zed");
    EXPECT_EQ(view->password->text(), kPassword);
    EXPECT_TRUE(rememberOn());
    EXPECT_TRUE(view->password->password()) << "pre-filled, still hidden";

    // Turned off without a login afterwards, so what is checked next is the effect of the toggle
    // alone.
    client->click("loginView/LoginPanel/rememberMe");
    EXPECT_FALSE(rememberOn());
    EXPECT_EQ(stored().LoadData("pNam"), "") << "before any login";
    EXPECT_EQ(stored().LoadData("pAs"), "");

    // A second restart shows that the form stays empty because the stored values are gone, not
    // just the fields on the screen.
    restart();
    if (!ready()) return;
    EXPECT_EQ(view->username->text(), "");
    EXPECT_EQ(view->password->text(), "");
    EXPECT_FALSE(rememberOn());
}

TEST_F(LoginViewControllerTest, ThePasswordIsNeitherInThePreferenceFileNorInTheLog)
{
    if (!ready()) GTEST_SKIP();
    // Must exist before the login, or the lines written during it would not be captured.
    LogCapture log;
    client->click("loginView/LoginPanel/rememberMe");
    logIn("Zed", kPassword);
    ASSERT_TRUE(shell->gameView->shown());
    EXPECT_EQ(stored().LoadData("pAs"), kPassword) << "remembered, in the credential store";

    std::string text = log.text();
    // Without this check a capture that recorded nothing would pass the two searches for absent
    // text below.
    EXPECT_NE(text.find("Logged in"), std::string::npos) << "the capture works:\n" << text;
    EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    EXPECT_EQ(text.find(kToken), std::string::npos) << text;

    // Copied out while the client still exists, because the next line destroys it together with
    // its test objects.
    std::string dataDir = client->test.dataDir;
    client.reset();  // the stores are closed and flushed
    std::size_t files = 0;
    // Each regular file is read whole and as binary, whatever its name, so the password would also
    // be found in a file the test does not know of.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(kPassword), std::string::npos) << entry.path();
        // Finding a key name shows that this file keeps its text as plain bytes; if it did not,
        // the search for the password would prove nothing.
        if (entry.path().filename() == "preferences.db") EXPECT_NE(bytes.find("pNam"), std::string::npos);
        files++;
    }
    // An empty folder would skip the loop and pass without a single check.
    EXPECT_GT(files, 0u);
}

TEST_F(LoginViewControllerTest, TheFifthLogoClickShowsAnEasterEggAndCountingStartsOver)
{
    if (!ready()) GTEST_SKIP();
    // The random numbers are supplied in advance, so that the two messages compared below are
    // fixed.
    client->test.system.nextRandom = {2, 3};
    auto clickLogo = [&](int times) {
        for (int i = 0; i < times; ++i) client->click("loginView/LogoPanel/Logo");
    };
    clickLogo(4);
    EXPECT_FALSE(shell->dynamicView->shown());
    clickLogo(1);
    EXPECT_TRUE(shell->dynamicView->shown());
    EXPECT_EQ(dialogText(), "Open the pod bay doors.");
    EXPECT_EQ(dialog->type, "notEnoughResources");
    shell->DisableDynamicView();

    // Showing the view twice more neither doubles the count per click nor resets it.
    clickLogo(2);
    // Two clicks come before the view is hidden and shown and two after, which makes four and
    // still no dialog; the next click is the fifth. If each showing hooked up the logo again, the
    // later clicks would count several times and open it early. If showing reset the count, the
    // last click would be only the third.
    for (int i = 0; i < 2; ++i) {
        shell->loginView->setActive(false);
        shell->loginView->setActive(true);
    }
    clickLogo(2);
    EXPECT_FALSE(shell->dynamicView->shown());
    clickLogo(1);
    EXPECT_TRUE(shell->dynamicView->shown());
    EXPECT_EQ(dialogText(), "You must construct additional pylons.");
}

TEST_F(LoginViewControllerTest, ShowPasswordFlipsThePasswordStyle)
{
    if (!ready()) GTEST_SKIP();
    kv::InputField& field = *view->password;
    ASSERT_TRUE(field.password());
    client->click("loginView/LoginPanel/setShowPassword");
    EXPECT_FALSE(field.password());
    EXPECT_TRUE(view->showPasswords);
    client->click("loginView/LoginPanel/setShowPassword");
    EXPECT_TRUE(field.password());
    EXPECT_FALSE(view->showPasswords);
}

}  // namespace

TEST_F(LoginViewControllerTest, TheUniverseButtonsOpenTheirPopupsOnlyWithACatalogue)
{
    if (!ready()) GTEST_SKIP();
    // Counts over the whole list of played sounds, so tests compare it with an earlier count and
    // not with zero.
    auto beeps = [&] {
        const auto& played = client->test.sound.played();
        return std::count(played.begin(), played.end(), "Sounds/beep");
    };
    for (const char* button : {"OnLanguage", "OnUniverse"}) {
        // Emptied in each round, because the round before has left a catalogue behind.
        shell->universes.clear();
        auto before = beeps();
        client->click(std::string("loginView/UniversePanel/") + button);
        client->frame();
        EXPECT_EQ(client->find("Language Pop-Up"), nullptr) << button << " is inert without a catalogue";
        EXPECT_EQ(beeps(), before) << button;

        shell->universes = {{"borealis", {"1", "2"}}};
        client->click(std::string("loginView/UniversePanel/") + button);
        client->frame();
        kv::Node* popup = client->find("Language Pop-Up");
        ASSERT_NE(popup, nullptr) << button;
        // Only OnUniverse adds a beep. The button is compared as a std::string, since comparing it
        // with the literal directly would compare two addresses.
        EXPECT_EQ(beeps(), before + (button == std::string("OnUniverse") ? 1 : 0)) << button;
        // The popup has to be gone before the next button, whose first check expects none.
        client->scene->destroy(popup);
        client->frame();
    }
}
