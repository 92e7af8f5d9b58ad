// The shell inside the whole headless client on the real screen layout: view switching, the
// speed tables, the session timer, the background and the ranking panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/LoginReply.h"
#include "api/NetworkManager.h"
#include "platform/Clock.h"
#include "platform/CurlHttpClient.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "shell/RankingText.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"
#include "support/ScriptedHttpServer.h"
#include "ui/DynamicViewController.h"

namespace {

// A text that does not parse is recorded as a non-fatal failure and becomes a default JsonValue,
// so the caller goes on instead of dereferencing an empty result.
kv::JsonValue json(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : kv::JsonValue();
}

// Gives each test a whole client of its own. The client works on a reference to http, so http is
// built first and the destructor resets the client while http still exists. The shell pointer is
// not owned: it is picked up from GameManager::instance once the client has built the screen
// layout, and it must not be used after the reset.
class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest()
    {
        client = std::make_unique<kvtest::HeadlessClient>(http, "http://127.0.0.1:9");
        shell = GameManager::instance;
        // A fatal assertion cannot be used in a constructor, so this only records the failure.
        // That is why the tests check shell themselves before they dereference it.
        if (!shell) ADD_FAILURE() << "the screen layout carries no GameManager";
    }

    ~GameManagerTest() override { client.reset(); }

    DynamicViewController* dialog() const { return shell->dynamicView->behaviour<DynamicViewController>(); }
    // Counts the plays of this one sound since the recording began or was last cleared, so a test
    // can tell a single notice from a repeated one.
    long comms() const
    {
        const auto& played = client->test.sound.played();
        return std::count(played.begin(), played.end(), "Sounds/comm");
    }

    kvtest::NullHttpClient http;
    std::unique_ptr<kvtest::HeadlessClient> client;
    GameManager* shell = nullptr;
};

}  // namespace

TEST_F(GameManagerTest, FindsEveryViewOfTheScreenLayout)
{
    ASSERT_TRUE(shell);
    for (kv::Node* view :
         {shell->loginView,      shell->gameView,    shell->planetView,       shell->actionView,
          shell->attackView,     shell->dynamicView, shell->menuView,         shell->dynamicBoxBoxView,
          shell->rankingView,    shell->rankingText, shell->rankingButton,    shell->chatView,
          shell->chatIconButton, shell->searchView,  shell->searchViewWindow, shell->loadingSpinnyThing,
          shell->recyclePanel,   shell->repairView,  shell->repairButton,     shell->background})
        EXPECT_NE(view, nullptr);
    // No frame has run and no view has been switched yet. CurrentView stays null until a call such
    // as ChangeView or NavigateToView sets it.
    EXPECT_EQ(shell->CurrentView, nullptr);
}

// The instance that came first keeps its place. The later one queues its whole node for
// destruction, not just itself, and since nothing flushes the queue here the node can still be
// asked about it.
TEST_F(GameManagerTest, ASecondShellDropsItself)
{
    ASSERT_TRUE(shell);
    kv::Node& extra = client->scene->root().createChild("extra");
    extra.addBehaviour(std::make_unique<GameManager>());
    EXPECT_EQ(GameManager::instance, shell);
    EXPECT_TRUE(extra.destroyQueued());
}

TEST_F(GameManagerTest, SpeedTablesAreCompletedWhenTheShellFirstRuns)
{
    ASSERT_TRUE(shell);
    // Before the first frame the layout has supplied only 21 percentages and no costs; the shell
    // adds the rest when it runs.
    EXPECT_EQ(shell->speedMotPerc.size(), 21u);
    EXPECT_TRUE(shell->speedMotCost.empty());
    EXPECT_EQ(shell->chosenSpeedMot, "");
    client->frame();
    // The second frame shows that the tables are completed once: entries appended again on each
    // frame would push the sizes past 61.
    client->frame();

    // Pairs of percentage and cost, in three stretches. Up to 20 the percentage rises by 2 for
    // each point of cost, then each further percent costs 2 up to 50, and 3 after that. So 50
    // costs 10 + 30 * 2 = 70, and 70 costs 70 + 20 * 3 = 130. That makes 11 entries for the first
    // stretch and 50 for the other two, 61 in all.
    const std::vector<std::pair<int, int>> expected = {
        {0, 0},    {2, 1},    {4, 2},    {6, 3},    {8, 4},    {10, 5},   {12, 6},   {14, 7},   {16, 8},
        {18, 9},   {20, 10},  {21, 12},  {22, 14},  {23, 16},  {24, 18},  {25, 20},  {26, 22},  {27, 24},
        {28, 26},  {29, 28},  {30, 30},  {31, 32},  {32, 34},  {33, 36},  {34, 38},  {35, 40},  {36, 42},
        {37, 44},  {38, 46},  {39, 48},  {40, 50},  {41, 52},  {42, 54},  {43, 56},  {44, 58},  {45, 60},
        {46, 62},  {47, 64},  {48, 66},  {49, 68},  {50, 70},  {51, 73},  {52, 76},  {53, 79},  {54, 82},
        {55, 85},  {56, 88},  {57, 91},  {58, 94},  {59, 97},  {60, 100}, {61, 103}, {62, 106}, {63, 109},
        {64, 112}, {65, 115}, {66, 118}, {67, 121}, {68, 124}, {69, 127}, {70, 130},
    };
    // Both sizes are fatal checks because the loop below indexes the two tables by the length of
    // the expected list.
    ASSERT_EQ(shell->speedMotPerc.size(), 61u);
    ASSERT_EQ(shell->speedMotCost.size(), 61u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shell->speedMotPerc[i], expected[i].first) << "entry " << i;
        EXPECT_EQ(shell->speedMotCost[i], expected[i].second) << "entry " << i;
    }
    EXPECT_EQ(shell->chosenSpeedMot, "0");
}

TEST_F(GameManagerTest, SwitchesViews)
{
    ASSERT_TRUE(shell);
    shell->ChangeView(shell->gameView, shell->planetView);  // gameView is hidden already
    EXPECT_TRUE(shell->planetView->shown());
    // The second argument is the view to show, and it becomes CurrentView.
    EXPECT_EQ(shell->CurrentView, shell->planetView);

    shell->NavigateToView(shell->actionView);
    // NavigateToView opens the new view on top of the old one: planetView stays shown although
    // CurrentView has moved on to actionView.
    EXPECT_TRUE(shell->planetView->shown());
    EXPECT_TRUE(shell->actionView->shown());
    EXPECT_EQ(shell->CurrentView, shell->actionView);

    // EnableMenuView is a toggle, whatever its name says. The starting state is read, not assumed,
    // and two calls must lead back to it.
    bool menuAtFirst = shell->menuView->shown();
    shell->EnableMenuView();
    EXPECT_NE(shell->menuView->shown(), menuAtFirst);
    shell->EnableMenuView();
    EXPECT_EQ(shell->menuView->shown(), menuAtFirst);

    shell->showChatWindow();
    shell->showRepairPanel();
    shell->openRecyclePanel();
    // Checked only after all three calls, so this also shows that opening one panel does not close
    // those opened before it.
    EXPECT_TRUE(shell->chatView->shown());
    EXPECT_TRUE(shell->repairView->shown());
    EXPECT_TRUE(shell->recyclePanel->shown());
}

// Only the presence of a top-level "success" key counts, not its value: {"success":false} is still
// SUCCESS. The same word as a value or as an array element is an ERROR, and so is a null reply.
TEST_F(GameManagerTest, HandleResponseLooksForTheSuccessKey)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"success":false})", GameManager::SUCCESS},
        {R"({"message":"success"})", GameManager::ERROR},
        {R"(["success"])", GameManager::ERROR},
        {"null", GameManager::ERROR},
    };
    for (const auto& [reply, result] : cases) EXPECT_EQ(GameManager::HandleResponse(json(reply)), result) << reply;
}

TEST_F(GameManagerTest, ChangeBackgroundShowsTheChosenPicture)
{
    ASSERT_TRUE(shell);
    kv::Node* bg = shell->background;
    EXPECT_EQ(bg->image()->sprite(), "images/Backgrounds/normal");
    // The normal picture is already up at the start, so it comes last. By then the attacked
    // picture is showing and the change back is a real one.
    const std::pair<int, const char*> cases[] = {
        {GameManager::SAFE_BG, "images/Backgrounds/safe"},
        {GameManager::ATTACKED_BG, "images/Backgrounds/attacked"},
        {GameManager::NORMAL_BG, "images/Backgrounds/normal"},
    };
    for (const auto& [index, sprite] : cases) {
        shell->ChangeBackground(index);
        EXPECT_EQ(bg->image()->sprite(), sprite);
        // The node must keep the full 1080 x 1920 whichever picture is set, so the size is checked
        // after each change.
        EXPECT_EQ(bg->size(), (kv::Vec2{1080, 1920}));
    }
}

TEST_F(GameManagerTest, SessionTimerRelogsInAfter1800Seconds)
{
    ASSERT_TRUE(shell && LocalDataManager::instance) << "the screen layout needs LocalDataManager";
    // The frame runs before the hooks are cleared, so hooks that behaviours add while starting are
    // removed as well.
    client->frame();
    std::vector<std::string> calls;
    // In place of the menu's and the login view's own reactions.
    shell->onResetLogOut.clear();
    shell->onResetLogin.clear();
    // Each callback notes whether its view is shown at the moment it is called. The checks after
    // the frame see only the final state and could not tell the order of the steps.
    kv::Connection logOut =
        shell->onResetLogOut.add([&] { calls.push_back(shell->menuView->shown() ? "logOut, menu shown" : "logOut"); });
    kv::Connection logIn = shell->onResetLogin.add(
        [&] { calls.push_back(shell->loginView->shown() ? "login, login view shown" : "login"); });
    // No session is started through startSession in this test, so this stored text is what the
    // timer counts from. It has to be in place before startTimer is set and the next frame runs.
    LocalDataManager::instance->SaveData("loginTime", kv::formatLocalTime(client->test.clock.wallNow()));
    shell->ChangeView(shell->loginView, shell->gameView);
    // The planet view needs a current planet, or it goes back with a notice of its own.
    Planet home;
    home.name = "Home";
    PlayerManager::instance->planets = {home};
    // Shown directly, without becoming CurrentView, which is gameView here. The expiry must
    // therefore hide planetView too, not only the current view.
    shell->planetView->setActive(true);
    shell->startTimer = true;

    client->test.clock.advance(1800);
    client->frame();
    // The limit itself still belongs to the session: at 1800 whole seconds nothing happens, and at
    // 1801 it ends.
    EXPECT_TRUE(shell->startTimer);
    EXPECT_FALSE(shell->dynamicView->shown());
    EXPECT_TRUE(shell->gameView->shown());
    EXPECT_TRUE(calls.empty());

    client->test.clock.advance(1);
    client->frame();
    // One frame does the whole expiry: it stops the timer, opens the notice, hides the game and
    // planet views, shows the login view and runs both sets of hooks.
    EXPECT_FALSE(shell->startTimer);
    ASSERT_TRUE(shell->dynamicView->shown());
    EXPECT_EQ(dialog()->text, "A re-login is required. Stand by.");
    EXPECT_EQ(dialog()->type, "oneButtonError");
    EXPECT_FALSE(shell->gameView->shown());
    EXPECT_FALSE(shell->planetView->shown());
    EXPECT_TRUE(shell->loginView->shown());
    // The order is part of the contract: the log-out hooks run first, with the menu shown, and the
    // login hooks run after the login view has come up.
    EXPECT_EQ(calls, (std::vector<std::string>{"logOut, menu shown", "login, login view shown"}));

    // Off until a login sets it again.
    client->test.clock.advance(3600);
    client->frame();
    EXPECT_EQ(calls.size(), 2u);
    // One notice in all, even after another hour: with startTimer off, the later frame must not
    // open the dialog again.
    EXPECT_EQ(comms(), 1);
}

// Every frame reads the login time from memory: what a login stored is the same time, and a
// stored value changed behind the shell's back changes nothing until the next login.
TEST_F(GameManagerTest, TheSessionTimerKeepsTheLoginTimeInMemory)
{
    ASSERT_TRUE(shell && LocalDataManager::instance);
    client->frame();
    shell->onResetLogOut.clear();
    shell->onResetLogin.clear();
    LoginReply reply;
    reply.succeeded = true;
    reply.token = "T";
    client->test.clock.advance(0.6);  // a login time with a fraction of a second
    // Starts the session as a login does: it turns startTimer on and writes the login time through
    // to the store as text in whole seconds.
    GameManager::startSession(reply, client->test.clock);
    ASSERT_TRUE(shell->startTimer);
    EXPECT_EQ(LocalDataManager::instance->LoadData("loginTime"), kv::formatLocalTime(client->test.clock.wallNow()))
        << "written through";

    // If the timer read this text it would expire on the next frame, as the test below shows for
    // the same value.
    LocalDataManager::instance->SaveData("loginTime", "yesterday");
    // The login came 0.6 s into a second, so 0.6 + 1799.4 makes 1800 s since the stored second,
    // which is still inside the limit. One more second makes 1801 and ends the session. Counted
    // from the exact login moment it would be only 1800.4, cut to 1800, and the timer would still
    // run.
    client->test.clock.advance(1799.4);
    client->frame();
    EXPECT_TRUE(shell->startTimer) << "1800 s after the stored second, and the changed text is not read";
    client->test.clock.advance(1);
    client->frame();
    EXPECT_FALSE(shell->startTimer);
    EXPECT_EQ(dialog()->text, "A re-login is required. Stand by.");
}

TEST_F(GameManagerTest, SessionTimerWithoutHooksHidesTheMenuAgain)
{
    ASSERT_TRUE(shell && LocalDataManager::instance) << "the screen layout needs LocalDataManager";
    client->frame();
    // Not a time: counts as expired at once.
    LocalDataManager::instance->SaveData("loginTime", "yesterday");
    // No hook is cleared in this test, so the reactions that the menu and the login view register
    // themselves take part in the expiry.
    shell->ChangeView(shell->loginView, shell->gameView);
    shell->startTimer = true;
    client->frame();
    EXPECT_FALSE(shell->startTimer);
    EXPECT_TRUE(shell->dynamicView->shown());
    EXPECT_TRUE(shell->loginView->shown());
    // The expiry shows the menu before it calls the log-out hooks, as the recorded calls two tests
    // above prove. By the end of the frame it must be hidden again, or it would lie over the login
    // view.
    EXPECT_FALSE(shell->menuView->shown());
}

TEST_F(GameManagerTest, RankingButtonsOpenAndCloseThePanel)
{
    ASSERT_TRUE(shell);
    client->frame();
    // The ranking button sits inside gameView, so that view is brought up before the click.
    shell->ChangeView(shell->loginView, shell->gameView);
    client->click("gameView/TopBar/rankingButton");
    EXPECT_TRUE(shell->rankingView->shown());
    // Drops what opening the panel played, so the comparison below sees the sounds of the closing
    // click alone: exactly one beep.
    client->test.sound.clear();
    client->click("rankingView/Window/closeRanking");
    EXPECT_FALSE(shell->rankingView->shown());
    EXPECT_EQ(client->test.sound.played(), std::vector<std::string>{"Sounds/beep"});
}

TEST(SessionSeconds, WholeSecondsFromTheStoredTime)
{
    kv::ManualClock clock;
    std::string stored = kv::formatLocalTime(clock.wallNow());
    // Asks for the seconds at a moment the given time after the stored one. The cast turns
    // fractional seconds into the clock's own tick type.
    auto at = [&](double seconds) {
        return GameManager::secondsSinceLogin(
            stored, clock.wallNow() + std::chrono::duration_cast<kv::Clock::WallTime::duration>(
                                          std::chrono::duration<double>(seconds)));
    };
    // Fractions are cut off, not rounded. Rounding would turn 1800.9 into 1801 and end a session
    // too early.
    EXPECT_EQ(at(1800.9), 1800);
    EXPECT_EQ(at(1801), 1801);
    EXPECT_EQ(at(0), 0);
    EXPECT_FALSE(GameManager::secondsSinceLogin("", clock.wallNow()));
    // A date that is not in the calendar is refused, not carried over into March.
    EXPECT_FALSE(GameManager::secondsSinceLogin("2026-02-30 10:00:00", clock.wallNow()));
}

// The ranking panel against a scripted server: the request it sends and the text it shows.
TEST(RankingPanel, FillsFromTheServerReply)
{
    // Twelve commanders with mixed value types: rank and points are numbers, race_id is a quoted
    // text that cycles through 1, 2, 3 and 0. Rank 12, for example, gets race_id "0" and 988
    // points.
    std::string commanders;
    for (int rank = 1; rank <= 12; ++rank)
        commanders += std::string(rank > 1 ? "," : "") + R"({"rank":)" + std::to_string(rank) + R"(,"name":"C)" +
                      std::to_string(rank) + R"(","race_id":")" + std::to_string(rank % 4) + R"(","points":)" +
                      std::to_string(1000 - rank) + R"(,"alliance":"A"})";
    const std::string reply = R"({"commander":[)" + commanders + "]}";
    // The handler holds reply by reference, so reply is declared before the server and outlives
    // it. Requests other than the ranking call get a default reply.
    kvtest::ScriptedHttpServer server([&](const kvtest::RecordedRequest& request) {
        if (request.queryValue("method") == "Dev_Ranking") return kvtest::ScriptedReply{200, reply};
        return kvtest::ScriptedReply{};
    });
    kv::CurlHttpClient http;
    kvtest::HeadlessClient client(http, server.url());
    GameManager* shell = GameManager::instance;
    ASSERT_TRUE(shell && NetworkManager::instance && PlayerManager::instance);
    client.frame();
    // Set before the panel opens, because the request sent on opening carries this token in its
    // Authorization header.
    PlayerManager::instance->SessionToken = "tok-1";
    shell->showRankingPanel(true);
    EXPECT_TRUE(shell->rankingView->shown());
    // Built with the same formatter the panel is expected to use, so this test covers the way from
    // request to label and not the wording of the lines.
    const std::string expected = RankingText::of(json(reply));
    // The reply comes over a real connection some frames later, so the client is run until the
    // label has the text.
    ASSERT_TRUE(client.runUntil([&] { return shell->rankingText->text()->text() == expected; }));

    std::vector<kvtest::RecordedRequest> ranking;
    for (const auto& request : server.requests())
        if (request.queryValue("method") == "Dev_Ranking") ranking.push_back(request);
    // Exactly one request: the frames spent waiting must not ask the server again.
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].method, "POST");
    EXPECT_EQ(ranking[0].formValue("game_id"), NetworkManager::instance->gameId);
    EXPECT_EQ(ranking[0].formValue("world_id"), "1");
    EXPECT_EQ(ranking[0].header("Authorization"), "Basic: tok-1");

    // Every line can be scrolled to: the scroll content is at least as tall as the lines.
    kv::Node* content = shell->rankingText->parent();
    auto lines = std::count(expected.begin(), expected.end(), '\n');
    // Line count times font size is a lower bound for the height of the text, so a content node
    // smaller than this would cut off the last lines.
    EXPECT_GE(content->size().y, static_cast<float>(lines * shell->rankingText->text()->fontSize()));

    shell->showRankingPanel(false);
    EXPECT_FALSE(shell->rankingView->shown());
}
