// Hostile replies through the real request path: the whole headless client against a scripted
// server that answers one call with a reply built to hurt (nested deep, long, with huge numbers, of
// the wrong types, cut short). None may crash or hang the client or put a wrong number on screen;
// each is an invalid reply for the view that asked, which then takes the next good reply as usual.
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/News.h"
#include "app/NodeDump.h"
#include "messages/MessageWindow.h"
#include "platform/Node.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/GameManager.h"
#include "shell/ListCap.h"
#include "shell/PlayerManager.h"
#include "store/RecyclePanelController.h"
#include "support/ScriptedClientTest.h"
#include "ui/PlanetViewController.h"

namespace {

// Writes `depth` openings followed by `depth` closings with nothing between them, so nested(3) is
// "[[[]]]". The text grows in two plain loops, so building it costs no recursion here, however
// deep the reply is for the client.
std::string nested(std::size_t depth, const std::string& open = "[", const std::string& close = "]")
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// One planet object with every key the client reads; `extra` replaces or adds members.
std::string planet(const std::string& id, const std::string& name, const std::string& extra = "")
{
    // `id` and `name` are pasted in unescaped, so they must not hold quotes or backslashes.
    // `extra` goes in last, just before the closing brace, and must bring its own leading comma.
    // Given `,"metal":1e300` the object holds "metal" twice, 500 first and 1e300 last, so
    // replacing a member relies on the reader letting the later of two equal keys win.
    std::string object = R"({"name":")" + name + R"(","picture":"3","ozone":80,"id":")" + id +
                         R"(","metal":500,"crystal":300,"gas":0,"pop":80,"pop_used":20,"defence_pop_used":0,)"
                         R"("free_energy":-12,"recycle":4,"c1":2,"c2":14,"c3":3,"storage_used_percent":10,)"
                         R"("ozone_problem":false,"ozone_warning":false,"is_team":0,"max_metal":1000,)"
                         R"("max_crystal":1200,"max_gas":800)";
    return object + extra + "}";
}

// What a reply built to be large may cost the client: this long to be taken and drawn, and no
// more memory than this in all. Builds with sanitizers run several times slower and keep shadow
// memory, so their bounds are wider.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr double kSlowdown = 4;
#else
// A plain build thus gets 1 second and 400 megabytes, a build with sanitizers 4 seconds and 1600
// megabytes.
constexpr double kSlowdown = 1;
#endif
constexpr std::chrono::duration<double> kMostTime{1.0 * kSlowdown};
constexpr long kMostMegabytes = static_cast<long>(400 * kSlowdown);

// The highest resident size the process has reached so far. It never goes down again, so tests run
// earlier in the same process count towards it too. The division by 1024 takes ru_maxrss in
// kilobytes, as Linux reports it.
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The wall-clock time of `step`.
std::chrono::duration<double> timeOf(const std::function<void()>& step)
{
    auto began = std::chrono::steady_clock::now();
    step();
    return std::chrono::steady_clock::now() - began;
}

// The reply is an object keyed by planet id, not an array. It holds one planet, which is why a
// good poll is expected to leave exactly one row.
const std::string kGoodPlanets = R"({"12":)" + planet("12", "Aurora") + "}";
const std::string kLogin =
    R"({"failed":false,"token":"T0KEN","player":{"user":"Zed","credits":"120","stars":"4","race_id":"1"}})";
// 100,000 levels are only 200,000 bytes of text, so this reply is hard on a reader for its depth
// and not for its size.
const std::string kDeep = nested(100000);
const std::string kDeepObject = nested(20000, R"({"a":)", "}");

// Fixture for one client at a time and its scripted server. A test spoils the answer to one call,
// drives the client with the helpers below until that call is made, and looks at the screen or the
// stored data. Cases in a loop go through freshClient(), so none inherits the state or the spoiled
// reply of the one before.
class HostileRepliesTest : public kvtest::ScriptedClientTest {
protected:
    // googletest constructs the fixture before it calls SetUp, so the replies are already in place
    // for anything a client started from there asks.
    HostileRepliesTest() { goodReplies(); }

    // Every call answered as it should be; a case then spoils one and starts a new client.
    void goodReplies()
    {
        script.set("auth_login", {200, kLogin});
        script.set("Player_Planets_Fetch", {200, kGoodPlanets});
        script.set("player_attacks_fetch", {200, "[]"});
        // The planet view shows the sum of this array, 1 + 2 = 3. TheCapsules relies on that 3 as
        // its starting value, so the two must be changed together.
        script.set("Premium_Capsules_Fetch", {200, "[1,2]"});
        // The good catalogue names "borealis", while the spoiled server lists name "andromeda".
        // That lets a check tell a kept catalogue from one taken out of a bad reply.
        script.set("/portal/status/", {200, R"({"universe_list":{"borealis":{"world_list":[1,2]}}})"});
        script.set("Dev_Ranking", {200, R"({"commander":[]})"});
        script.set("News_Fetch", {200, "[]"});
    }
    void freshClient()
    {
        // The good replies go back before the restart, so the new client does not start up on the
        // reply the last case spoiled.
        goodReplies();
        restart();
    }

    void started() override
    {
        // Puts the session straight into PlayerManager, so the views can be opened without a login
        // first. The login cases later expect to find this same token untouched.
        if (PlayerManager::instance) PlayerManager::instance->SessionToken = "T0KEN";
        if (PlayerManager::instance) PlayerManager::instance->raceId = "1";
    }
    // Adds PlayerManager to what the base class asks for, since the helpers and checks here go
    // through its instance. Tests skip when this is false at their start, and return when it is
    // false after a restart.
    bool ready() const { return ScriptedClientTest::ready() && PlayerManager::instance; }

    std::vector<kv::Node*> planetRows() const
    {
        // A destroyed row stays among the children until its removal is carried out, so rows
        // queued for destruction are left out; otherwise old and new rows could be counted
        // together after a poll. The pointers are borrowed from the scene and should not be kept
        // over a later frame or restart.
        std::vector<kv::Node*> rows;
        for (const auto& child : client->scene->findWithTag("PlanetsContainer")->children())
            if (!child->destroyQueued()) rows.push_back(child.get());
        return rows;
    }
    // The home screen, its first poll answered.
    void showHome()
    {
        // The first frame lets the newly shown view run and send its polls, settle() waits for the
        // answers, and the last frame gives rows made from them a chance to start and fill
        // themselves in. A reply to be spoiled for the first poll must be set before this call.
        shell->ChangeView(shell->loginView, shell->gameView);
        client->frame();
        settle();
        client->frame();
    }
    // The planet view of the first planet, its first refresh answered.
    void showPlanet()
    {
        showHome();
        // An index into the planet list and not a planet id: 0 stands for the planet whose id is
        // "12". It is chosen before the view changes, because the planet view fills itself from
        // the list as it is shown. showHome() has to come first so that the list has an entry.
        shell->chosenPlanetID = 0;
        shell->ChangeView(shell->gameView, shell->planetView);
        client->frame();
        settle();
    }
    void openRanking()
    {
        shell->showRankingPanel(true);
        settle();
    }
    void fetchNews()
    {
        // The news button sits in the menu window, so the menu is opened before the click.
        shell->EnableMenuView();
        client->click("menuView/Window/NewsPanel/getNews");
        settle();
    }
    void logIn()
    {
        client->click("loginView/LoginPanel/login");
        settle();
    }
    void askForTheServerList()
    {
        network->Connect();
        // Being idle is not enough, as that could hold before the request has gone out; a recorded
        // call to the portal is required as well. A failed ASSERT in this helper returns from the
        // helper alone, and the calling test goes on.
        ASSERT_TRUE(client->runUntil([&] { return idle() && !callsTo("/portal/status/").empty(); }));
    }
    std::string capsules() const { return textOf("CapsulesAmount"); }
    // What the news panel took from its last reply ("" for none).
    std::string newsShown() const { return find("menuView/Window/NewsPanel")->behaviour<News>()->parsedJSON; }
};

// `what` labels a failure through SCOPED_TRACE. The body is sent with status 200, so the client
// has to find the trouble in the content and gets no hint from the status.
struct Hostile {
    const char* what;
    std::string body;
};

// Every reply the home screen asks for, each hostile in turn: no rows from it, and the next good
// poll shows the planets.
TEST_F(HostileRepliesTest, ThePlanetAndAttackPolls)
{
    if (!ready()) GTEST_SKIP();
    // The case just past the limit puts 128 arrays inside the outer object, 129 levels in all. The
    // oversized metal, 99999999999999999999, is beyond even an unsigned 64-bit number
    // (18446744073709551615), while 1e300 reads well as a floating-point number but fits no
    // integer. The last body is a well-formed array with one text of 9 MiB, so its size is the
    // only thing wrong with it.
    const Hostile planets[] = {
        {"nested deep", kDeep},
        {"objects nested deep", kDeepObject},
        {"nested just past the limit", "{\"12\":" + nested(128) + "}"},
        {"cut short", kGoodPlanets.substr(0, kGoodPlanets.size() / 2)},
        {"a text for the list", R"("planets")"},
        {"a number for a planet", R"({"12":7})"},
        {"a metal too large for any store",
         R"({"12":)" + planet("12", "Aurora", R"(,"metal":99999999999999999999)") + "}"},
        {"a metal of 1e300", R"({"12":)" + planet("12", "Aurora", R"(,"metal":1e300)") + "}"},
        {"an array for a flag", R"({"12":)" + planet("12", "Aurora", R"(,"ozone_problem":[true])") + "}"},
        {"a body past the size limit", "[\"" + std::string(9 * 1024 * 1024, 'x') + "\"]"},
    };
    for (const auto& hostile : planets) {
        SCOPED_TRACE(hostile.what);
        freshClient();
        if (!ready()) return;
        // Spoiled after the restart and before showHome(), so the very first planet poll of this
        // client meets the bad reply and there are no earlier rows to hide behind.
        script.set("Player_Planets_Fetch", {200, hostile.body});
        showHome();
        // The rows and the stored records are checked separately: a reply given up halfway must
        // not leave planets in PlayerManager that the screen does not show.
        EXPECT_TRUE(planetRows().empty());
        EXPECT_TRUE(PlayerManager::instance->planets.empty());
        script.set("Player_Planets_Fetch", {200, kGoodPlanets});
        // Long enough for the next poll to fall due. The same client makes it, without a restart,
        // which shows that the bad reply did not stop the polling.
        client->advance(3.5);
        settle();
        client->frame();
        EXPECT_EQ(planetRows().size(), 1u) << "the next poll is taken as usual";
    }

    // Here the planet list stays good and the attack list alone is spoiled. In the last case the
    // two times lie some 10,000 years apart, about 316,000,000,000 seconds, far more than a 32-bit
    // count of seconds holds (2,147,483,647).
    const Hostile attacks[] = {
        {"nested deep", kDeep},
        {"cut short", R"([{"de_pl_id":"12","forward_time":"2026-05-01 12:10)"},
        {"a record without its target", R"([{"forward_time":"2026-05-01 12:10:00"}])"},
        {"times of the wrong type", R"([{"de_pl_id":"12","forward_time":[],"server_time":{"a":1}}])"},
        {"a year past any countdown", R"([{"de_pl_id":"12","forward_time":"9999-12-31 23:59:59",)"
                                      R"("server_time":"0000-01-01 00:00:00"}])"},
    };
    for (const auto& hostile : attacks) {
        SCOPED_TRACE(hostile.what);
        freshClient();
        if (!ready()) return;
        script.set("player_attacks_fetch", {200, hostile.body});
        showHome();
        // Lets a second pass with whatever was taken from the reply, so that a countdown started
        // from bad times would get to run.
        client->advance(1);
        // Deliberately loose: the planet may or may not be listed while the attack reply is bad,
        // but it must not appear twice. The exact count is required after the next good polls.
        EXPECT_LE(planetRows().size(), 1u);
        script.set("player_attacks_fetch", {200, "[]"});
        client->advance(3.5);
        settle();
        client->frame();
        EXPECT_EQ(planetRows().size(), 1u);
        // An empty attack list means no planet is under attack, so the safe panel must be back
        // whatever the bad reply said.
        EXPECT_TRUE(shown("gameView/safePanel"));
    }
}

// A planet name of a megabyte, drawn on the home screen and in the planet view: the labels show
// what fits and the frames are drawn as usual.
TEST_F(HostileRepliesTest, APlanetNameOfAMegabyteIsDrawnCutToItsLabel)
{
    if (!ready()) GTEST_SKIP();
    auto target = kv::SdlOffscreenTarget::create(client->test.resources);
    ASSERT_NE(target, nullptr);
    // One unbroken word with no spaces, so a label gets no place to wrap it between words.
    const std::string name(1024 * 1024, 'W');
    script.set("Player_Planets_Fetch", {200, R"({"12":)" + planet("12", name) + "}"});
    showHome();
    ASSERT_EQ(planetRows().size(), 1u);
    client->frame();
    // Drawing is asked for explicitly, because the cost and the risk of a huge text lie in
    // measuring and rendering it as much as in reading the reply.
    target->draw(*client->scene);
    EXPECT_EQ(PlayerManager::instance->planets[0].name, name) << "the record keeps what the server sent";

    showPlanet();
    ASSERT_TRUE(shell->planetView->shown());
    target->draw(*client->scene);
    // Gives the planet view time for another refresh, so the long name is also drawn after the
    // polls have delivered it again.
    client->advance(10.5);
    settle();
    target->draw(*client->scene);
    EXPECT_TRUE(shell->planetView->shown());
}

// The label shows the sum of the array, held at the ends of the signed 64-bit range instead of
// wrapping round. 9223372036854775807 + 1 + 1 therefore stays 9223372036854775807, and the
// smallest number minus 1 stays the smallest. An entry that cannot be read as such a number spoils
// the whole reply, and the label keeps its old value.
TEST_F(HostileRepliesTest, TheCapsules)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* what;
        std::string body;
        std::string shown;  // "" when the reply changes nothing
    };
    // 18446744073709551615 is the largest unsigned 64-bit number: a JSON reader may accept it, but
    // it does not fit the signed range and so counts as unreadable. Numbers written as texts are
    // added like plain ones, so "9223372036854775807" and "5" stop at the same upper end.
    const Case cases[] = {
        {"a sum past the largest number", "[9223372036854775807,1,1]", "9223372036854775807"},
        {"a sum past the smallest number", "[-9223372036854775808,-1]", "-9223372036854775808"},
        {"numbers as texts", R"(["9223372036854775807","5"])", "9223372036854775807"},
        {"a number no whole number reads", "[1.5]", ""},
        {"a number too large to read", "[18446744073709551615]", ""},
        {"a text that is no number", R"(["many"])", ""},
        {"nested deep", kDeep, ""},
        {"cut short", "[1,2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshClient();
        if (!ready()) return;
        showPlanet();
        // Without this known 3 on screen, the cases that expect no change could pass on a label
        // that had never been filled.
        ASSERT_EQ(capsules(), "3");
        // Set once the view has had its good first refresh, so the bad reply arrives as an update
        // to a value already shown.
        script.set("Premium_Capsules_Fetch", {200, c.body});
        client->advance(10.5);
        settle();
        EXPECT_EQ(capsules(), c.shown.empty() ? "3" : c.shown);
        EXPECT_TRUE(shell->planetView->shown());
    }
}

// Four unrelated requests share one table. Each case names the call to spoil, the action that
// sends it and the check for what must be left afterwards.
TEST_F(HostileRepliesTest, TheRankingNewsLoginAndServerList)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* what;
        const char* key;
        std::string body;
        std::function<void()> ask;
        std::function<void()> check;
    };
    // The actions and checks capture `this` and look up the shell and the nodes when they run.
    // They can therefore be made once and used after every restart, which a captured node pointer
    // could not.
    auto ranking = [this] { openRanking(); };
    auto rankingHeadingOnly = [this] {
        // "RANK:" is the mark of a listed entry, so its absence means that nothing of the reply
        // was written below the heading.
        EXPECT_EQ(shell->rankingText->text()->text().find("RANK:"), std::string::npos);
    };
    auto news = [this] { fetchNews(); };
    auto noNews = [this] { EXPECT_EQ(newsShown(), ""); };
    auto login = [this] { logIn(); };
    // A refused login must leave the player on the login view with the spinner gone, or there
    // would be no way to try again.
    auto notLoggedIn = [this] {
        EXPECT_TRUE(shell->loginView->shown());
        EXPECT_EQ(PlayerManager::instance->SessionToken, "T0KEN") << "the token of before";
        EXPECT_FALSE(shell->loadingSpinnyThing->active());
    };
    auto portal = [this] { askForTheServerList(); };
    auto catalogueKept = [this] {
        EXPECT_EQ(shell->universes.count("andromeda"), 0u);
        EXPECT_EQ(shell->universes.count("borealis"), 1u) << "the catalogue of the start stays";
    };
    // Not every odd reply is refused. News content that is an object is shown as its JSON text
    // with the markup taken out, so {"html":"<p>x</p>"} becomes {"html":"x"}. The cut login keeps
    // 30 characters and so ends inside the token's text, right after T0KEN and before its closing
    // quote.
    const Case cases[] = {
        {"ranking nested deep", "Dev_Ranking", R"({"commander":)" + kDeep + "}", ranking, rankingHeadingOnly},
        {"ranking of the wrong type", "Dev_Ranking", R"({"commander":{"rank":1}})", ranking, rankingHeadingOnly},
        {"ranking without its keys", "Dev_Ranking", R"({"commander":[{"rank":[1]}]})", ranking, rankingHeadingOnly},
        {"ranking cut short", "Dev_Ranking", R"({"commander":[{"rank":1,"na)", ranking, rankingHeadingOnly},
        {"news nested deep", "News_Fetch", kDeep, news, noNews},
        {"news of the wrong type", "News_Fetch", R"([{"content":{"html":"<p>x</p>"}}])", news,
         [this] { EXPECT_EQ(newsShown(), R"({"html":"x"})"); }},
        {"news full of line breaks", "News_Fetch",
         R"([{"content":")" +
             [] {
                 std::string breaks;
                 // 200,000 breaks of six characters make a content of 1.2 million bytes, and each
                 // must become exactly one newline. Replacing them one by one in place, moving the
                 // rest of the text every time, would show here as a very slow case.
                 for (int i = 0; i < 200000; ++i) breaks += "<br />";
                 return breaks;
             }() +
             R"("}])",
         news, [this] { EXPECT_EQ(newsShown(), std::string(200000, '\n')); }},
        {"login nested deep", "auth_login", kDeep, login, notLoggedIn},
        {"login with an object for the token", "auth_login",
         R"({"failed":false,"token":{"t":1},"player":{"user":"Zed","credits":"1","stars":"1","race_id":"1"}})", login,
         notLoggedIn},
        {"login cut short", "auth_login", kLogin.substr(0, 30), login, notLoggedIn},
        {"server list nested deep", "/portal/status/", R"({"universe_list":)" + kDeep + "}", portal, catalogueKept},
        {"server list of the wrong type", "/portal/status/", R"({"universe_list":["andromeda"]})", portal,
         catalogueKept},
        {"server list cut short", "/portal/status/", R"({"universe_list":{"andromeda":{"world_list":[1)", portal,
         catalogueKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshClient();
        if (!ready()) return;
        // Must follow freshClient(): the client takes its first catalogue of universes at its
        // start, and catalogueKept expects that one to be the good "borealis".
        script.set(c.key, {200, c.body});
        c.ask();
        c.check();
        EXPECT_TRUE(client->runUntil([&] { return idle(); })) << "nothing left hanging";
    }
}

// Replies large enough to freeze a client that lays out or draws all of them: each is taken, laid
// out and drawn within a second, within the memory bound, and the polls that repeat it stay as
// cheap. Lists make rows for the first ListCap::kMostRows records and say how many they left out.
TEST_F(HostileRepliesTest, RepliesOfThousandsOfRowsAndMegabytesOfText)
{
    if (!ready()) GTEST_SKIP();
    // Drawn as the program draws, by a target of each client's own resources.
    auto target = kv::SdlOffscreenTarget::create(client->test.resources);
    ASSERT_NE(target, nullptr);
    auto restartDrawn = [&] {
        // The target is let go before the restart because it was made from the resources of the
        // client about to be replaced. If the new client is not ready the target stays null and
        // the result is false; callers must then return, as answeredAndDrawn() draws through it
        // unchecked.
        target.reset();
        freshClient();
        if (ready()) target = kv::SdlOffscreenTarget::create(client->test.resources);
        return target != nullptr;
    };
    // The time from asking to the answer drawn.
    auto answeredAndDrawn = [&](const std::function<void()>& ask) {
        // The measured time covers the request, the scripted server's answer, reading it, building
        // the rows, layout and one drawing. The frame after settle() lets new rows start before
        // they are drawn.
        return timeOf([&] {
            ask();
            client->frame();
            settle();
            client->frame();
            target->draw(*client->scene);
        });
    };
    const std::size_t many = 10000;
    auto rowsOf = [](const kv::Node* list) {
        // Counts what a player would see as records: rows on their way out, inactive children and
        // the note about left-out records do not count. planetRows() is less strict and would
        // count the note as well.
        std::size_t rows = 0;
        for (const auto& child : list->children())
            rows += !child->destroyQueued() && child->active() && child->name() != ListCap::kNoteName;
        return rows;
    };
    auto noteOf = [](const kv::Node* list) {
        const kv::Node* note = list->findChild(ListCap::kNoteName);
        return note && note->active() ? note->text()->text() : std::string();
    };
    // Must match the note's wording to the letter. With a cap of 500, for example, it would read
    // "9500 more not listed."
    const std::string leftOut = std::to_string(many - ListCap::kMostRows) + " more not listed.";

    {
        SCOPED_TRACE("a message text of a megabyte");
        const std::string text(1024 * 1024, 'M');
        script.set("Player_Messages_fetch", {200, R"([{"id":1,"text_message":")" + text + R"("}])"});
        // This block runs on the client of the fixture's start; the two message blocks after it
        // reuse that client with its message window still open and change the scripted reply
        // alone.
        showHome();
        click("messagesIcon");
        settle();
        EXPECT_LT(answeredAndDrawn([&] { click("mainMessageWindow/Window/Folders/Folder_Personal"); }), kMostTime);
        const kv::Node* row = find("mainMessageWindow/Window/MessageScroll/Content/messageList/Message_1");
        ASSERT_NE(row, nullptr);
        const std::string& shown = row->find("Text")->text()->text();
        EXPECT_LE(shown.size(), MessageWindow::kMostRowTextBytes + 3);
        // The row puts a quotation mark before the message, so the first 101 characters are that
        // mark and 100 letters.
        EXPECT_EQ(shown.substr(0, 101), "\"" + std::string(100, 'M'));
        // Four thousand wide letters measure some 5,000 units; the megabyte would be over a million.
        EXPECT_LT(row->size().y, 8000) << "the row is sized from the text it shows";
        EXPECT_NE(MessageWindow::instance->messages.find(std::string(1024 * 1024, 'M')), std::string::npos)
            << "the window keeps the whole text";
    }
    {
        SCOPED_TRACE("10,000 messages");
        std::string body = "[";
        // The inner parentheses make a std::string before the separator is put in front of it, as
        // two plain literals could not be added. For k = 2 the piece is
        // `,{"id":2,"text_message":"Hello"}`.
        for (std::size_t k = 1; k <= many; ++k)
            body += (k > 1 ? "," : "") + (R"({"id":)" + std::to_string(k) + R"(,"text_message":"Hello"})");
        script.set("Player_Messages_fetch", {200, body + "]"});
        EXPECT_LT(answeredAndDrawn([&] { click("mainMessageWindow/Window/Folders/Folder_Personal"); }), kMostTime);
        const kv::Node* list = find("mainMessageWindow/Window/MessageScroll/Content/messageList");
        EXPECT_EQ(rowsOf(list), ListCap::kMostRows);
        EXPECT_EQ(noteOf(list), leftOut);
    }

    {
        SCOPED_TRACE("as many messages as are listed, each as long as a row shows");
        std::string body = "[";
        // The costliest list the two caps still allow: the full number of rows, with every text at
        // the length limit. Nothing is left out this time, so no note is looked for.
        for (std::size_t k = 1; k <= ListCap::kMostRows; ++k)
            body += (k > 1 ? "," : "") + (R"({"id":)" + std::to_string(k) + R"(,"text_message":")" +
                                          std::string(MessageWindow::kMostRowTextBytes, 'M') + R"("})");
        script.set("Player_Messages_fetch", {200, body + "]"});
        EXPECT_LT(answeredAndDrawn([&] { click("mainMessageWindow/Window/Folders/Folder_Personal"); }), kMostTime);
        EXPECT_EQ(rowsOf(find("mainMessageWindow/Window/MessageScroll/Content/messageList")), ListCap::kMostRows);
    }

    {
        SCOPED_TRACE("10,000 recycling batches");
        if (!restartDrawn()) return;
        std::string body = "[";
        for (std::size_t k = 1; k <= many; ++k)
            body += (k > 1 ? "," : "") + (R"({"id":)" + std::to_string(k) +
                                          R"(,"left_time":100,"auto_drop_left_time":86000,"recycle":500,)"
                                          R"("metal":200,"crystal":100,"gas":100,"planet_id":"12"})");
        // The batches belong to planet "12", the one planet of the good list, which showPlanet()
        // opens.
        script.set("Dev_Recycling", {200, body + "]"});
        showPlanet();
        EXPECT_LT(answeredAndDrawn([&] { shell->openRecyclePanel(); }), kMostTime);
        const kv::Node* list = find("recyclePanel/Window/RecycleScroll/Content/contentField");
        EXPECT_EQ(rowsOf(list), ListCap::kMostRows);
        EXPECT_EQ(noteOf(list), leftOut);
        // Kept to compare node identity after the polls: a rebuilt row would have the same name
        // but be another node.
        const kv::Node* first = list->findChild("RecycleBatch_1");
        ASSERT_NE(first, nullptr);
        // The poll asks every second and gets the same table: the rows stay as they are.
        for (int poll = 0; poll < 3; ++poll) {
            // Just over a second, so that one poll falls due in each round. The bound is half the
            // usual one because a repeated table should cost less than the first.
            EXPECT_LT(answeredAndDrawn([&] { client->advance(1.05); }), kMostTime / 2) << "poll " << poll;
        }
        EXPECT_EQ(list->findChild("RecycleBatch_1"), first) << "an unchanged table rebuilds nothing";
        EXPECT_EQ(rowsOf(list), ListCap::kMostRows);
    }

    {
        SCOPED_TRACE("10,000 fleets under way, listed every second");
        if (!restartDrawn()) return;
        std::string group = "[";
        for (std::size_t k = 1; k <= many; ++k)
            group += (k > 1 ? "," : "") + (R"({"id":)" + std::to_string(k) +
                                           R"(,"fleetType":"attack","at_c1":"3","at_c2":"49","at_c3":"4",)"
                                           R"("de_c1":"1","de_c2":"9","de_c3":"4","time1":597,"time2":1194})");
        // `groups` is an array of groups, each an array of fleets; all 10,000 fleets are in a
        // single group here. The count is written out by hand and has to follow `many` if that
        // changes.
        script.set("Dev_Fleets", {200, R"({"count":10000,"groups":[)" + group + "]]}"});
        showPlanet();
        EXPECT_LT(answeredAndDrawn([&] { shell->ChangeView(shell->planetView, find("fleetActivityView")); }),
                  kMostTime);
        for (int poll = 0; poll < 3; ++poll)
            EXPECT_LT(answeredAndDrawn([&] { client->advance(1.05); }), kMostTime / 2) << "poll " << poll;
        const kv::Node* list = find("fleetActivityWindow");
        EXPECT_EQ(rowsOf(list), ListCap::kMostRows);
        EXPECT_EQ(noteOf(list), leftOut);
    }

    {
        SCOPED_TRACE("10,000 planets");
        if (!restartDrawn()) return;
        std::string body = "{";
        for (std::size_t k = 1; k <= many; ++k)
            body += (k > 1 ? "," : "") + ("\"" + std::to_string(k) + "\":" + planet(std::to_string(k), "Colony"));
        // Each planet sits under its own id as the key, as in kGoodPlanets; 10,000 entries under
        // one key would not make 10,000 planets.
        script.set("Player_Planets_Fetch", {200, body + "}"});
        EXPECT_LT(answeredAndDrawn([&] { showHome(); }), kMostTime);
        // For planets the cap holds for the stored records too, not just for the rows, unlike the
        // message window, which keeps the whole text it was sent.
        EXPECT_EQ(PlayerManager::instance->planets.size(), ListCap::kMostRows);
        const kv::Node* list = client->scene->findWithTag("PlanetsContainer");
        EXPECT_EQ(rowsOf(list), ListCap::kMostRows);
        EXPECT_EQ(noteOf(list), leftOut);
        EXPECT_LT(answeredAndDrawn([&] { client->advance(3.5); }), kMostTime) << "the next poll";
        std::string dump;
        // The dump walks the whole scene, so its cost grows with the rows; it is timed while the
        // capped list is on screen.
        auto took = timeOf([&] { dump = kvapp::NodeDump::toText(client->scene->root()); });
        EXPECT_LT(took, kMostTime) << "a dump of the whole screen";
        EXPECT_NE(dump.find(R"("path":"gameView/PlanetList/Content/Planet_500")"), std::string::npos);
    }
    // Checked once at the end, since the peak takes in every block above, including clients
    // already replaced.
    EXPECT_LT(peakMegabytes(), kMostMegabytes);
}

}  // namespace
