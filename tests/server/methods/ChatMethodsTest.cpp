#include <gtest/gtest.h>

#include "server/support/GameServerFixture.h"

namespace {

class ChatMethodsTest : public kvstest::GameServerFixture {
protected:
    // Chat_Verify as the chat server asks it (POST, the secret in its header); the reply and its status.
    httplib::Result ask(const httplib::Params& form, const std::string& secret,
                        const std::string& universe = "andromeda")
    {
        httplib::Headers headers;
        if (!secret.empty()) headers.emplace("X-Karvost-Chat-Secret", secret);
        return client_->Post("/api/" + universe + "/?method=Chat_Verify", headers, form);
    }

    std::string verify(const std::string& universe, const std::string& world, const std::string& user,
                       const std::string& token)
    {
        auto reply = ask({{"game_id", universe}, {"world_id", world}, {"user", user}, {"token", token}},
                         server_->chatSecret(), universe);
        EXPECT_TRUE(reply);
        if (!reply) return "";
        EXPECT_EQ(reply->status, 200) << reply->body;
        return reply->body;
    }
};

TEST_F(ChatMethodsTest, ATokenBelongsOnlyToItsOwnPlayerAndWorld)
{
    createAccount("Andromeda", 1, "Ana Lee", "secret-ana");
    createAccount("Andromeda", 1, "Bob", "secret-bob");
    createAccount("Andromeda", 2, "Ana Lee", "secret-ana2");
    std::string ana = token("andromeda", 1, "Ana Lee", "secret-ana");
    std::string bob = token("andromeda", 1, "Bob", "secret-bob");

    struct Case {
        const char* what;
        const char* universe;
        std::string world;
        std::string user;
        std::string token;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"own token", "andromeda", "1", "Ana Lee", ana, true},
        {"the chat server's lower-case name", "andromeda", "1", "ana lee", ana, true},
        {"another player's token", "andromeda", "1", "Ana Lee", bob, false},
        {"the same name in another world", "andromeda", "2", "Ana Lee", ana, false},
        {"another universe", "borealis", "1", "Ana Lee", ana, false},
        {"a made-up token", "andromeda", "1", "Ana Lee", std::string(64, 'f'), false},
        {"no token", "andromeda", "1", "Ana Lee", "", false},
        // One player, one chat account per world: no other spelling of the world or the universe.
        {"world 01", "andromeda", "01", "Ana Lee", ana, false},
        {"world +1", "andromeda", "+1", "Ana Lee", ana, false},
        {"the universe's key in other letters", "Andromeda", "1", "Ana Lee", ana, false},
    };
    for (const auto& c : cases) {
        std::string reply = verify(c.universe, c.world, c.user, c.token);
        if (c.accepted)
            EXPECT_EQ(reply, R"({"success":true})") << c.what;
        else
            EXPECT_EQ(nlohmann::ordered_json::parse(reply).value("success", true), false) << c.what << ": " << reply;
    }

    // A session that has gone unused too long is over for the chat too.
    clock_->advance(std::chrono::duration_cast<std::chrono::seconds>(options_.limits.sessionIdle).count());
    EXPECT_EQ(verify("andromeda", "1", "Ana Lee", ana), R"({"success":false})");
}

TEST_F(ChatMethodsTest, AMissingNameOrTokenIsAMalformedRequest)
{
    auto reply = ask({{"game_id", "andromeda"}, {"world_id", "1"}, {"user", "Ana"}}, server_->chatSecret());
    ASSERT_TRUE(reply);
    auto body = nlohmann::ordered_json::parse(reply->body);
    EXPECT_EQ(body.value("success", true), false);
    EXPECT_NE(body.value("message", ""), "");
}

// Only the chat server is answered; whoever keeps guessing its secret waits longer and longer.
TEST_F(ChatMethodsTest, OnlyTheChatServerIsAnsweredAndGuessersAreSlowedDown)
{
    createAccount("Andromeda", 1, "Ana", "secret-ana");
    std::string ana = token("andromeda", 1, "Ana", "secret-ana");
    httplib::Params form{{"game_id", "andromeda"}, {"world_id", "1"}, {"user", "Ana"}, {"token", ana}};
    std::string secret = server_->chatSecret();
    ASSERT_EQ(secret.size(), 64u);

    struct Case {
        const char* what;
        std::string secret;
    };
    const Case strangers[] = {
        {"no secret", ""},
        {"a wrong secret of the right length", std::string(64, '0')},
    };
    for (const auto& c : strangers) {
        auto reply = ask(form, c.secret);
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, 403) << c.what;
        EXPECT_EQ(reply->body.find("true"), std::string::npos) << c.what;
    }
    auto byGet = client_->Get("/api/andromeda/?method=Chat_Verify", form, httplib::Headers{});
    ASSERT_TRUE(byGet);
    EXPECT_EQ(byGet->status, 403) << "a GET without the secret neither";

    // The third failure in a row made the address wait: not even the right secret is looked at now.
    auto waiting = ask(form, secret);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->status, 429);
    EXPECT_NE(waiting->get_header_value("Retry-After"), "");
    clock_->advance(1);
    auto answered = ask(form, secret);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    EXPECT_EQ(answered->body, R"({"success":true})");

    // A success forgets the failures; after three new ones the waits grow with each further one.
    std::vector<int> statuses;
    for (int i = 0; i < 3; i++) statuses.push_back(ask(form, "x")->status);
    EXPECT_EQ(statuses, (std::vector<int>{403, 403, 403}));
    clock_->advance(1);
    EXPECT_EQ(ask(form, "x")->status, 403);
    clock_->advance(1);
    EXPECT_EQ(ask(form, secret)->status, 429) << "the fourth failure doubled the wait";
    clock_->advance(1);
    EXPECT_EQ(ask(form, secret)->status, 200);
}

}  // namespace
