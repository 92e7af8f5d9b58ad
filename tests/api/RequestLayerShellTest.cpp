// The request layer inside the whole headless client: the messages, sounds, indicator and views
// that replies lead to, against a scripted loopback server.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/NetworkManager.h"
#include "api/RequestTask.h"
#include "platform/CurlHttpClient.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"
#include "support/ReplyScript.h"
#include "support/ScriptedClientTest.h"
#include "ui/DynamicViewController.h"

namespace {

using kvtest::callsTo;
using kvtest::RecordedRequest;
using ::testing::ElementsAre;

// The mixed forms are deliberate: one universe name is in capitals, and world ids come both as
// numbers and as text. EveryProbeFillsTheCatalogueAgain expects lower-case names and text ids from
// it.
constexpr const char* kPortalReply =
    R"({"status":"ok","universe_list":{"ANDROMEDA":{"name":"A","world_list":[1,2]},"borealis":{"world_list":["1"]}}})";
// The token differs from those the tests start with, so its arrival in SessionToken shows that a
// re-login has gone through.
constexpr const char* kLoginReply =
    R"({"failed":false,"token":"T0KEN-2","player":{"user":"Zed","credits":"120","stars":"4","race_id":"2"}})";

using Catalogue = std::map<std::string, std::vector<std::string>>;

// Fixture that scripts the server's replies and runs calls through the whole client until it is
// idle. The tests then look at what the player would notice: dialog, sound, indicator and current
// view.
class RequestLayerShellTest : public kvtest::ScriptedClientTest {
protected:
    // Scripted in the constructor, before any test body runs, because the catalogue is expected to
    // be filled when a test begins.
    RequestLayerShellTest() { script.set("/portal/status/", {200, kPortalReply}); }

    // Adds the two managers to the base check, since the tests use their instances without looking
    // at the pointers again.
    bool ready() const { return ScriptedClientTest::ready() && PlayerManager::instance && LocalDataManager::instance; }
    // Reads the text of the button's first child. A missing button, child or text gives an empty
    // string, so a comparison fails instead of crashing.
    static std::string label(kv::Node* button)
    {
        kv::Node* first = button && button->childCount() > 0 ? button->child(0) : nullptr;
        return first && first->text() ? first->text()->text() : "";
    }
    // Searches all sounds played since the list was last cleared, so a test that checks twice has
    // to clear it in between.
    bool errorSoundPlayed() const
    {
        const auto& played = client->test.sound.played();
        return std::find(played.begin(), played.end(), "Sounds/error") != played.end();
    }

    // The send functions only hand back a task; it runs once it is passed to start(). Returning
    // after the client is idle lets callers also check that something did not happen.
    void finish(const std::shared_ptr<RequestTask>& task)
    {
        network->start(task);
        ASSERT_TRUE(client->runUntil([&] { return idle(); }));
    }

    // A call of the given form whose reply is `body`; returns whether its callback ran.
    bool call(bool form, const std::string& body)
    {
        script.set("Some_Call", {200, body});
        bool called = false;
        auto done = [&](const kv::JsonValue&) { called = true; };
        auto header = NetworkManager::authHeader("t");
        // The two kinds take their parameters differently: the form call as name and value pairs,
        // the plain call as one flat list.
        finish(form ? network->sendPostRequest("?method=Some_Call", done, header, {{"game_id", "borealis"}}, true)
                    : network->sendRequest("?method=Some_Call", done, true, {"game_id", "borealis"}, header));
        return called;
    }
};

// The reply also contains the word "success", but the row for the invalid planet comes earlier and
// decides the message and the error sound. Raising a message does not hold back the caller's
// callback.
TEST_F(RequestLayerShellTest, FormCallRaisesTheFirstMatchingRowAndStillCallsBack)
{
    if (!ready()) GTEST_SKIP();
    EXPECT_TRUE(call(true, R"({"success":false,"message":"Not valid planet"})"));
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), "Not a valid planet.");
    EXPECT_EQ(dialog->type, "oneButtonError");
    EXPECT_TRUE(errorSoundPlayed());
}

TEST_F(RequestLayerShellTest, ASuccessReplyRaisesItsMessageBeforeTheCallback)
{
    if (!ready()) GTEST_SKIP();
    script.set("Dev_Ranking", {200, R"({"success":true,"commander":[]})"});
    // Stays empty until the callback runs, so it serves both as the signal to stop waiting and as
    // a record of the dialog text at that very moment.
    std::optional<std::string> shownInCallback;
    network->GetRanking("t", "", "", [&](const kv::JsonValue&) { shownInCallback = dialogText(); });
    ASSERT_TRUE(client->runUntil([&] { return shownInCallback.has_value(); }));
    EXPECT_EQ(shownInCallback, "Order successfully sent!");
    EXPECT_FALSE(errorSoundPlayed());
}

// The first reply has a comma after the false and raises its message. In the second the false is
// followed by the closing brace, so nothing matches and no dialog appears, though the callback
// runs both times. The message loses its last letter because collecting stops two characters
// before the brace.
TEST_F(RequestLayerShellTest, ErrorMarkerNeedsTheTrailingComma)
{
    if (!ready()) GTEST_SKIP();
    EXPECT_TRUE(call(true, R"({"code":3,"isSystemError":false,"message":"Fleet is busy"})"));
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), "Fleet is bus");
    EXPECT_FALSE(errorSoundPlayed());

    // Closes the first dialog; otherwise it would still be up when the second call is expected to
    // show none.
    shell->DisableDynamicView();
    EXPECT_TRUE(call(true, R"({"code":3,"message":"Fleet is busy","isSystemError":false})"));
    EXPECT_FALSE(dialogShown());
}

TEST_F(RequestLayerShellTest, ShipyardRequiredDependsOnTheCurrentView)
{
    if (!ready()) GTEST_SKIP();
    int chooserCalls = 0;
    kv::Connection chooser = shell->onShipyardRequired.add([&] { ++chooserCalls; });
    for (bool inActionView : {true, false}) {
        // Only the shell's current view counts; the views themselves stay as they are (a shown
        // action view would ask for its planet and leave without one).
        shell->CurrentView = inActionView ? shell->actionView : shell->gameView;
        // Switched on by hand, so that finding it off afterwards is the work of the reply.
        shell->loadingSpinnyThing->setActive(true);
        EXPECT_TRUE(call(false, R"({"error":"SHIPYARD_IS_REQUIRED"})"));
        EXPECT_EQ(dialogText(),
                  inActionView ? "Unable to comply. Shipyard is required." : "Unable to comply. No ships available.");
        EXPECT_FALSE(shell->loadingSpinnyThing->active());
        EXPECT_TRUE(errorSoundPlayed());
        // Without this the sound of the first pass would satisfy the check in the second.
        client->test.sound.clear();
    }
    // The event is raised in both views; only the wording of the message depends on the view.
    EXPECT_EQ(chooserCalls, 2);
}

// The handlers record the order of events. The plain "back" in the expected list means that the
// upgrade screen is left before the message appears. The mission options are closed in both cases,
// and after leaving the screen when that happens.
TEST_F(RequestLayerShellTest, AnErrorInTheUpgradeScreenLeavesTheActionView)
{
    if (!ready()) GTEST_SKIP();
    std::vector<std::string> calls;
    kv::Connection back =
        shell->onLeaveUpgradeScreen.add([&] { calls.push_back(dialogShown() ? "back after message" : "back"); });
    kv::Connection close = shell->onCloseMissionOptions.add([&] { calls.push_back("closeOptions"); });
    for (bool upgrading : {true, false}) {
        shell->isInUpgradeScreen = upgrading;
        // The dialog has to be down before the call, or the first handler would report a message
        // left from the previous pass.
        shell->DisableDynamicView();
        calls.clear();
        EXPECT_TRUE(call(false, R"({"message":"An error occured"})"));
        EXPECT_EQ(dialogText(), upgrading ? "You need a starport/space channel/stargate." : "An error has occured.");
        const std::vector<std::string> expected =
            upgrading ? std::vector<std::string>{"back", "closeOptions"} : std::vector<std::string>{"closeOptions"};
        EXPECT_EQ(calls, expected);
    }
    shell->isInUpgradeScreen = false;
}

// Follows a lost session from start to end: the 500 raises a message, the saved name and password
// are sent to auth_login, the new token is stored and the game view is shown. The call that failed
// is not completed afterwards, so its callback never runs.
TEST_F(RequestLayerShellTest, Http500LogsInAgainAndLandsOnTheGameView)
{
    if (!ready()) GTEST_SKIP();
    LocalDataManager::instance->SaveData("userName", "Zed Rider");
    // The & and = would break up the query if the password were sent unencoded.
    LocalDataManager::instance->SaveData("userPass", "pa&ss=1");
    // A token other than the new one, so that the wait below cannot end before the re-login.
    PlayerManager::instance->SessionToken = "old";
    script.set("Player_Planets_Fetch", {500, R"({"error":"internal"})"});
    script.set("auth_login", {200, kLoginReply});
    shell->loadingSpinnyThing->setActive(true);
    // The indicator as the request layer leaves it, before the game view shows it again for its
    // own first poll.
    bool hiddenBeforeRelogin = false;
    server.setHandler([&](const kvtest::RecordedRequest& request) {
        if (kvtest::keyOf(request) == "auth_login") {
            // Taken as the login request reaches the server, which is after the 500 has been
            // handled and before the game view exists to show the indicator again.
            hiddenBeforeRelogin = !shell->loadingSpinnyThing->active();
            // The fetch is mended before the login is answered, so planet fetches made after it
            // succeed and do not ask for yet another login.
            script.set("Player_Planets_Fetch", {200, "[]"});
        }
        return script.answer(request);
    });
    bool called = false;
    network->start(network->sendRequest(
        "?method=Player_Planets_Fetch", [&](const kv::JsonValue&) { called = true; }, true, {},
        NetworkManager::authHeader("old")));
    ASSERT_TRUE(client->runUntil([&] { return PlayerManager::instance->SessionToken == "T0KEN-2" && idle(); }));

    EXPECT_EQ(dialogText(), "500 Internal Server Error.");
    EXPECT_EQ(dialog->type, "oneButtonError");
    EXPECT_TRUE(hiddenBeforeRelogin);
    auto logins = callsTo("auth_login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].queryValue("user"), "Zed Rider");
    EXPECT_EQ(logins[0].queryValue("pass"), "pa&ss=1");
    // An automatic re-login must end as one made by hand would for the player: game view up, login
    // view gone, timer running and login time saved.
    EXPECT_TRUE(shell->gameView->shown());
    EXPECT_FALSE(shell->loginView->shown());
    EXPECT_TRUE(shell->startTimer);
    EXPECT_FALSE(LocalDataManager::instance->LoadData("loginTime").empty());
    EXPECT_FALSE(called);
}

// A 401 takes the same route as a 500, with the saved name sent once and the game view shown, but
// the player is not told of a server error. Here too the original callback is dropped.
TEST_F(RequestLayerShellTest, A401LogsInAgainWithoutTheServerErrorMessage)
{
    if (!ready()) GTEST_SKIP();
    LocalDataManager::instance->SaveData("userName", "Zed Rider");
    LocalDataManager::instance->SaveData("userPass", "pa&ss=1");
    script.set("Player_Planets_Fetch", {401, R"({"error":"session"})"});
    script.set("auth_login", {200, kLoginReply});
    shell->loadingSpinnyThing->setActive(true);
    bool called = false;
    network->getPlayerPlanets("gone", "", "", [&](const kv::JsonValue&) { called = true; });
    ASSERT_TRUE(client->runUntil([&] { return PlayerManager::instance->SessionToken == "T0KEN-2" && idle(); }));

    auto logins = callsTo("auth_login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].queryValue("user"), "Zed Rider");
    EXPECT_TRUE(shell->gameView->shown());
    // Rules out this one message only; it does not claim that no dialog is open.
    EXPECT_NE(dialogText(), "500 Internal Server Error.");
    EXPECT_FALSE(called);
}

// A server that refuses every authorised call however often the client logs in again: the
// re-logins come one at a time and further and further apart, and so does the message.
TEST_F(RequestLayerShellTest, ReloginsAfterLostSessionsComeOneAtATimeAndFurtherApart)
{
    if (!ready()) GTEST_SKIP();
    LocalDataManager::instance->SaveData("userName", "Zed");
    LocalDataManager::instance->SaveData("userPass", "pw");
    script.set("Player_Planets_Fetch", {500, "{}"});
    script.set("player_attacks_fetch", {500, "{}"});
    // The message icon the game view shows asks for its counts too.
    script.set("Player_Messages_fetch", {500, "{}"});
    script.set("auth_login", {200, kLoginReply});
    // All three calls go out before any is answered, so three lost sessions are reported close
    // together and the pacing has to let just one re-login start.
    for (int call = 0; call < 3; ++call) network->getPlayerPlanets("t", "", "", {});
    settle();
    ASSERT_EQ(callsTo("auth_login").size(), 1u) << "three lost calls at once, one re-login";
    EXPECT_TRUE(shell->gameView->shown());

    // The game view polls every 3 seconds and every poll is refused.
    std::vector<double> reloginTimes{0};
    auto& clock = client->test.clock;
    double start = clock.now();
    // A re-login needs both a refused poll and a finished pause. After the one at 0 the pause of 2
    // is over by the poll at 3. The pause of 4 then runs to 7, so the poll at 9 is next; 8 more
    // runs to 17, giving 18; 16 more runs to 34, giving 36. The pause of 32 lasts beyond the 60
    // seconds watched.
    while (clock.now() - start < 60) {
        client->advance(0.5);
        settle();
        // The list starts with the re-login already counted above, so its size equals the number
        // of logins until a new one arrives.
        if (callsTo("auth_login").size() > reloginTimes.size()) reloginTimes.push_back(clock.now() - start);
    }
    // Polls at 3 s, then pauses of 2, 4, 8, 16 and 32 s (to the half second the test steps by).
    const std::vector<double> expected{0, 3, 9, 18, 36};
    // Checked before the loop, which would otherwise index past the end when a re-login is
    // missing.
    ASSERT_EQ(reloginTimes.size(), expected.size());
    // The tolerance is just over the half second by which the clock is stepped.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reloginTimes[i], expected[i], 0.6) << i;
}

TEST_F(RequestLayerShellTest, AReloginThatCannotResolveTheHostSaysSo)
{
    if (!ready()) GTEST_SKIP();
    // The reply is handed straight to onLogin, without a server. This particular message is
    // replaced by a friendlier one and raises the dialog type used for connection failures.
    network->onLogin(*kv::JsonValue::parse(R"({"failed":true,"message":"Cannot resolve destination host"})"));
    EXPECT_EQ(dialogText(), "Cannot connect to server");
    EXPECT_EQ(dialog->type, "noConnection");
    shell->DisableDynamicView();
    // Any dialog from the first half is closed by now, so this shows that a refused password
    // raises none here.
    network->onLogin(*kv::JsonValue::parse(R"({"failed":true,"message":"Invalid username and/or password"})"));
    EXPECT_FALSE(dialogShown());
}

TEST_F(RequestLayerShellTest, PlainCallThatCannotConnectOffersRetryAndClose)
{
    if (!ready()) GTEST_SKIP();
    // No server is expected on this loopback port, so the connection itself fails and there is no
    // HTTP status to act on.
    network->baseUrl = "http://127.0.0.1:1/api/";
    bool called = false;
    finish(network->sendRequest("?method=News_Fetch", [&](const kv::JsonValue&) { called = true; }, false,
                                {"game_id", "borealis"}, {}));
    EXPECT_FALSE(called);
    EXPECT_TRUE(dialogShown());
    // Only part of the text is compared: this part is libcurl's own wording for a failed
    // connection.
    EXPECT_THAT(dialogText(), ::testing::HasSubstr("Couldn't connect to server"));
    EXPECT_EQ(dialog->type, "noConnection");
    EXPECT_EQ(label(dialog->leftBtnUI), "Retry");
    EXPECT_EQ(label(dialog->rightBtnUI), "Close");
}

// Unlike the plain call above, a form call that cannot connect fails silently: no dialog and no
// callback. A caller that needs to react to such a failure gets no sign of it here.
TEST_F(RequestLayerShellTest, FormCallTransportFailureShowsNothing)
{
    if (!ready()) GTEST_SKIP();
    network->baseUrl = "http://127.0.0.1:1/api/";
    bool called = false;
    finish(network->sendPostRequest(
        "?method=Fleet_Send", [&](const kv::JsonValue&) { called = true; }, NetworkManager::authHeader("t"), {}, true));
    EXPECT_FALSE(called);
    EXPECT_FALSE(dialogShown());
}

TEST_F(RequestLayerShellTest, EveryProbeFillsTheCatalogueAgain)
{
    if (!ready()) GTEST_SKIP();
    const Catalogue expected{{"andromeda", {"1", "2"}}, {"borealis", {"1"}}};
    EXPECT_EQ(shell->universes, expected);

    // Emptied so that the entries checked next must come from the new probe and not from start-up.
    shell->universes.clear();
    network->Connect();
    ASSERT_TRUE(client->runUntil([&] { return callsTo("/portal/status/").size() == 1 && idle(); }));
    EXPECT_EQ(shell->universes, expected);

    // A later list replaces the worlds it names and keeps the universes it does not.
    script.set("/portal/status/",
               {200, R"({"universe_list":{"Andromeda":{"world_list":[3]},"Cygnus":{"world_list":[]}}})"});
    network->Connect();
    ASSERT_TRUE(client->runUntil([&] { return callsTo("/portal/status/").size() == 2 && idle(); }));
    // Andromeda's worlds 1 and 2 give way to 3, borealis stays although the new list leaves it
    // out, and a universe with no worlds still gets an entry. Differently written names meet in
    // one entry because they are stored in lower case.
    EXPECT_EQ(shell->universes, (Catalogue{{"andromeda", {"3"}}, {"borealis", {"1"}}, {"cygnus", {}}}));
}

TEST_F(RequestLayerShellTest, AFailedProbeOffersRetryWhichHidesTheDialogOnceTheProbeAnswers)
{
    if (!ready()) GTEST_SKIP();
    script.set("/probe", {503, "down"});
    network->Connect();
    ASSERT_TRUE(client->runUntil([&] { return dialogShown() && idle(); }));
    EXPECT_EQ(dialogText(), "No Internet Connection");
    EXPECT_EQ(dialog->type, "noConnection");
    // The server list is requested only after the probe succeeds, which makes its request a usable
    // sign of success in these tests.
    EXPECT_TRUE(callsTo("/portal/status/").empty());

    // Mended before the click, since Retry sends a new probe.
    script.set("/probe", {200, "ok"});
    client->click(dialog->leftBtnUI->path());
    ASSERT_TRUE(client->runUntil([&] { return !callsTo("/portal/status/").empty() && idle(); }));
    EXPECT_FALSE(dialogShown());
    // One probe from Connect() and one from Retry.
    EXPECT_EQ(callsTo("/probe").size(), 2u);
}

TEST_F(RequestLayerShellTest, TheProbeFollowsAFewRedirects)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* what;
        // With 4 hops, /probe leads through /probe-1, /probe-2 and /probe-3 to /probe-4, which
        // answers 200.
        int hops;  // redirects before the probe address answers; -1 for a loop
        bool reachable;
    };
    const Case cases[] = {{"moved once", 1, true}, {"moved a few times", 4, true}, {"moving for ever", -1, false}};
    for (const auto& c : cases) {
        // The wait below ends on a dialog or on a request for the server list, so leftovers of
        // either from the previous case would end it too early.
        shell->DisableDynamicView();
        server.clearRequests();
        server.setHandler([&](const RecordedRequest& request) {
            if (request.path.starts_with("/probe")) {
                // The hop number is carried in the path: /probe is 0 and /probe-3 is 3. The
                // handler therefore keeps no count of its own between requests.
                int hop = request.path == "/probe" ? 0 : std::stoi(request.path.substr(std::string("/probe-").size()));
                if (c.hops < 0 || hop < c.hops)
                    return kvtest::ScriptedReply{
                        302, "", "text/plain", {{"Location", "/probe-" + std::to_string(hop + 1)}}};
                return kvtest::ScriptedReply{200, "ok"};
            }
            return script.answer(request);
        });
        network->Connect();
        // Waits for either outcome, so that a case that goes the wrong way reaches the checks
        // below instead of running into the time limit.
        ASSERT_TRUE(client->runUntil([&] { return idle() && (dialogShown() || !callsTo("/portal/status/").empty()); }))
            << c.what;
        EXPECT_EQ(!callsTo("/portal/status/").empty(), c.reachable) << c.what;
        EXPECT_EQ(dialogShown(), !c.reachable) << c.what;
        if (!c.reachable) {
            EXPECT_EQ(dialogText(), "No Internet Connection");
        }
    }
}

TEST_F(RequestLayerShellTest, QuittingClearsTheTokenAndShowsTheLoginView)
{
    if (!ready()) GTEST_SKIP();
    PlayerManager::instance->SessionToken = "T0KEN-2";
    shell->dontClearPlanets = true;
    // Goes to the game view first, so that the login view seen at the end is the result of
    // quitting.
    shell->ChangeView(shell->CurrentView, shell->gameView);
    // Called directly, which leaves the client running and its state open to inspection. Token,
    // flag and view all have to be reset by this one call.
    network->onApplicationQuit();
    EXPECT_EQ(PlayerManager::instance->SessionToken, "");
    EXPECT_FALSE(shell->dontClearPlanets);
    EXPECT_TRUE(shell->loginView->shown());
    EXPECT_FALSE(shell->gameView->shown());
}

}  // namespace
