// The account, player and news calls as the server receives them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/NetworkManager.h"
#include "platform/CurlHttpClient.h"
#include "shell/GameManager.h"
#include "support/ReplyScript.h"
#include "support/ScriptedClientTest.h"

namespace {

using kvtest::callsTo;
using ::testing::ElementsAreArray;
using ::testing::Pair;

// Looks at each call from the server's side: the HTTP method, the order of the parameters and the
// Authorization header.
class AccountCallsTest : public kvtest::ScriptedClientTest {
protected:
    void started() override
    {
        // As if a universe and world had been chosen: the calls take these, not their arguments.
        network->gameId = "cygnus";
        // This is the world. Like the key above, it differs from the "x" and "y" passed by the
        // cases, so a call that used its arguments would be caught.
        network->server = "3";
    }

    // Runs `call` and returns the one request it sent.
    kvtest::RecordedRequest sent(const std::function<void(CallbackEventHandler)>& call)
    {
        bool answered = false;
        call([&](const kv::JsonValue&) { answered = true; });
        // Waits for the answer and also for the client to fall idle, so that a second request set
        // off by the reply would be counted too.
        EXPECT_TRUE(client->runUntil([&] { return answered && idle(); }));
        auto requests = server.requests();
        // Emptied for the next call; without this the second case would already find two requests.
        server.clearRequests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? kvtest::RecordedRequest{} : requests.front();
    }
};

// Sends the calls one after another through the same client and compares each complete parameter
// list, not just chosen values.
TEST_F(AccountCallsTest, EachCallSendsItsParametersInOrderInItsForm)
{
    if (!ready()) GTEST_SKIP();
    // register_() takes these three from the shell, which is why its case below passes none of
    // them. The "&" and "=" would split the password if they were sent unescaped.
    shell->regUser = "New Rider";
    shell->regPass = "pw&x=1";
    shell->regEmail = " rider@example.org";
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The fields are a list of pairs and not a map, so the comparison covers their order as well.
    struct Case {
        const char* name;
        std::function<void(CallbackEventHandler)> call;
        const char* httpMethod;
        Fields fields;  // query after "method", or the form
        bool authorised;
    };
    // The news call is the exception: it sends its own first argument as "game_id", carries no
    // world and needs no token.
    const Case cases[] = {
        {"register",
         [&](CallbackEventHandler cb) { network->register_("tk", "cygnus", "ignored", cb); },
         "GET",
         {{"game_id", "cygnus"},
          {"world_id", "3"},
          {"server", "cygnus"},
          {"user", "New Rider"},
          {"pass", "pw&x=1"},
          {"email", " rider@example.org"},
          {"promo", ""},
          {"terms", "1"}},
         true},
        {"setRace",
         [&](CallbackEventHandler cb) { network->setRace("tk", "x", "y", "2", cb); },
         "GET",
         {{"game_id", "cygnus"}, {"world_id", "3"}, {"race_id", "2"}},
         true},
        {"getPlayerPlanets",
         [&](CallbackEventHandler cb) { network->getPlayerPlanets("tk", "x", "y", cb); },
         "GET",
         {{"game_id", "cygnus"}, {"world_id", "3"}},
         true},
        {"GetCapsules",
         [&](CallbackEventHandler cb) { network->GetCapsules("tk", "x", "y", cb); },
         "GET",
         {{"game_id", "cygnus"}, {"world_id", "3"}},
         true},
        {"getPlayerResource",
         [&](CallbackEventHandler cb) { network->getPlayerResource("tk", "x", "y", cb); },
         "POST",
         {{"game_id", "cygnus"}, {"world_id", "3"}, {"action", "playerInfo"}},
         true},
        {"getLatestNews",
         [&](CallbackEventHandler cb) { network->getLatestNews("mobile", "1", cb); },
         "GET",
         {{"game_id", "mobile"}, {"limit", "1"}},
         false},
    };
    // Matched to the cases by position, so a new case needs its server method at the same index
    // here.
    const char* serverMethods[] = {"Auth_Register",          "Player_Race_Set", "Player_Planets_Fetch",
                                   "Premium_Capsules_Fetch", "Dev_Player",      "News_Fetch"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        kvtest::RecordedRequest request = sent(c.call);
        EXPECT_EQ(request.method, c.httpMethod) << c.name;
        EXPECT_EQ(request.queryValue("method"), serverMethods[i]) << c.name;
        // A POST carries its parameters in the form, yet its "method" stays in the query, where
        // the line above has found it.
        Fields fields = c.httpMethod == std::string("POST") ? request.form : request.query;
        // One side is made a std::string because two character pointers would compare addresses,
        // not text. Only the first field is dropped, so a "method" sent later in the query would
        // fail the comparison.
        if (c.httpMethod == std::string("GET") && !fields.empty()) fields.erase(fields.begin());  // "method"
        // Demands the same fields in the same order and number, so an additional parameter fails
        // as well.
        EXPECT_THAT(fields, ElementsAreArray(c.fields)) << c.name;
        if (c.authorised)
            EXPECT_EQ(request.header("Authorization"), "Basic: tk") << c.name;
        else
            EXPECT_FALSE(request.header("Authorization")) << c.name;
    }
}

// Reads the raw address instead of the decoded fields: an empty promo code is still written as
// "promo=", and the news address ends right after the limit, without a world.
TEST_F(AccountCallsTest, AnEmptyPromoAndAMissingWorldAreVisibleInTheAddress)
{
    if (!ready()) GTEST_SKIP();
    kvtest::RecordedRequest registration =
        sent([&](CallbackEventHandler cb) { network->register_("", network->gameId, network->server, cb); });
    EXPECT_THAT(registration.target, ::testing::HasSubstr("&promo=&terms=1"));
    kvtest::RecordedRequest news = sent([&](CallbackEventHandler cb) { network->getLatestNews("mobile", "1", cb); });
    EXPECT_THAT(news.target, ::testing::EndsWith("?method=News_Fetch&game_id=mobile&limit=1"));
}

}  // namespace
