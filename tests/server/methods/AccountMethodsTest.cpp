/*
 * Checks accounts over HTTP against a running game server: registration, login, the choice of a
 * race, daily capsules and the public news. Replies are compared with the exact text or key order,
 * and what was stored is read back from the database with SQL. Time moves only when a test
 * advances clock_, which drives the change of day and the dates of news. A token comes from a
 * login and is passed to the calls that act for a player. The last test calls the registration
 * rules directly, without a server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/core/UniverseTable.h"
#include "server/rules/RegistrationRules.h"
#include "server/support/GameServerFixture.h"

namespace {

using kvstest::byPosition;
using kvstest::keysOf;
using nlohmann::ordered_json;
using AccountMethodsTest = kvstest::GameServerFixture;

TEST_F(AccountMethodsTest, RegistrationStoresAHashedAccountWithAHomeInTheNamedWorld)
{
    // Compared as text, so the order of the keys and the spacing are checked too.
    EXPECT_EQ(registerText("draco", 2, "New Pilot", "six-ch", "pilot@example.org"),
              R"({"error":false,"message":"Registration complete","result":true})");

    // The shared tail of the queries below, each of which puts its own SELECT in front.
    const std::string row = "FROM accounts WHERE name = 'New Pilot'";
    EXPECT_EQ(queryInt("SELECT COUNT(*) " + row), 1);
    EXPECT_EQ(queryInt("SELECT world " + row), 2);
    EXPECT_EQ(queryInt("SELECT race " + row), 0);
    EXPECT_EQ(queryInt("SELECT credits " + row), 50);
    EXPECT_EQ(queryInt("SELECT instr(password_hash, 'six-ch') = 0 AND length(password_hash) > 40 " + row), 1)
        << "only a hash of the password is stored";
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM messages m JOIN accounts a ON a.id = m.account_id "
                       "WHERE a.name = 'New Pilot' AND m.folder = 2"),
              1)
        << "the welcome message";

    // The default given to value() is the opposite of what is expected, here and below, so a reply
    // without the key fails instead of passing by chance.
    EXPECT_EQ(login("draco", 1, "New Pilot", "six-ch").value("error", false), true) << "another world";
    // The name was registered as "New Pilot"; login finds it in lower case.
    auto reply = login("draco", 2, "new pilot", "six-ch");
    ASSERT_EQ(reply.value("error", true), false) << reply.dump();
    EXPECT_EQ(reply["player"].value("race_id", -1), 0);
    auto planets =
        get("draco", "Player_Planets_Fetch", {{"game_id", "draco"}, {"world_id", "2"}}, reply.value("token", ""), 200);
    ASSERT_EQ(planets.size(), 1u) << "a new account starts with one planet";
    EXPECT_EQ(planets.begin().value().value("name", ""), "Homeworld");
}

TEST_F(AccountMethodsTest, AnotherUniverseOfTheListIsPlayedThroughTheSameEndpoint)
{
    // The client's universe list changes the key it sends, not the address it sends it to.
    httplib::Params form = {{"game_id", "draco"}, {"world_id", "2"},       {"server", "draco"},
                            {"user", "Roamer"},   {"pass", "roamer-pass"}, {"email", "roamer@example.org"},
                            {"promo", ""},        {"terms", "1"}};
    // The path says andromeda while game_id and server say draco. The account must land in the
    // universe of the form, stored under the spelling 'Draco'.
    auto registered = client_->Get("/api/andromeda/?method=Auth_Register", form, {{"Authorization", "Basic: "}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->body, R"({"error":false,"message":"Registration complete","result":true})");
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM accounts WHERE name = 'Roamer' AND universe_key = 'Draco' AND world = 2"),
              1);

    // Params is a multimap and has no operator[], so a value is changed through find().
    form.find("server")->second = "andromeda";
    // A fresh name, so that a name already taken cannot be the reason for the refusal.
    form.find("user")->second = "Roamer Two";
    // Now server agrees with the path but not with game_id, which is still draco. Agreement with
    // the path does not help.
    auto mismatched = client_->Get("/api/andromeda/?method=Auth_Register", form, {{"Authorization", "Basic: "}});
    ASSERT_TRUE(mismatched);
    EXPECT_EQ(mismatched->body, R"({"error":true,"message":"Wrong server andromeda","result":false})");

    // Login goes through the gemini path and the planets through andromeda, with one token:
    // game_id decides the universe in both.
    auto reply = get("gemini", "auth_login",
                     {{"user", "Roamer"}, {"pass", "roamer-pass"}, {"game_id", "draco"}, {"world_id", "2"}}, "", 200);
    ASSERT_EQ(reply.value("error", true), false) << reply.dump();
    auto planets = get("andromeda", "Player_Planets_Fetch", {{"game_id", "draco"}, {"world_id", "2"}},
                       reply.value("token", ""), 200);
    EXPECT_EQ(planets.size(), 1u);
}

TEST_F(AccountMethodsTest, RefusedRegistrationsAnswerTheReasonAndStoreNothing)
{
    using R = kvs::RegistrationRules;
    struct Case {
        const char* what;
        std::string user, pass, email, terms;
        std::string message;
    };
    // The two rows named "checked before" break several rules at once and fix which one is told:
    // "x" with password "1" and no e-mail is answered with badName. The five accented letters take
    // ten bytes, so a length counted in bytes would let them pass as a password.
    const std::vector<Case> cases = {
        {"demo player's name in other case", "COMMANDER", "secret-1", "a@b.c", "1", R::nameTaken},
        {"a rival's name", "Vexa Thorn", "secret-1", "a@b.c", "1", R::nameTaken},
        {"empty e-mail", "Fresh One", "secret-1", "", "1", R::badEmail},
        {"no @", "Fresh One", "secret-1", "fresh.example.org", "1", R::badEmail},
        {"nothing before @", "Fresh One", "secret-1", "@example.org", "1", R::badEmail},
        {"nothing after @", "Fresh One", "secret-1", "fresh@", "1", R::badEmail},
        {"two @", "Fresh One", "secret-1", "fresh@one@example.org", "1", R::badEmail},
        {"space in the address", "Fresh One", "secret-1", "fresh one@example.org", "1", R::badEmail},
        {"five characters", "Fresh One", "12345", "a@b.c", "1", R::shortPassword},
        {"five characters in ten bytes", "Fresh One", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "a@b.c", "1",
         R::shortPassword},
        {"empty password", "Fresh One", "", "a@b.c", "1", R::shortPassword},
        {"two letters", "Fr", "secret-1", "a@b.c", "1", R::badName},
        {"twenty-one letters", std::string(21, 'f'), "secret-1", "a@b.c", "1", R::badName},
        {"a markup character", "Fresh<One>", "secret-1", "a@b.c", "1", R::badName},
        {"a leading space", " Fresh", "secret-1", "a@b.c", "1", R::badName},
        {"name checked before password", "x", "1", "", "1", R::badName},
        {"the word that raises the order message", "Mr Success", "secret-1", "a@b.c", "1", R::reserved},
        {"the shipyard marker", "SHIPYARD_IS_REQUIRED", "secret-1", "a@b.c", "1", R::reserved},
        {"the error marker", "An error occured", "secret-1", "a@b.c", "1", R::reserved},
        {"a form error's text", "not valid Planet", "secret-1", "a@b.c", "1", R::reserved},
        {"reserved checked before password", "successor", "1", "", "1", R::reserved},
        {"terms not accepted", "Fresh One", "secret-1", "a@b.c", "0", R::noTerms},
    };
    // Taken before the first attempt and compared after the last refusal, ahead of the
    // registrations that succeed.
    std::int64_t accounts = queryInt("SELECT COUNT(*) FROM accounts");
    for (const auto& test : cases) {
        auto reply = ordered_json::parse(registerText("andromeda", 1, test.user, test.pass, test.email, test.terms));
        EXPECT_EQ(keysOf(reply), (std::vector<std::string>{"error", "message", "result"})) << test.what;
        EXPECT_EQ(reply.value("error", false), true) << test.what;
        EXPECT_EQ(reply.value("message", ""), test.message) << test.what;
        EXPECT_EQ(reply.value("result", true), false) << test.what;
    }
    // A field left out is told by its name, unlike an empty one, which gets the reason of its
    // rule.
    auto missing =
        get("andromeda", "Auth_Register",
            {{"game_id", "andromeda"}, {"world_id", "1"}, {"user", "Fresh One"}, {"pass", "secret-1"}}, "", 200);
    EXPECT_EQ(missing.dump(), R"({"error":true,"message":"Missing parameter email","result":false})");
    // User, pass and email are missing as well, yet the world is what the reply names, so it is
    // checked before them.
    auto wrongWorld = get("andromeda", "Auth_Register", {{"game_id", "andromeda"}, {"world_id", "9"}}, "", 200);
    EXPECT_EQ(wrongWorld.dump(), R"({"error":true,"message":"Unknown world_id 9","result":false})");
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM accounts"), accounts);

    // The name used in many refused rows is still free, which shows that none of them reserved it.
    EXPECT_EQ(
        ordered_json::parse(registerText("andromeda", 1, "Fresh One", "secret-1", "a@b.c")).value("result", false),
        true);
    EXPECT_EQ(ordered_json::parse(registerText("andromeda", 1, "fresh one", "secret-2", "b@c.d")).value("message", ""),
              R::nameTaken);
    EXPECT_EQ(
        ordered_json::parse(registerText("andromeda", 2, "fresh one", "secret-2", "b@c.d")).value("result", false),
        true)
        << "a name is taken only in its own world";
}

TEST_F(AccountMethodsTest, RaceIsChosenOnceAndTheReplyEndsInTrue)
{
    ASSERT_NE(registerText("borealis", 1, "Racer", "racer-pass", "racer@example.org").find(":true}"),
              std::string::npos);
    std::string racer = token("borealis", 1, "Racer", "racer-pass");
    // Returns the raw text, because the ending of the reply matters. An empty extra sends the
    // request without race_id.
    auto setRace = [&](const httplib::Params& extra) {
        httplib::Params params = {{"game_id", "borealis"}, {"world_id", "1"}};
        params.insert(extra.begin(), extra.end());
        return getText("borealis", "Player_Race_Set", params, racer);
    };
    // One refusal each for a value too high, a value too low, text and a missing field. None of
    // them uses up the single choice, since race 2 is still accepted afterwards.
    EXPECT_EQ(setRace({{"race_id", "4"}}), R"({"success":false,"message":"Not a valid race."})");
    EXPECT_EQ(setRace({{"race_id", "0"}}), R"({"success":false,"message":"Not a valid race."})");
    EXPECT_EQ(setRace({{"race_id", "two"}}), R"({"success":false,"message":"Parameter race_id is not a number"})");
    EXPECT_EQ(setRace({}), R"({"success":false,"message":"Missing parameter race_id"})");

    std::string chosen = setRace({{"race_id", "2"}});
    EXPECT_EQ(chosen, R"({"success":true})");
    EXPECT_EQ(chosen.substr(chosen.size() - 6), ":true}") << "the client looks for this ending";
    EXPECT_EQ(login("borealis", 1, "Racer", "racer-pass")["player"].value("race_id", -1), 2);
    EXPECT_EQ(setRace({{"race_id", "3"}}), R"({"success":false,"message":"Your race is already chosen."})");
    // The refused second choice left the first one in place.
    EXPECT_EQ(login("borealis", 1, "Racer", "racer-pass")["player"].value("race_id", -1), 2);
}

TEST_F(AccountMethodsTest, CapsulesComeOnceADayUpToTenOfAKind)
{
    std::string ace = demoToken();
    // Gives the counts in the order of the reply and checks that each is a JSON integer, not a
    // number in quotes.
    auto capsules = [&] {
        auto reply = andromeda("Premium_Capsules_Fetch", ace);
        std::vector<std::int64_t> counts;
        for (const auto& count : reply) {
            EXPECT_TRUE(count.is_number_integer()) << reply.dump();
            counts.push_back(count.get<std::int64_t>());
        }
        return counts;
    };
    const std::vector<std::int64_t> one = {1, 1, 1};
    EXPECT_EQ(capsules(), one) << "the first request of the day grants one of each kind";
    clock_->advance(3600);
    EXPECT_EQ(capsules(), one) << "the same day";
    // One capsule is already there, so twelve more days would make 13 of each kind without the
    // limit of 10. The loop asks for planets and not for capsules, which shows that the grant does
    // not depend on the capsule call.
    for (int day = 0; day < 12; ++day) {
        clock_->advance(24 * 3600);
        ace = demoToken();  // a day outlives a session: the client logs in again
        andromeda("Player_Planets_Fetch", ace);
    }
    EXPECT_EQ(capsules(), (std::vector<std::int64_t>{10, 10, 10})) << "any request of a day grants; at most 10";

    // This account is created after the twelve days and still gets one of each: days before its
    // first request are not made up for.
    createAccount("andromeda", 1, "Other", "other-pass");
    std::string other = token("andromeda", 1, "Other", "other-pass");
    EXPECT_EQ(andromeda("Premium_Capsules_Fetch", other).dump(), "[1,1,1]") << "each account its own";
}

TEST_F(AccountMethodsTest, NewsArePublicNewestFirstWithHtmlContent)
{
    // Uses EXPECT and an early return because a lambda that returns a value cannot contain ASSERT.
    // Without a reply it gives a null JSON value, which then fails the caller's checks.
    auto news = [&](const httplib::Params& params, int status = 200) {
        // The empty headers carry no Authorization, so the news must be readable without a login.
        auto result = client_->Get("/api/gemini/?method=News_Fetch", params, httplib::Headers{});
        EXPECT_TRUE(result);
        if (!result) return ordered_json();
        EXPECT_EQ(result->status, status) << result->body;
        return ordered_json::parse(result->body);
    };
    auto latest = news({{"game_id", "mobile"}, {"limit", "1"}});
    ASSERT_TRUE(latest.is_array());
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(keysOf(latest[0]), (std::vector<std::string>{"id", "title", "content", "date"}));
    std::string content = latest[0].value("content", "");
    EXPECT_EQ(content.rfind("<p>", 0), 0u) << content;
    EXPECT_NE(content.find("<br />"), std::string::npos);
    // The item is dated by the test clock, which has not moved since the server started.
    EXPECT_EQ(kvstest::secondsOf(latest[0].value("date", "")), clock_->now());

    // A world added to the table at a later start is announced in its own universe.
    server_->stop();
    // Moves the clock between the two starts, so that the next item gets a later date and "newest
    // first" has something to sort by.
    clock_->advance(3600);
    std::string error;
    // Gemini gains world 2, and Cygnus is a universe of its own with one world.
    auto wider = kvs::UniverseTable::fromJson(
        R"([{"key":"Gemini","name":"Gemini","worlds":[1,2]},{"key":"Cygnus","name":"Cygnus","worlds":[1]}])", error);
    ASSERT_TRUE(wider) << error;
    // Only the universes change. The database stays the same, so the first start's item is still
    // there to be listed.
    options_.universes = *wider;
    server_ = std::make_unique<kvs::DemoServer>(options_);
    ASSERT_TRUE(server_->start());
    // The client is bound to the address of the server it was made for, so a new server needs a
    // new client.
    client_ = std::make_unique<httplib::Client>(server_->baseUrl());

    auto both = news({{"game_id", "mobile"}, {"limit", "20"}});
    ASSERT_EQ(both.size(), 2u) << both.dump();
    EXPECT_EQ(both[0].value("title", ""), "A new world opens") << "newest first";
    EXPECT_NE(both[0].value("content", "").find("World 2 of Gemini"), std::string::npos);
    // Asking by the universe's own key gives the same two items as the key "mobile" does on this
    // path.
    EXPECT_EQ(news({{"game_id", "gemini"}, {"limit", "5"}}).size(), 2u);
    auto cygnus = client_->Get("/api/cygnus/?method=News_Fetch&game_id=cygnus&limit=5");
    ASSERT_TRUE(cygnus);
    EXPECT_EQ(ordered_json::parse(cygnus->body).size(), 1u) << "another universe's item is not shown";

    // The limit runs from 1 to 20: 0 and 21 lie just outside, and 20 was accepted above. These
    // refusals still come with HTTP status 200.
    for (const char* limit : {"0", "21", "x"}) {
        EXPECT_EQ(news({{"game_id", "mobile"}, {"limit", limit}}).value("success", true), false) << limit;
    }
    EXPECT_EQ(news({{"game_id", "mobile"}}).dump(), R"({"success":false,"message":"Missing parameter limit"})");
}

TEST(RegistrationRulesTest, NamesPasswordsAndAddressesAtTheirLimits)
{
    using R = kvs::RegistrationRules;
    EXPECT_TRUE(R::validName("abc"));
    // Hyphen, underscore, digits and spaces are allowed inside a name; the space at the end of
    // "trailing " is not.
    EXPECT_TRUE(R::validName("A-b_c 9 " + std::string(11, 'z')));
    EXPECT_FALSE(R::validName("ab"));
    EXPECT_FALSE(R::validName("trailing "));
    EXPECT_FALSE(R::validName("caf\xc3\xa9"));
    EXPECT_TRUE(R::validPassword("123456"));
    // Six characters in twelve bytes are enough, because the length is counted in characters.
    EXPECT_TRUE(R::validPassword("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));
    EXPECT_FALSE(R::validPassword("12345"));
    EXPECT_TRUE(R::validEmail("a@b"));
    EXPECT_FALSE(R::validEmail("a@b\n"));
    // No value means no reason to refuse. The fields are name, password, e-mail and accepted
    // terms.
    EXPECT_EQ(R::refusal({"abc", "123456", "a@b", "1"}), std::nullopt);
    EXPECT_FALSE(R::reservedName("Battler")) << "only the markers themselves";
    // One letter short of the reserved word, so it does not match.
    EXPECT_FALSE(R::reservedName("Sucess"));
}

}  // namespace
