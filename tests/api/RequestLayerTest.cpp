// The request layer on its own: NetworkManager with the two stores it fills, on a bare scene
// without the shell, against a scripted loopback server. What the player sees is tested with the
// whole client in RequestLayerShellTest.
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include "support/LogCapture.h"

#include "api/NetworkManager.h"
#include "api/RequestTask.h"
#include "platform/Clock.h"
#include "platform/CurlHttpClient.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"
#include "shell/ShellGameLink.h"
#include "support/ReplyScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

using kvtest::LogCapture;

using kvtest::callsTo;
using kvtest::RecordedRequest;
using kvtest::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::Pair;

// "stars" is a JSON number here and the other player values are strings.
// OnLoginReadsTheReplyByPosition expects the store to hold the text "4" whichever way it is sent.
constexpr const char* kLoginReply =
    R"({"failed":false,"token":"T0KEN-1","player":{"user":"Zed","credits":"120","stars":4,"race_id":"2"}})";

// The server's URL is known only at run time, so the configuration is loaded from the assets and
// then given that URL. A file that does not load ends in an exception carrying the loader's
// message, because there is no configuration to return.
ClientConfig demoConfig(const std::string& serverUrl)
{
    std::string error;
    auto config = ClientConfig::load(kvtest::assetDir() + "/config/demo.json", &error);
    if (!config) throw std::runtime_error("demo configuration: " + error);
    return config->withDemo(serverUrl);
}

// Holds the server's answers until opened; opens when it goes, so the server can always stop.
struct Gate {
    std::promise<void> promise;
    // Initialised from promise, so it must stay declared after it. Being shared, the future can be
    // copied into a handler and waited on by more than one server thread.
    std::shared_future<void> opened = promise.get_future().share();
    bool isOpen = false;
    void open()
    {
        // A promise may be set only once, and a second set_value would throw. A test that opens
        // the gate itself is followed by the destructor's open(), which finds isOpen true and does
        // nothing.
        if (!std::exchange(isOpen, true)) promise.set_value();
    }
    ~Gate() { open(); }
};

// Real HTTP goes to a loopback server, but frames run only when a test calls frame(), runUntil()
// or finish(). Timers follow the test clock, which stands still until a test advances it.
class RequestLayerTest : public ::testing::Test {
protected:
    // config needs the server's URL, so server has to be declared, and therefore constructed,
    // before config.
    RequestLayerTest() : config(demoConfig(server.url()))
    {
        // The handler must be in place before the first frame, since that frame already sends the
        // probe.
        server.setHandler(script.handler());
        scene = std::make_unique<kv::Scene>(test.platform);
        local = add<LocalDataManager>(scene->root());
        player = add<PlayerManager>(scene->root());
        network = &add(scene->root(), std::make_unique<NetworkManager>(config, link));
        // The first frame starts the probe, which asks for the server list: the start-up traffic.
        EXPECT_TRUE(runUntil([&] { return !callsTo(server, "/portal/status/").empty() && idle(); }));
        // The start-up calls are set aside and the record emptied, so that the counts in each
        // test, such as the single call in onlyCall(), cover only what the test itself sends.
        startup = server.requests();
        server.clearRequests();
    }

    // link is declared after scene, so it would be destroyed first if left to member order.
    // Resetting the scene here ends the NetworkManager while the link and config it was given
    // still exist.
    ~RequestLayerTest() override { scene.reset(); }

    // Builds the behaviour with its default constructor and passes it to the overload below. The
    // pointer is not owning: the behaviour belongs to its node and goes with the scene.
    template <typename T>
    T* add(kv::Node& node)
    {
        return &add(node, std::make_unique<T>());
    }
    template <typename T>
    T& add(kv::Node& node, std::unique_ptr<T> behaviour)
    {
        // The cast needs no check because the behaviour just added is known to be a T.
        return static_cast<T&>(node.addBehaviour(std::move(behaviour)));
    }

    // One turn of the loop: timers that are due, then behaviours, then finished transfers, and
    // last the removal of destroyed nodes. The update gets a step of 0, so time passes only
    // through test.clock.
    void frame()
    {
        test.scheduler.runDue();
        scene->update(0);
        http.poll();
        scene->flushDestroyed();
    }

    // Frames until `done`; the server answers on its own threads.
    bool runUntil(const std::function<bool()>& done)
    {
        // Measured on the real clock, not the test clock, because the server's threads run in real
        // time and the test clock would never reach a deadline by itself.
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(20);  // only reached when something is wrong
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all. Waits for a new event therefore have to name that event, not just idle().
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            // Gives the server's threads time to answer instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Counts only the manager's own tasks. Image downloads run on the runner their caller passes
    // in, so their tests wait on that runner instead.
    bool idle() { return network->tasks().running() == 0; }

    // Starts the task and runs frames until its transfer has ended (callback or not).
    void finish(const std::shared_ptr<RequestTask>& task)
    {
        network->start(task);
        // A failed ASSERT here leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(runUntil([&] { return idle(); }));
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no call
    // recorded it returns an empty record, so the test's later comparisons fail instead of reading
    // from an empty vector.
    RecordedRequest onlyCall(const std::string& method)
    {
        auto calls = callsTo(server, method);
        EXPECT_EQ(calls.size(), 1u) << method;
        return calls.empty() ? RecordedRequest{} : calls.front();
    }

    // The order of these members matters. The server's handler uses script, so script is built
    // first and outlives the server; test takes the address of http, and config takes the server's
    // URL.
    kvtest::ReplyScript script;
    kvtest::ScriptedHttpServer server;
    kv::CurlHttpClient http;
    kvtest::TestPlatform test{&http};
    ClientConfig config;
    std::unique_ptr<kv::Scene> scene;
    ShellGameLink link;
    // Non-owning pointers into the scene, valid until the destructor resets it.
    LocalDataManager* local = nullptr;
    PlayerManager* player = nullptr;
    NetworkManager* network = nullptr;
    std::vector<RecordedRequest> startup;
};

TEST_F(RequestLayerTest, StartsOnTheFallbackUniverse)
{
    EXPECT_EQ(NetworkManager::instance, network);
    // Index 1 is the fallback entry. Its key is "borealis", which is why later tests expect the
    // path /api/borealis/ and world_id=1 without setting either.
    EXPECT_EQ(network->baseUrl, config.universes[1].endpoint);
    EXPECT_EQ(network->gameId, config.universes[1].key);
    EXPECT_EQ(network->server, "1");
}

TEST_F(RequestLayerTest, ProbesThenAsksForTheServerListWithItsHeader)
{
    // The checks below index both entries, so a wrong count has to stop the test here.
    ASSERT_EQ(startup.size(), 2u);
    EXPECT_EQ(startup[0].method, "GET");
    EXPECT_EQ(startup[0].target, "/probe");
    EXPECT_EQ(startup[1].method, "GET");
    EXPECT_EQ(startup[1].target, "/portal/status/?game=kvt");
    EXPECT_EQ(startup[1].header("game"), "kvt");
    EXPECT_FALSE(startup[1].header("Authorization"));
}

TEST_F(RequestLayerTest, PlainUrlCallSendsEveryPairEncodedAndNoHeaders)
{
    std::optional<kv::JsonValue> reply;
    // The third and fourth arguments do not reach the request: game_id and world_id come out as
    // borealis and 1, the manager's own universe.
    network->login("Zed Rider", "p&world_id=9=x", "ignored", "ignored", [&](const kv::JsonValue& r) { reply = r; });
    ASSERT_TRUE(runUntil([&] { return reply.has_value(); }));

    RecordedRequest call = onlyCall("auth_login");
    EXPECT_EQ(call.method, "GET");
    EXPECT_EQ(call.path, "/api/borealis/");
    // A space becomes %20, & becomes %26 and = becomes %3D, while the underscore stays. Left
    // unencoded, the password would end at "p" and the rest would be read as a second world_id.
    EXPECT_EQ(
        call.target,
        "/api/borealis/?method=auth_login&user=Zed%20Rider&pass=p%26world_id%3D9%3Dx&game_id=borealis&world_id=1");
    // The password arrives as one value and adds no parameter.
    EXPECT_THAT(call.query,
                ElementsAre(Pair("method", "auth_login"), Pair("user", "Zed Rider"), Pair("pass", "p&world_id=9=x"),
                            Pair("game_id", "borealis"), Pair("world_id", "1")));
    EXPECT_FALSE(call.header("Authorization"));
    EXPECT_TRUE(call.body.empty());
}

TEST_F(RequestLayerTest, AuthorisedUrlCallIsAGetWithTheTokenHeader)
{
    bool called = false;
    // The parameters are one flat list in which names and values alternate, so it has to have an
    // even length and the order shown is the order in the URL.
    finish(network->sendRequest(
        "?method=Player_Planets_Fetch", [&](const kv::JsonValue&) { called = true; }, true,
        {"game_id", network->gameId, "world_id", network->server}, NetworkManager::authHeader("abc.DEF-123")));
    EXPECT_TRUE(called);
    RecordedRequest call = onlyCall("Player_Planets_Fetch");
    EXPECT_EQ(call.method, "GET");
    EXPECT_EQ(call.target, "/api/borealis/?method=Player_Planets_Fetch&game_id=borealis&world_id=1");
    // The token follows "Basic: " exactly as given, with the colon and without any encoding.
    EXPECT_EQ(call.header("Authorization"), "Basic: abc.DEF-123");
    EXPECT_TRUE(call.body.empty());
}

TEST_F(RequestLayerTest, AReadyHeaderMapReplacesTheHeaderList)
{
    // The same header is given both ways with different values, so the value received shows which
    // one was used.
    finish(network->sendRequest("?method=Science_Fetch", {}, true, {"game_id", "g"}, {"Authorization", "Basic: list"},
                                kv::HeaderList{{"Authorization", "Basic: map"}}));
    EXPECT_EQ(onlyCall("Science_Fetch").header("Authorization"), "Basic: map");
}

TEST_F(RequestLayerTest, FormCallPostsItsFieldsUrlEncoded)
{
    bool called = false;
    finish(network->sendPostRequest(
        "?method=Fleet_Send", [&](const kv::JsonValue&) { called = true; }, NetworkManager::authHeader("tok"),
        {{"game_id", "borealis"}, {"note", "a&b=c d"}, {"empty", ""}}, false));
    EXPECT_TRUE(called);
    RecordedRequest call = onlyCall("Fleet_Send");
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.target, "/api/borealis/?method=Fleet_Send");
    EXPECT_EQ(call.header("Authorization"), "Basic: tok");
    EXPECT_EQ(call.header("Content-Type"), "application/x-www-form-urlencoded");
    // Form fields are encoded like URL values, with %20 and not + for a space. A field with an
    // empty value is still sent, as "empty=".
    EXPECT_EQ(call.body, "game_id=borealis&note=a%26b%3Dc%20d&empty=");
    EXPECT_THAT(call.form, ElementsAre(Pair("game_id", "borealis"), Pair("note", "a&b=c d"), Pair("empty", "")));
}

TEST_F(RequestLayerTest, GetRankingIsAFormCallOnTheSessionUniverse)
{
    // The session's universe is changed after construction and differs from the arguments below.
    // "other" and "9" must lose to cygnus and 3.
    network->gameId = "cygnus";
    network->server = "3";
    network->GetRanking("tok", "other", "9", {});
    // GetRanking starts its request itself and returns no task to pass to finish(). Asking for the
    // recorded call as well as idle() keeps the wait from ending before anything was sent.
    ASSERT_TRUE(runUntil([&] { return !callsTo(server, "Dev_Ranking").empty() && idle(); }));
    RecordedRequest call = onlyCall("Dev_Ranking");
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.header("Authorization"), "Basic: tok");
    EXPECT_THAT(call.form, ElementsAre(Pair("game_id", "cygnus"), Pair("world_id", "3")));
}

TEST_F(RequestLayerTest, PlainUrlCallHandsAnErrorStatusBodyToItsCallback)
{
    // A script entry is keyed by method name for API calls and by path for the others, such as
    // /portal/status/.
    script.set("News_Fetch", {404, R"({"error":"no news"})"});
    std::optional<std::string> text;
    // The false makes this a call without authorisation, the one form that passes the body of a
    // 404 to its callback. FailuresWithoutACallback shows the other forms dropping it.
    finish(network->sendRequest("?method=News_Fetch", [&](const kv::JsonValue& r) { text = r["error"].text(); }, false,
                                {"game_id", "borealis", "limit", "1"}, {}));
    EXPECT_EQ(text, "no news");
}

TEST_F(RequestLayerTest, ReplyParsing)
{
    // Separates a callback that never ran from one that ran with a JSON null, which a plain check
    // for an empty value would mix up.
    enum class Outcome { NoCallback, EmptyValue, Value };
    struct Case {
        std::string body;
        Outcome outcome;
    };
    // A literal null counts as a reply even with white space around it, and [] is a value although
    // it holds nothing. Truncated, empty and non-JSON bodies never reach the callback, even with
    // status 200.
    const Case cases[] = {{"null", Outcome::EmptyValue}, {" null\n", Outcome::EmptyValue},
                          {"[]", Outcome::Value},        {"{\"a\":1", Outcome::NoCallback},
                          {"", Outcome::NoCallback},     {"<html>500</html>", Outcome::NoCallback}};
    for (const auto& c : cases) {
        script.set("Player_Planets_Fetch", {200, c.body});
        for (bool authorised : {false, true}) {
            // Declared inside the loop so that a reply from the previous round cannot stand in for
            // a missing one.
            std::optional<kv::JsonValue> reply;
            finish(network->sendRequest(
                "?method=Player_Planets_Fetch", [&](const kv::JsonValue& r) { reply = r; }, authorised, {},
                NetworkManager::authHeader("t")));
            // The missing reply has to be tested first, because reply-> on an empty optional is
            // undefined.
            Outcome got = !reply ? Outcome::NoCallback : reply->isNull() ? Outcome::EmptyValue : Outcome::Value;
            EXPECT_EQ(got, c.outcome) << "'" << c.body << "' authorised " << authorised;
        }
    }
}

TEST_F(RequestLayerTest, ACallbackThatStopsOnAMissingKeyKeepsWhatItDid)
{
    script.set("Player_Planets_Fetch", {200, R"({"first":"1"})"});
    std::string seen;
    finish(network->sendRequest("?method=Player_Planets_Fetch",
                                [&](const kv::JsonValue& r) {
                                    seen = r["first"].text();
                                    // Reading the missing key leaves the callback before anything
                                    // is appended, so seen stays "1" and the next line does not
                                    // run. The task still ends, otherwise finish() would time out.
                                    seen += r["second"].text();
                                    seen = "not reached";
                                },
                                true, {}, {}));
    EXPECT_EQ(seen, "1");
}

TEST_F(RequestLayerTest, FailuresWithoutACallback)
{
    struct Case {
        bool post;
        ScriptedReply reply;
    };
    // Authorised URL calls and form calls drop every failure but the authorised call's 500.
    const Case cases[] = {{false, {404, R"({"a":1})"}},
                          {false, {503, R"({"a":1})"}},
                          {true, {404, R"({"a":1})"}},
                          {true, {500, R"({"a":1})"}}};
    for (const auto& c : cases) {
        // The record is emptied for each case so that the auth_login check below speaks for that
        // case alone.
        server.clearRequests();
        script.set("Some_Call", c.reply);
        bool called = false;
        auto done = [&](const kv::JsonValue&) { called = true; };
        finish(c.post ? network->sendPostRequest("?method=Some_Call", done, NetworkManager::authHeader("t"), {}, true)
                      : network->sendRequest("?method=Some_Call", done, true, {}, NetworkManager::authHeader("t")));
        EXPECT_FALSE(called) << c.reply.status;
        // None of these cases may trigger a new login, not even the form call's 500. Only the
        // authorised URL call reacts to that status, as
        // Http500LogsInAgainWithTheStoredLoginAndDropsTheCall shows.
        EXPECT_TRUE(callsTo(server, "auth_login").empty()) << c.reply.status;
    }
}

TEST_F(RequestLayerTest, TransportFailureOfEveryFormEndsWithoutCallback)
{
    // Nothing is expected to listen on port 1, so the connection fails and no status or body
    // exists. Even the plain call, which passes on error bodies, has nothing to hand over.
    network->baseUrl = "http://127.0.0.1:1/api/";
    bool called = false;
    auto done = [&](const kv::JsonValue&) { called = true; };
    finish(network->sendRequest("?method=News_Fetch", done, false, {}, {}));
    finish(network->sendRequest("?method=Player_Planets_Fetch", done, true, {}, NetworkManager::authHeader("t")));
    finish(network->sendPostRequest("?method=Fleet_Send", done, NetworkManager::authHeader("t"), {}, true));
    EXPECT_FALSE(called);
}

TEST_F(RequestLayerTest, Http500LogsInAgainWithTheStoredLoginAndDropsTheCall)
{
    // The new login takes its name and password from these two keys. The password contains &, =
    // and a space, so the test also covers encoding on this path.
    local->SaveData("userName", "Zed Rider");
    local->SaveData("userPass", "pa&ss=1 x");
    script.set("Player_Planets_Fetch", {500, R"({"error":"session"})"});
    script.set("auth_login", {200, kLoginReply});
    bool called = false;
    network->start(network->sendRequest(
        "?method=Player_Planets_Fetch", [&](const kv::JsonValue&) { called = true; }, true, {"game_id", "borealis"},
        NetworkManager::authHeader("old")));
    // The wait is for the token first, because the new login begins only after the failed call has
    // come back. Waiting for idle() afterwards lets the rest of the work finish before the counts
    // are taken.
    ASSERT_TRUE(runUntil([&] { return player->SessionToken == "T0KEN-1"; }));
    ASSERT_TRUE(runUntil([&] { return idle(); }));

    EXPECT_FALSE(called);
    // The failed call is not sent again once the new login succeeds.
    EXPECT_EQ(callsTo(server, "Player_Planets_Fetch").size(), 1u);
    RecordedRequest login = onlyCall("auth_login");
    EXPECT_EQ(login.queryValue("user"), "Zed Rider");
    EXPECT_EQ(login.queryValue("pass"), "pa&ss=1 x");
    EXPECT_EQ(login.queryValue("game_id"), "borealis");
    EXPECT_EQ(login.queryValue("world_id"), "1");
    EXPECT_EQ(player->PlayerName, "Zed");
}

TEST_F(RequestLayerTest, NeitherPasswordNorTokenNorLoginReplyReachesTheLog)
{
    const std::string password = "Pw-51ac-secret";
    const std::string token = "Tk-93be-secret";
    // Token, password and credits are distinctive strings that would not turn up in a log by
    // chance. The credits value stands for the reply body as a whole, in case it were logged with
    // only the token removed.
    const std::string loginReply = R"({"failed":false,"token":")" + token +
                                   R"(","player":{"user":"Zed","credits":"Cr-77d1","stars":"1","race_id":"1"}})";
    // Capturing starts before the first request, so every login in this test is covered.
    LogCapture log;
    local->SaveData("userName", "Zed");
    local->SaveData("userPass", password);
    script.set("auth_login", {200, loginReply});
    script.set("Player_Planets_Fetch", {500, R"({"error":"internal"})"});
    script.set("Dev_Ranking", {200, R"({"commander":[]})"});

    bool loggedIn = false;
    network->login("Zed", password, "", "", [&](const kv::JsonValue&) { loggedIn = true; });
    ASSERT_TRUE(runUntil([&] { return loggedIn && idle(); }));
    // The re-login after a 500 sends the stored password and gets the token back.
    finish(network->sendRequest("?method=Player_Planets_Fetch", {}, true, {"user", "Zed"},
                                NetworkManager::authHeader(token)));
    ASSERT_TRUE(runUntil([&] { return player->SessionToken == token && idle(); }));
    network->GetRanking(token, "", "", {});
    ASSERT_TRUE(runUntil([&] { return !callsTo(server, "Dev_Ranking").empty() && idle(); }));
    // A login reply that does not parse is not logged either.
    script.set("auth_login", {200, "<html>" + loginReply});
    network->login("Zed", password, "", "", {});
    // Three logins in all: the explicit one, the one after the 500, and this one with the broken
    // reply.
    ASSERT_TRUE(runUntil([&] { return callsTo(server, "auth_login").size() == 3 && idle(); }));

    std::string text = log.text();
    EXPECT_THAT(text, ::testing::HasSubstr("Dev_Ranking"));  // the capture works
    EXPECT_THAT(text, ::testing::HasSubstr("Player_Planets_Fetch"));
    EXPECT_EQ(text.find(password), std::string::npos) << text;
    EXPECT_EQ(text.find(token), std::string::npos) << text;
    EXPECT_EQ(text.find("Cr-77d1"), std::string::npos) << text;
}

TEST_F(RequestLayerTest, OnLoginReadsTheReplyByPosition)
{
    struct Case {
        std::string reply;
        bool loggedIn;
    };
    // The first value decides and must be a real false: the string "false" does not log in. The
    // last case has only two members, so a failed reply must be recognised without a player entry.
    const Case cases[] = {
        {kLoginReply, true},
        // Keys do not matter, positions do.
        {R"({"z":false,"y":"T0KEN-1","x":{"user":"Zed","credits":"120","stars":"4","race_id":"2"}})", true},
        {R"({"failed":true,"token":"T0KEN-1","player":{"user":"Zed","credits":"1","stars":"1","race_id":"1"}})", false},
        {R"({"failed":"false","token":"T0KEN-1","player":{}})", false},
        {R"({"failed":true,"message":"Invalid username and/or password"})", false},
    };
    for (const auto& c : cases) {
        // Each case starts from empty stores, so values left by an earlier successful login cannot
        // satisfy it.
        player->SessionToken.clear();
        player->PlayerName.clear();
        local->SaveData("loginTime", "");
        test.clock.advance(61);
        // Called directly, without the server. The parse result is dereferenced unchecked, so
        // every reply in the table has to be valid JSON.
        network->onLogin(*kv::JsonValue::parse(c.reply));
        EXPECT_EQ(player->SessionToken, c.loggedIn ? "T0KEN-1" : "") << c.reply;
        EXPECT_EQ(player->PlayerName, c.loggedIn ? "Zed" : "") << c.reply;
        EXPECT_EQ(local->LoadData("loginTime"), c.loggedIn ? kv::formatLocalTime(test.clock.wallNow()) : "");
        if (c.loggedIn) {
            EXPECT_EQ(player->Credits, "120");
            EXPECT_EQ(player->Stars, "4");
            EXPECT_EQ(player->raceId, "2");
        }
    }
}

TEST_F(RequestLayerTest, ImageDownloadCallsBackWithTheBytesOrAnEmptyTexture)
{
    // The length is given because the data contains a zero byte, at which a string built from the
    // bare literal would end. The ten bytes include that zero and the final \1.
    script.set("/images/commander/1.png", {200, std::string("\x89PNG\r\n\x1a\n\0\1", 10), "image/png"});
    script.set("/images/commander/2.png", {404, "missing", "text/plain"});
    kv::TaskRunner runner;
    std::vector<std::shared_ptr<const kv::Texture>> got;
    for (const char* name : {"1.png", "2.png"})
        network->loadImage(
            config.imageHost + "/images/commander/" + name,
            [&](std::shared_ptr<const kv::Texture> t) { got.push_back(t); }, runner);
    // A download that cannot connect has to call back as well, just like the 404 above.
    network->loadImage(
        "http://127.0.0.1:1/none.png", [&](std::shared_ptr<const kv::Texture> t) { got.push_back(t); }, runner);
    ASSERT_TRUE(runUntil([&] { return runner.running() == 0; }));
    ASSERT_EQ(got.size(), 3u);
    std::vector<std::string> bytes;
    // A null pointer is written as "(null)" to tell it from a texture without bytes. Both failures
    // must deliver the latter, so a callback may use the texture without a null check.
    for (auto& texture : got) bytes.push_back(texture ? texture->encoded : "(null)");
    // The downloads run side by side and may finish in any order, so only the set of results is
    // compared.
    EXPECT_THAT(bytes, ::testing::UnorderedElementsAre(std::string("\x89PNG\r\n\x1a\n\0\1", 10), "", ""));
}

TEST_F(RequestLayerTest, ImageDownloadEndsSilentlyWithItsCallersRunner)
{
    Gate gate;
    // The handler waits on the server's thread, so frames keep running while the answer is held
    // back. It keeps its own copy of the future.
    server.setHandler([this, released = gate.opened](const RecordedRequest& request) {
        released.wait();
        return script.answer(request);
    });
    kv::TaskRunner runner;
    bool called = false;
    network->loadImage(
        config.imageHost + "/images/commander/1.png", [&](std::shared_ptr<const kv::Texture>) { called = true; },
        runner);
    // The caller goes while the download is under way.
    ASSERT_TRUE(runUntil([&] { return !server.requests().empty(); }));
    // At this point the request has reached the server but has no answer yet, so the download is
    // stopped halfway.
    runner.stopAll();
    gate.open();
    // There is no event to wait for when nothing should happen. Fifty frames of at least a
    // millisecond each give the late answer time to arrive and wrongly call back.
    for (int i = 0; i < 50; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(called);
}

TEST_F(RequestLayerTest, AFailedServerListProbesAgainAfterAPause)
{
    script.set("/portal/status/", {500, "{}"});
    network->GetServers([](const kv::JsonValue&) { FAIL() << "no callback after a failure"; }, true);
    ASSERT_TRUE(runUntil([&] { return !callsTo(server, "/portal/status/").empty() && idle(); }));
    // Frames alone must not bring a new probe, since the test clock has not moved.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(callsTo(server, "/probe").empty());
    // Moves the clock past the pause. The probe that follows asks for the server list again, which
    // makes the second status call; the clock then stands still, so no further round starts.
    test.clock.advance(2.5);
    ASSERT_TRUE(runUntil([&] { return callsTo(server, "/portal/status/").size() == 2 && idle(); }));
    EXPECT_EQ(callsTo(server, "/probe").size(), 1u);
}

TEST_F(RequestLayerTest, ASecondNetworkManagerRemovesItsNode)
{
    kv::Node& extra = scene->root().createChild("extra");
    // The first manager is already registered as the instance, so this one gives up its node. The
    // frame below carries out the removal, after which the reference extra must not be used; the
    // node is looked up by name instead.
    add(extra, std::make_unique<NetworkManager>(config, link));
    frame();
    EXPECT_EQ(NetworkManager::instance, network);
    EXPECT_EQ(scene->root().find("extra"), nullptr);
    // It did not probe before it went.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(callsTo(server, "/probe").empty());
}

}  // namespace
