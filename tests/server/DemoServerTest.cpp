/*
 * Drives the demo server over real HTTP and checks its replies, its ports and the rows it leaves
 * in SQLite. The fixture starts one server per test on a database in a new folder and registers
 * small methods with known answers, so routing, parameters, session checks and error replies can
 * be seen apart from the game's own methods. Sessions for it are written straight into the
 * server's database through a second connection. The tests outside the fixture build their own
 * servers, because they are about constructing, reserving, starting and stopping, and those about
 * the password use the real login call.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/DemoServer.h"
#include "server/chat/ChatServer.h"
#include "server/db/Database.h"
#include "server/stores/SessionStore.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::ordered_json;

// Only the database path is set, everything else keeps its default. The folder must exist already,
// as a start does not create it.
kvs::ServerOptions optionsIn(const std::string& dir)
{
    kvs::ServerOptions options;
    options.dbPath = dir + "/demo.sqlite";
    return options;
}

// The order in SetUp matters: the methods are registered before the server starts to serve, and
// the client is built last because the address it needs is settled by the start.
class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = kvtest::makeTempDir("kvs-server");
        server_ = std::make_unique<kvs::DemoServer>(optionsIn(dir_));
        registerTestMethods(server_->methods());
        ASSERT_TRUE(server_->start());
        client_ = std::make_unique<httplib::Client>(server_->baseUrl());
    }

    static void registerTestMethods(kvs::MethodDispatcher& methods)
    {
        // Empty options mean that both a session and a world are required, so the handler can
        // report the account and world the dispatcher found.
        methods.add("Test_Whoami", {}, [](kvs::MethodContext& ctx) {
            return kvs::Reply::ok({{"success", true}, {"account", ctx.accountId}, {"world", ctx.world}});
        });
        // Needs no session but still a world. Each parameter comes back as a value or as a ready
        // error reply, and the first error ends the call, so with both missing only planet_id is
        // named.
        methods.add("Test_Echo", {.session = false}, [](kvs::MethodContext& ctx) {
            auto planet = ctx.params.requiredInt("planet_id");
            if (!planet) return planet.error();
            auto name = ctx.params.requiredText("name");
            if (!name) return name.error();
            return kvs::Reply::ok({{"success", true}, {"planet", *planet}, {"name", *name}});
        });
        // Without a world check the handler sees world 0.
        methods.add("Test_NoWorld", {.session = false, .world = false}, [](kvs::MethodContext& ctx) {
            return kvs::Reply::ok({{"world", ctx.world}});
        });
        // The return type is written out because the body only throws, and the lambda would
        // otherwise be deduced to return void.
        methods.add("Test_Throw", {.session = false},
                    [](kvs::MethodContext&) -> kvs::Reply { throw std::runtime_error("broken handler"); });
        methods.add("Test_FormError", {.session = false},
                    [](kvs::MethodContext&) { return kvs::Reply::formError("Not valid galaxy"); });
    }

    // A session of the demo player in a universe and world, made through a second connection.
    std::string loginToken(const std::string& universe, int world)
    {
        // Works on the file of the running server, which then finds the session as if a login had
        // made it. The universe key is the capitalised one, such as "Andromeda".
        auto db = kvs::Database::open(server_->options().dbPath);
        EXPECT_TRUE(db);
        auto find = db->prepare("SELECT id FROM accounts WHERE universe_key = ? AND world = ? AND name = ?");
        find->bind(1, universe).bind(2, world).bind(3, server_->options().demoUser);
        // The database is new for each test, so the demo player's row for this universe and world
        // is one the server itself has put there.
        EXPECT_EQ(find->step(), kvs::Statement::StepResult::Row);
        auto token = kvs::SessionStore(*db).create(find->columnInt(0), std::time(nullptr));
        EXPECT_TRUE(token);
        return token.value_or("");
    }

    ordered_json getJson(const std::string& path, const httplib::Headers& headers, int expectedStatus)
    {
        // A request without any response is recorded as a failure and gives back a null value. The
        // body is parsed whatever the status, so that error replies can be examined too.
        auto result = client_->Get(path.c_str(), headers);
        EXPECT_TRUE(result) << path;
        if (!result) return {};
        EXPECT_EQ(result->status, expectedStatus) << path << " -> " << result->body;
        return ordered_json::parse(result->body);
    }

    std::string dir_;
    std::unique_ptr<kvs::DemoServer> server_;
    // Declared after the server and therefore destroyed before it, which closes the client first.
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(DemoServerTest, ProbeAnswersOk)
{
    // Read directly and not through getJson, since the body is plain text.
    auto result = client_->Get("/probe");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "ok");
}

TEST_F(DemoServerTest, PortalListsTheSevenUniversesWithTheirWorldsInOrder)
{
    auto reply = getJson("/portal/status/?game=kvt", {{"game", "kvt"}}, 200);
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {
        {"Andromeda", {1, 2, 3}}, {"Borealis", {1, 2}},     {"Cygnus", {1}}, {"Draco", {1, 2}},
        {"Eridani", {1}},         {"Fornax", {1, 2, 3, 4}}, {"Gemini", {1}},
    };
    // ordered_json keeps the keys as they stand in the body. The default json type would sort them
    // by name, and as the expected order is alphabetical too, a wrong order would go unnoticed.
    const auto& list = reply.at("universe_list");
    // Fatal, because the loop indexes the expected list by position and must not run past its end.
    ASSERT_EQ(list.size(), expected.size());
    std::size_t index = 0;
    for (const auto& [key, universe] : list.items()) {
        EXPECT_EQ(key, expected[index].first);
        EXPECT_EQ(universe.at("name"), expected[index].first);
        const auto& worlds = universe.at("world_list");
        ASSERT_TRUE(worlds.is_array());
        // The conversion to int below would also take 1.0 or true, so the type of each entry is
        // checked by itself.
        for (const auto& world : worlds) EXPECT_TRUE(world.is_number_integer()) << key;
        EXPECT_EQ(worlds.get<std::vector<int>>(), expected[index].second) << key;
        ++index;
    }
}

TEST_F(DemoServerTest, PortalRefusesRequestsWithoutTheGameInQueryAndHeader)
{
    // One of the two missing, then one of the two wrong. The last row shows that the header value
    // is compared with its case.
    const std::vector<std::pair<std::string, httplib::Headers>> cases = {
        {"/portal/status/?game=kvt", {}},
        {"/portal/status/", {{"game", "kvt"}}},
        {"/portal/status/?game=other", {{"game", "kvt"}}},
        {"/portal/status/?game=kvt", {{"game", "KVT"}}},
    };
    for (const auto& [path, headers] : cases) {
        auto reply = getJson(path, headers, 400);
        // The default is the opposite of what is expected, so a reply without the key fails as
        // well. The other checks of "success" and "error" choose their defaults in the same way.
        EXPECT_EQ(reply.value("success", true), false) << path;
        EXPECT_TRUE(reply.contains("message")) << path;
    }
}

TEST_F(DemoServerTest, UnknownMethodIsNotFoundAndNamedInTheReply)
{
    auto reply = getJson("/api/andromeda/?method=Nope_Fetch&game_id=andromeda&world_id=1", {}, 404);
    // The dump keeps the key order of the reply, so this pins the fields, their order and that
    // there are no others. No session is sent, which shows that the method is looked up before a
    // login is asked for.
    EXPECT_EQ(reply.dump(), R"({"success":false,"message":"Unknown method Nope_Fetch"})");
}

TEST_F(DemoServerTest, EndpointAddressUsesTheLowerCaseKey)
{
    EXPECT_EQ(server_->endpoint("Fornax"), server_->baseUrl() + "/api/fornax/");
    // World 4 exists in Fornax alone, and no game_id is given, so the call can only succeed if the
    // path has chosen the universe.
    auto reply = getJson("/api/fornax/?method=Test_Echo&world_id=4&planet_id=1&name=x", {}, 200);
    EXPECT_EQ(reply.value("success", false), true);
    auto unknown = getJson("/api/nowhere/?method=Test_Echo&world_id=1", {}, 404);
    EXPECT_EQ(unknown.value("message", ""), "Unknown universe nowhere");
}

TEST_F(DemoServerTest, SessionCheckRefusesMissingAndForgedTokens)
{
    // All three tokens are valid sessions, each for its own universe and world. The two foreign
    // ones are refused for their scope, not for being unknown.
    std::string token = loginToken("Andromeda", 1);
    std::string otherWorld = loginToken("Andromeda", 2);
    std::string otherUniverse = loginToken("Borealis", 1);
    const std::string path = "/api/andromeda/?method=Test_Whoami&game_id=Andromeda&world_id=1";
    // The one accepted form is "Basic: ", with colon and space, followed by exactly the token. The
    // rows with the right token each break that form in one place.
    const std::vector<std::pair<std::string, httplib::Headers>> refused = {
        {"no header", {}},
        {"empty token", {{"Authorization", "Basic: "}}},
        {"forged token", {{"Authorization", "Basic: " + std::string(64, 'a')}}},
        {"token of another world", {{"Authorization", "Basic: " + otherWorld}}},
        {"token of another universe", {{"Authorization", "Basic: " + otherUniverse}}},
        {"scheme without space", {{"Authorization", "Basic:" + token}}},
        {"standard scheme", {{"Authorization", "Basic " + token}}},
        {"bearer scheme", {{"Authorization", "Bearer " + token}}},
        {"token with a suffix", {{"Authorization", "Basic: " + token + "x"}}},
    };
    for (const auto& [what, headers] : refused) {
        auto reply = getJson(path, headers, 401);
        // Every refusal has the same body, so the reply does not tell a missing header from a
        // foreign token.
        EXPECT_EQ(reply.dump(), R"({"success":false,"message":"Not logged in"})") << what;
    }
    // The same path with the right header succeeds, so the refusals above were due to the header
    // alone.
    auto reply = getJson(path, {{"Authorization", "Basic: " + token}}, 200);
    EXPECT_EQ(reply.value("success", false), true);
    EXPECT_GT(reply.value("account", 0), 0);
    EXPECT_EQ(reply.value("world", 0), 1);
}

TEST_F(DemoServerTest, RequiredParametersAnswerAReplyNotACrash)
{
    const std::string base = "/api/andromeda/?method=Test_Echo&world_id=1";
    // A parameter that is present but empty counts as not a number, not as missing. The whole text
    // has to be a number, hence 12x is refused, and the twenty nines exceed even an unsigned
    // 64-bit integer. All of these are answered with status 200 and success false.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Missing parameter planet_id"},
        {"&planet_id=abc&name=x", "Parameter planet_id is not a number"},
        {"&planet_id=12x&name=x", "Parameter planet_id is not a number"},
        {"&planet_id=&name=x", "Parameter planet_id is not a number"},
        {"&planet_id=99999999999999999999&name=x", "Parameter planet_id is not a number"},
        {"&planet_id=7", "Missing parameter name"},
    };
    for (const auto& [query, message] : cases) {
        auto reply = getJson(base + query, {}, 200);
        EXPECT_EQ(reply.value("success", true), false) << query;
        EXPECT_EQ(reply.value("message", ""), message) << query;
    }
    // The escapes %26 and %3D must be decoded after the query is split. Decoded earlier, the name
    // would end at "a" and "b=c" would become a parameter of its own.
    auto reply = getJson(base + "&planet_id=-7&name=a%26b%3Dc", {}, 200);
    EXPECT_EQ(reply.value("planet", 0), -7);
    EXPECT_EQ(reply.value("name", ""), "a&b=c");
}

TEST_F(DemoServerTest, FormBodyParametersReachTheHandler)
{
    // The method is named in the query and the rest comes in the body, so the handler has to see
    // both as one set of parameters. The space and the & in the name must survive the form
    // encoding.
    httplib::Params form = {{"game_id", "draco"}, {"world_id", "2"}, {"planet_id", "42"}, {"name", "x y&z"}};
    auto result = client_->Post("/api/draco/?method=Test_Echo", {}, form);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    auto reply = ordered_json::parse(result->body);
    EXPECT_EQ(reply.value("planet", 0), 42);
    EXPECT_EQ(reply.value("name", ""), "x y&z");
}

TEST_F(DemoServerTest, GameIdChoosesTheUniverseAndTheWorldMustBeOneOfIts)
{
    struct Case {
        const char* endpoint;
        std::string query;
        std::string message;
    };
    // A given game_id overrides the path: world 2 exists in Fornax, yet with game_id=cygnus it is
    // refused, as Cygnus has only world 1. Without a game_id the path decides, and Fornax ends at
    // 4. World 0 is refused too, so a handler that requires a world never sees the 0 that stands
    // for none.
    const std::vector<Case> refused = {
        {"cygnus", "game_id=nowhere&world_id=1", "Unknown game_id nowhere"},
        {"cygnus", "game_id=cygnus&world_id=2", "Unknown world_id 2"},
        {"fornax", "game_id=cygnus&world_id=2", "Unknown world_id 2"},
        {"fornax", "world_id=5", "Unknown world_id 5"},
        {"cygnus", "game_id=cygnus&world_id=0", "Unknown world_id 0"},
        {"cygnus", "game_id=cygnus&world_id=one", "Parameter world_id is not a number"},
        {"cygnus", "game_id=cygnus", "Missing parameter world_id"},
    };
    for (const auto& test : refused) {
        auto reply = getJson(
            std::string("/api/") + test.endpoint + "/?method=Test_Echo&planet_id=1&name=x&" + test.query, {}, 200);
        EXPECT_EQ(reply.value("message", ""), test.message) << test.endpoint << " " << test.query;
    }
    // The game_id is taken in either case, may name another universe than the path, and may be
    // left out.
    for (const char* query : {"game_id=Cygnus&world_id=1", "game_id=fornax&world_id=4", "world_id=1"}) {
        auto accepted = getJson(std::string("/api/cygnus/?method=Test_Echo&planet_id=1&name=x&") + query, {}, 200);
        EXPECT_EQ(accepted.value("success", false), true) << query;
    }
    // The default of -1 tells a missing field from a real 0.
    auto noWorld = getJson("/api/cygnus/?method=Test_NoWorld&game_id=cygnus", {}, 200);
    EXPECT_EQ(noWorld.value("world", -1), 0);
}

TEST_F(DemoServerTest, OneEndpointServesTheSessionsOfEveryUniverseByGameId)
{
    std::string borealis = loginToken("Borealis", 2);
    const httplib::Headers headers = {{"Authorization", "Basic: " + borealis}};
    auto reply = getJson("/api/andromeda/?method=Test_Whoami&game_id=borealis&world_id=2", headers, 200);
    EXPECT_EQ(reply.value("world", 0), 2);
    // These worlds all exist, so the calls get past the world check and fail at the session with
    // 401. In the first two the universe is Andromeda, once by game_id and once by path, and in
    // the last only the world differs.
    for (const char* query : {"game_id=andromeda&world_id=2", "world_id=2", "game_id=borealis&world_id=1"})
        getJson(std::string("/api/andromeda/?method=Test_Whoami&") + query, headers, 401);
}

TEST_F(DemoServerTest, ThrowingHandlerAnswersTheSystemError)
{
    auto reply = getJson("/api/gemini/?method=Test_Throw&world_id=1", {}, 500);
    // The exact match also shows that the exception's own text, "broken handler", does not reach
    // the client.
    EXPECT_EQ(reply.dump(), R"({"isSystemError":true,"message":"Internal server error"})");
}

TEST_F(DemoServerTest, FormErrorKeepsACommaAfterIsSystemError)
{
    auto result = client_->Post("/api/gemini/?method=Test_FormError", {}, httplib::Params{{"world_id", "1"}});
    ASSERT_TRUE(result);
    // Searched in the raw body, because parsing would lose the spacing and order that matter here:
    // the comma must follow "false" directly, so another field has to come after it.
    EXPECT_NE(result->body.find(R"(isSystemError":false,)"), std::string::npos) << result->body;
    EXPECT_EQ(ordered_json::parse(result->body).value("message", ""), "Not valid galaxy.")
        << "a full stop for the client to drop";
}

TEST_F(DemoServerTest, RestartServesTheSameDatabaseAgain)
{
    std::string token = loginToken("Eridani", 1);
    server_->stop();
    EXPECT_FALSE(server_->running());
    EXPECT_EQ(server_->port(), 0);
    ASSERT_TRUE(server_->start());
    // A new client with the address asked for again, since the port may have changed with the
    // restart. The methods registered in SetUp are still there, as the server object is the same.
    httplib::Client client(server_->baseUrl());
    auto result = client.Get("/api/eridani/?method=Test_Whoami&world_id=1", {{"Authorization", "Basic: " + token}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << "a session survives a restart";
}

TEST(DemoServerPorts, TwoServersOnPortZeroGetDifferentPortsAndAThirdCannotTakeOne)
{
    std::string dir = kvtest::makeTempDir("kvs-ports");
    kvs::ServerOptions first = optionsIn(dir);
    // A copy with its own database file, so the two servers share nothing but the port setting.
    // Both starting on it shows that the system picks the port.
    kvs::ServerOptions second = first;
    second.dbPath = dir + "/second.sqlite";
    kvs::DemoServer a(first);
    kvs::DemoServer b(second);
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    EXPECT_NE(a.port(), 0);
    EXPECT_NE(a.port(), b.port());

    // A fixed port that is in use must fail the start, not move the server to another one.
    kvs::ServerOptions taken = second;
    taken.port = a.port();
    kvs::DemoServer c(taken);
    EXPECT_FALSE(c.start());
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(httplib::Client(a.baseUrl()).Get("/probe")) << "the first server still serves";
}

// Reads through its own connection, so it works while a server runs and after it has ended. Gemini
// has a single world, hence one row. An empty string means that no hash has been stored yet.
std::string storedDemoHash(const std::string& dbPath)
{
    auto db = kvs::Database::open(dbPath);
    EXPECT_TRUE(db);
    if (!db) return {};
    auto query = db->prepare("SELECT password_hash FROM accounts WHERE universe_key = 'Gemini' AND name = ?");
    query->bind(1, kvs::ServerOptions::defaultDemoUser);
    EXPECT_EQ(query->step(), kvs::Statement::StepResult::Row);
    return query->columnText(0);
}

bool demoLogin(const kvs::DemoServer& server, const std::string& password)
{
    httplib::Client client(server.baseUrl());
    // The call is answered once its hashes are done: up to hashWait for a turn, then the checks of a
    // changed setting and of the login, 64 MiB each. Slowed by a loaded machine or the sanitizers,
    // that is longer than the client's 5 s default, which would decide by the clock, not the reply.
    client.set_read_timeout(std::chrono::seconds(60));
    httplib::Params params = {
        {"user", kvs::ServerOptions::defaultDemoUser}, {"pass", password}, {"game_id", "gemini"}, {"world_id", "1"}};
    auto result = client.Get("/api/gemini/?method=auth_login", params, {});
    // No response, a reply without "error" and an error that is true all count as a failed login.
    return result && ordered_json::parse(result->body).value("error", true) == false;
}

// Several servers use one database file in turn. The inner scopes end each before the next starts,
// so what a later one finds can only have come from the file.
TEST(DemoServerStart, TheFirstCallHashesThePasswordARestartKeepsItAndAChangedSettingHoldsAtOnce)
{
    kvs::ServerOptions options = optionsIn(kvtest::makeTempDir("kvs-restart"));
    std::string first;
    {
        kvs::DemoServer server(options);
        ASSERT_TRUE(server.start());
        EXPECT_EQ(storedDemoHash(options.dbPath), "") << "a start hashes nothing";
        EXPECT_TRUE(demoLogin(server, options.demoPassword)) << "the first call waits for the hash";
        first = storedDemoHash(options.dbPath);
        EXPECT_NE(first, "");
    }
    {
        kvs::DemoServer server(options);
        ASSERT_TRUE(server.start());
        EXPECT_TRUE(demoLogin(server, options.demoPassword));
        EXPECT_EQ(storedDemoHash(options.dbPath), first) << "the password was not hashed again";
    }
    options.demoPassword = "a changed setting";
    {
        // Started and ended without a call: the new setting alone must not touch the stored hash.
        kvs::DemoServer server(options);
        ASSERT_TRUE(server.start());
    }
    EXPECT_EQ(storedDemoHash(options.dbPath), first) << "a stop before any call checks nothing";
    // Outside a scope of its own, so it is still running when the hash is read at the end.
    kvs::DemoServer server(options);
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(demoLogin(server, "a changed setting")) << "right after the start";
    // The options began with the default password, so this is the old one. It must stop working
    // once the changed setting has been taken over.
    EXPECT_FALSE(demoLogin(server, kvs::ServerOptions::defaultDemoPassword));
    EXPECT_NE(storedDemoHash(options.dbPath), first);
}

TEST(DemoServerStart, RefusesAnUnusableDatabase)
{
    kvs::ServerOptions options;
    // The parent folder is never made, so the database file cannot be created.
    options.dbPath = kvtest::makeTempDir("kvs-nodb") + "/missing-folder/demo.sqlite";
    kvs::DemoServer server(options);
    EXPECT_FALSE(server.start());
    EXPECT_EQ(server.port(), 0);
}

TEST(DemoServerReserve, TheAddressIsKnownBeforeTheStartAndACallMadeMeanwhileIsAnswered)
{
    kvs::DemoServer server(optionsIn(kvtest::makeTempDir("kvs-reserve")));
    // Reserving binds the port and lets connections queue, but nothing is served until the start.
    int port = server.reserve();
    ASSERT_GT(port, 0);
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.reserve(), port) << "a second reserve keeps the port";
    EXPECT_FALSE(kvs::ChatServer::portFree(port)) << "the port is held, nobody else takes it";

    // A call before the start waits in the queue instead of being refused.
    auto early = std::async(std::launch::async, [url = server.baseUrl()] {
        httplib::Client client(url);
        // Has to outlast the wait below and the start, or the call would give up and return -1.
        client.set_read_timeout(10);
        auto result = client.Get("/probe");
        return result ? result->status : -1;
    });
    // A refused connection would return -1 almost at once and make the future ready. The timeout
    // therefore shows that the call was taken in and is waiting.
    EXPECT_EQ(early.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << "nothing answers yet";
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.port(), port) << "served where it was reserved";
    EXPECT_EQ(early.get(), 200);
}

// Three ways to give up a reserved port are tried: a stop, the end of the object, and a start that
// fails.
TEST(DemoServerReserve, AStopOrAFailedStartAfterAReserveLetsThePortGo)
{
    std::string dir = kvtest::makeTempDir("kvs-reserve-stop");
    int port = 0;
    {
        kvs::DemoServer server(optionsIn(dir));
        port = server.reserve();
        ASSERT_GT(port, 0);
        server.stop();
        EXPECT_EQ(server.port(), 0);
        EXPECT_TRUE(kvs::ChatServer::portFree(port)) << "a stop before the start closes the socket";
        // Reserved again and not stopped, so that the end of the scope has a port to release.
        port = server.reserve();
        ASSERT_GT(port, 0) << "a reserve after a stop binds anew";
    }
    EXPECT_TRUE(kvs::ChatServer::portFree(port)) << "so does the end of the server";

    kvs::ServerOptions options;
    options.dbPath = dir + "/missing-folder/demo.sqlite";
    kvs::DemoServer broken(options);
    // Reserving does not touch the database, so it succeeds even with a path that makes the start
    // fail.
    port = broken.reserve();
    ASSERT_GT(port, 0);
    EXPECT_FALSE(broken.start());
    EXPECT_EQ(broken.port(), 0);
    EXPECT_TRUE(kvs::ChatServer::portFree(port));
}

}  // namespace
