/*
 * Drives the login and the player's reading methods over HTTP and checks the status, the key order
 * and the exact text of their replies. A test creates accounts, logs in for a token and sends that
 * token with its later requests, so a failure at the login shows up in nearly everything after it.
 * Replies are kept as ordered JSON, because the client reads a login's fields by position. Some
 * tests also open the database file, to plant a row or to read an expected value, and time is
 * moved by advancing the fixture's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/support/GameServerFixture.h"

namespace {

using kvstest::byPosition;
using nlohmann::ordered_json;
using GameMethodsTest = kvstest::GameServerFixture;

TEST_F(GameMethodsTest, SuccessfulLoginAnswersFlagTokenAndPlayerByPosition)
{
    // The password holds an ampersand, an equals sign and a space, which have a meaning of their
    // own in a query string. The login succeeds only if they reach the server encoded and are
    // decoded back unchanged.
    createAccount("draco", 2, "Marek", "p&ss=word 1", 0);
    auto reply = login("draco", 2, "marek", "p&ss=word 1");
    auto values = byPosition(reply);
    ASSERT_EQ(values.size(), 3u) << reply.dump();
    EXPECT_TRUE(values[0].is_boolean() && values[0] == false) << "position 0 is the JSON false of success";
    ASSERT_TRUE(values[1].is_string());
    std::string token = values[1];
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    ASSERT_TRUE(values[2].is_object());
    auto player = byPosition(values[2]);
    std::vector<std::string> keys;
    // items() walks the object in the order of the reply, so the comparison below also fails when
    // the right keys come in another order. A client that reads by position would then take one
    // field for another.
    for (const auto& [key, value] : values[2].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"user", "credits", "stars", "race_id"}));
    EXPECT_EQ(player[0], "Marek") << "the name as registered, whatever case was typed";
    EXPECT_EQ(player[1], 50);
    EXPECT_EQ(player[2], 3);
    EXPECT_EQ(player[3], 2);

    auto planets = get("draco", "Player_Planets_Fetch", {{"game_id", "draco"}, {"world_id", "2"}}, token, 200);
    EXPECT_EQ(planets.size(), 1u) << "the token opens the player's session";
    EXPECT_NE(login("draco", 2, "Marek", "p&ss=word 1").value("token", ""), token) << "each login a new token";
}

// Position 0 is the error flag, so a refusal starts with true where a success starts with false.
// The first five cases share one message: a caller cannot tell an unknown name from a wrong
// password or from an account of another world.
TEST_F(GameMethodsTest, FailedLoginAnswersTrueThenTheMessage)
{
    createAccount("draco", 1, "Marek", "secret-one");
    const std::string wrong = "Invalid username and/or password";
    struct Case {
        const char* what;
        httplib::Params params;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"wrong password", {{"user", "Marek"}, {"pass", "secret-two"}}, wrong},
        {"empty password", {{"user", "Marek"}, {"pass", ""}}, wrong},
        {"unknown name", {{"user", "Nobody"}, {"pass", "secret-one"}}, wrong},
        {"account of another world", {{"user", "Marek"}, {"pass", "secret-one"}, {"world_id", "2"}}, wrong},
        {"rival commander", {{"user", "Vexa Thorn"}, {"pass", "!"}}, wrong},
        {"no password", {{"user", "Marek"}}, "Missing parameter pass"},
        {"no world",
         {{"user", "Marek"}, {"pass", "secret-one"}, {"world_id", ""}},
         "Parameter world_id is not a number"},
        {"unknown world", {{"user", "Marek"}, {"pass", "secret-one"}, {"world_id", "7"}}, "Unknown world_id 7"},
    };
    for (const auto& test : cases) {
        httplib::Params params = test.params;
        params.emplace("game_id", "draco");
        // Params is a multimap, so an unconditional emplace would send a second world_id beside
        // the case's own. The "no world" case has the key with an empty value: count is 1, no
        // default is added, and the empty text reaches the server.
        if (!params.count("world_id")) params.emplace("world_id", "1");
        auto values = byPosition(get("draco", "auth_login", params, "", 200));
        ASSERT_EQ(values.size(), 2u) << test.what;
        EXPECT_TRUE(values[0].is_boolean() && values[0] == true) << test.what;
        EXPECT_EQ(values[1], test.message) << test.what;
    }
    // Here the unknown universe stands in the address, and the answer is a 404 instead of the 200
    // of the refusals above. The flag at position 0 is true in both.
    auto lost = get("nowhere", "auth_login", {{"user", "Marek"}, {"pass", "secret-one"}, {"world_id", "1"}}, "", 404);
    EXPECT_EQ(lost.dump(), R"({"error":true,"message":"Unknown universe nowhere"})")
        << "a wrong address must not read as a successful login";
}

TEST_F(GameMethodsTest, AuthorisedMethodsRefuseMissingAndForgedTokens)
{
    std::string good = demoToken();
    // This token is genuine, but it was issued for world 2 while the form below asks for world 1.
    // Its refusal shows that a session counts for its own world.
    std::string otherWorld = token("andromeda", 2, options_.demoUser, options_.demoPassword);
    std::string forged = good;
    // Swaps the first digit for another hex digit, so the forged token keeps its length and
    // alphabet and only its value is wrong. An 'a' becomes 'b' and anything else becomes 'a', so
    // it can never equal the good one.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    const std::vector<std::pair<const char*, httplib::Headers>> refused = {
        {"no header", {}},
        {"forged token", authorised(forged)},
        {"token of another world", authorised(otherWorld)},
        {"scheme without the space", {{"Authorization", "Basic:" + good}}},
    };
    // One form serves all four methods, though it lacks the process_type that Process_Queue needs.
    // That method must still answer 401, so the token has to be checked before the parameters.
    httplib::Params form = {{"game_id", "andromeda"}, {"world_id", "1"}, {"action", "playerInfo"}};
    for (const char* method : {"Dev_Ranking", "Dev_Player", "Player_Planets_Fetch", "Process_Queue"}) {
        for (const auto& [what, headers] : refused) {
            auto result = client_->Post(std::string("/api/andromeda/?method=") + method, headers, form);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 401) << method << ", " << what;
        }
    }
    // The counterpart to the refusals: the same form with the good token is accepted, so the 401s
    // above come from the headers and not from the form.
    auto accepted = client_->Post("/api/andromeda/?method=Dev_Player", authorised(good), form);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
}

TEST_F(GameMethodsTest, APlayerCannotReadAnotherPlayersData)
{
    Account bee = createAccount("andromeda", 1, "Bee", "bee-password", 7000);
    std::string beeToken = token("andromeda", 1, "Bee", "bee-password");
    std::string ace = demoToken();
    {
        // The inner block destroys the statement and then the database handle before the requests
        // below are sent.
        auto db = kvs::Database::open(options_.dbPath);
        auto process = db->prepare(
            "INSERT INTO processes (account_id, planet_id, universe_key, world, kind, item_id, level, "
            "start_at, "
            "end_at) "
            "VALUES (?, ?, 'andromeda', 1, 'buildings', 1, 2, ?, ?)");
        // The clock is not moved between this insert and the queue request, so the reply's
        // time_left must be the full 600 seconds between start_at and end_at.
        process->bind(1, bee.id).bind(2, bee.planetId).bind(3, clock_->now()).bind(4, clock_->now() + 600);
        ASSERT_TRUE(process->run());
    }
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};

    httplib::Params beesPlanet = world;
    beesPlanet.emplace("process_type", "buildings");
    beesPlanet.emplace("planet_id", std::to_string(bee.planetId));
    EXPECT_EQ(get("andromeda", "Process_Queue", beesPlanet, ace, 200).dump(),
              R"({"success":false,"message":"Not your planet."})");
    auto own = get("andromeda", "Process_Queue", beesPlanet, beeToken, 200);
    ASSERT_EQ(own.at("processes").size(), 1u);
    EXPECT_EQ(own["processes"][0].value("building_id", 0), 1);
    EXPECT_EQ(own["processes"][0].value("time_left", 0), 600);

    // Without a planet_id the method answers for the whole account. This is where a query that
    // forgot to filter by account would let Bee's building through.
    httplib::Params wholeQueue = world;
    wholeQueue.emplace("process_type", "buildings");
    // The demo player's own building under way is there; Bee's is not.
    auto aceQueue = get("andromeda", "Process_Queue", wholeQueue, ace, 200);
    for (const auto& entry : aceQueue.at("processes")) EXPECT_NE(entry.value("planet_id", 0), bee.planetId);

    auto acePlanets = get("andromeda", "Player_Planets_Fetch", world, ace, 200);
    ASSERT_EQ(acePlanets.size(), 3u) << "the demo player's three planets";
    // The planets come as an object keyed by the planet id as text, hence the lookup with a
    // string.
    EXPECT_FALSE(acePlanets.contains(std::to_string(bee.planetId)));

    httplib::Params beesAccount = world;
    beesAccount.emplace("action", "playerInfo");
    beesAccount.emplace("player_id", std::to_string(bee.id));
    std::string refused = postText("andromeda", "Dev_Player", beesAccount, ace, 200);
    EXPECT_EQ(refused, R"({"isSystemError":false,"message":"You can only read your own account."})");
    // Naming one's own player_id is allowed, and the answer is the 7000 given to createAccount.
    // The demo player's request further down leaves player_id out and gets the account the token
    // belongs to.
    EXPECT_EQ(post("andromeda", "Dev_Player", beesAccount, beeToken).dump(), R"({"resource_points":7000})");
    httplib::Params ownAccount = world;
    ownAccount.emplace("action", "playerInfo");
    // The expected points are read from the database, so this test need not change when the demo
    // player's estate does. The check for more than zero keeps the final comparison from passing
    // on an empty estate.
    std::int64_t acePoints =
        queryInt("SELECT resource_points FROM accounts WHERE universe_key = 'andromeda' AND world = 1 AND name = '" +
                 options_.demoUser + "'");
    EXPECT_GT(acePoints, 0) << "the demo player's planets count as built";
    EXPECT_EQ(post("andromeda", "Dev_Player", ownAccount, ace).value("resource_points", -1), acePoints);
}

// The methods report bad input in two shapes, both with status 200. Process_Queue answers success
// false and a message as the parser words it, while the form methods answer isSystemError false
// and end the same wording with a full stop. Whole texts are compared, so key order and
// punctuation count too.
TEST_F(GameMethodsTest, MalformedParametersGetTheMethodsErrorShape)
{
    std::string ace = demoToken();
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};
    struct Case {
        const char* method;
        httplib::Params extra;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"Process_Queue", {}, R"({"success":false,"message":"Missing parameter process_type"})"},
        {"Process_Queue", {{"process_type", "mines"}}, R"({"success":false,"message":"Unknown process type."})"},
        {"Process_Queue",
         {{"process_type", "ships"}, {"planet_id", "1x"}},
         R"({"success":false,"message":"Parameter planet_id is not a number"})"},
        {"Process_Queue",
         {{"process_type", "ships"}, {"planet_id", "999999"}},
         R"({"success":false,"message":"Not your planet."})"},
    };
    for (const auto& test : cases) {
        httplib::Params params = world;
        params.insert(test.extra.begin(), test.extra.end());
        EXPECT_EQ(get("andromeda", test.method, params, ace, 200).dump(), test.reply) << test.method;
    }
    const std::vector<std::pair<httplib::Params, std::string>> formCases = {
        {{}, R"({"isSystemError":false,"message":"Missing parameter action."})"},
        {{{"action", "nothing"}}, R"({"isSystemError":false,"message":"Unknown action."})"},
        {{{"action", "playerInfo"}, {"player_id", "me"}},
         R"({"isSystemError":false,"message":"Parameter player_id is not a number."})"},
    };
    for (const auto& [extra, reply] : formCases) {
        httplib::Params params = world;
        params.insert(extra.begin(), extra.end());
        EXPECT_EQ(postText("andromeda", "Dev_Player", params, ace, 200), reply);
    }
    // The address says andromeda in both calls, but the form's game_id decides. An unknown one is
    // reported as such before the token is judged; a known one that is not the token's universe
    // gives 401.
    auto unknownGame = postText("andromeda", "Dev_Ranking", {{"game_id", "nowhere"}, {"world_id", "1"}}, ace, 200);
    EXPECT_EQ(unknownGame, R"({"isSystemError":false,"message":"Unknown game_id nowhere."})");
    postText("andromeda", "Dev_Ranking", {{"game_id", "gemini"}, {"world_id", "1"}}, ace, 401);
}

TEST_F(GameMethodsTest, RankingListsTheWorldsCommandersInRankOrder)
{
    // 40,999 resource points are 40 ranking points: level with nobody; 47,000 ties Lyra Voss (47).
    createAccount("fornax", 3, "Tie With Lyra", "password-1", 47000);
    createAccount("fornax", 3, "Forty", "password-2", 40999);
    // With 900 ranking points this account would lead the list if another world's commanders were
    // let in.
    createAccount("fornax", 2, "Elsewhere", "password-3", 900000);
    std::string text = postText("fornax", "Dev_Ranking", {{"game_id", "fornax"}, {"world_id", "3"}},
                                token("fornax", 3, "Forty", "password-2"), 200);
    EXPECT_EQ(text.find("success"), std::string::npos) << "a ranking must not read as a sent order";
    auto commanders = ordered_json::parse(text).at("commander");

    std::vector<std::string> names;
    for (std::size_t index = 0; index < commanders.size(); ++index) {
        const auto& entry = commanders[index];
        std::vector<std::string> keys;
        for (const auto& [key, value] : entry.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"rank", "name", "race_id", "points", "alliance"}));
        // Ranks run on without gaps or sharing, even through a tie: Lyra Voss and Tie With Lyra
        // both have 47 points but stand at ranks 6 and 7.
        EXPECT_EQ(entry.value("rank", 0u), index + 1);
        names.push_back(entry.value("name", ""));
    }
    // The demo player's estate is worth 194 ranking points: between Vexa Thorn (219) and Orin Kade (154).
    const std::vector<std::string> expected = {"Vexa Thorn",    options_.demoUser, "Orin Kade",
                                               "Sable Marr",    "Teodor Quill",    "Lyra Voss",
                                               "Tie With Lyra", "Forty",           "Juno Hale"};
    EXPECT_EQ(names, expected) << "by points, ties by the older account, only this world";
    EXPECT_EQ(commanders[0].value("points", 0), 219);
    EXPECT_EQ(commanders[0].value("alliance", ""), "Iron Nebula");
    // The default "?" tells a missing key from an empty one: a commander without an alliance must
    // still carry the field, as an empty text.
    EXPECT_EQ(commanders[4].value("alliance", "?"), "");
    EXPECT_EQ(commanders[7].value("points", 0), 40);
    EXPECT_EQ(commanders[7].value("race_id", 0), 2);
}

TEST_F(GameMethodsTest, PlanetStocksGrowWithTheClockUpToTheirCaps)
{
    createAccount("andromeda", 1, "Grower", "grower-password");
    std::string ace = token("andromeda", 1, "Grower", "grower-password");
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};
    auto first = get("andromeda", "Player_Planets_Fetch", world, ace, 200);
    ASSERT_EQ(first.size(), 1u);
    const auto& home = first.begin().value();
    EXPECT_EQ(home.value("metal", 0), 1000);
    EXPECT_EQ(home.value("crystal", 0), 1000);
    EXPECT_EQ(home.value("gas", 0), 500);
    EXPECT_EQ(home.value("max_metal", 0), 10000);

    clock_->advance(3600);
    // The value is copied out with auto, because the reply is a temporary that ends with this
    // statement. A reference, as used for the first reply, would dangle here.
    auto hourLater = get("andromeda", "Player_Planets_Fetch", world, ace, 200).begin().value();
    // Base 20 + Metal Mine #1 at level 1 (30 × 1.1); base 10 + Mineral Extractor #1 (20 × 1.1); no gas.
    EXPECT_EQ(hourLater.value("metal", 0), 1053);
    EXPECT_EQ(hourLater.value("crystal", 0), 1032);
    EXPECT_EQ(hourLater.value("gas", 0), 500);

    // A thousand hours at 53 metal and 32 crystal an hour would bring 53,000 and 32,000, far more
    // than the 9,000 or so that still fit under each cap.
    clock_->advance(1000 * 3600);
    ace = token("andromeda", 1, "Grower", "grower-password");  // the session has ended meanwhile
    auto muchLater = get("andromeda", "Player_Planets_Fetch", world, ace, 200).begin().value();
    EXPECT_EQ(muchLater.value("metal", 0), 10000);
    EXPECT_EQ(muchLater.value("crystal", 0), 10000);
    // 10,000 metal, 10,000 crystal and 500 gas make 20,500. Out of 30,000 that is 68.33 percent,
    // given to one decimal, which fits a gas cap equal to the other two.
    EXPECT_DOUBLE_EQ(muchLater.value("storage_used_percent", 0.0), 68.3);
}

}  // namespace
