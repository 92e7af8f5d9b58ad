/*
 * Checks over HTTP that the chat server can ask the game server whether a token belongs to a given
 * player. Accounts and tokens come from the fixture's helpers; each check then sends universe,
 * world, name and token to Chat_Verify and compares the reply. The method has to be installed
 * while the server is stopped and before it starts again, so setup restarts the fixture's server.
 */
#include <gtest/gtest.h>

#include "server/GameServerFixture.h"
#include "server/chat/ChatVerifyMethod.h"

namespace {

class ChatVerifyMethodTest : public kvstest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        server_->stop();
        kvs::ChatVerifyMethod::install(server_->methods());
        ASSERT_TRUE(server_->start());
        // The base URL is read after the restart, so the client talks to the server that has the
        // method.
        client_ = std::make_unique<httplib::Client>(server_->baseUrl());
    }

    std::string verify(const std::string& universe, int world, const std::string& user, const std::string& token)
    {
        // The session token argument stays empty, as the token under test is an ordinary
        // parameter. A refusal also comes with status 200, so only the body tells the answers
        // apart.
        return postText(universe, "Chat_Verify",
                        {{"game_id", universe}, {"world_id", std::to_string(world)}, {"user", user}, {"token", token}},
                        "", 200);
    }
};

TEST_F(ChatVerifyMethodTest, ATokenBelongsOnlyToItsOwnPlayerAndWorld)
{
    createAccount("Andromeda", 1, "Ana Lee", "secret-ana");
    createAccount("Andromeda", 1, "Bob", "secret-bob");
    // The same name in world 2 makes the wrong-world case meet an existing account, not merely an
    // unknown name.
    createAccount("Andromeda", 2, "Ana Lee", "secret-ana2");
    std::string ana = token("andromeda", 1, "Ana Lee", "secret-ana");
    std::string bob = token("andromeda", 1, "Bob", "secret-bob");

    struct Case {
        const char* what;
        const char* universe;
        int world;
        std::string user;
        std::string token;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"own token", "andromeda", 1, "Ana Lee", ana, true},
        {"the chat server's lower-case name", "andromeda", 1, "ana lee", ana, true},
        {"another player's token", "andromeda", 1, "Ana Lee", bob, false},
        {"the same name in another world", "andromeda", 2, "Ana Lee", ana, false},
        {"another universe", "borealis", 1, "Ana Lee", ana, false},
        {"a made-up token", "andromeda", 1, "Ana Lee", std::string(64, 'f'), false},
        {"no token", "andromeda", 1, "Ana Lee", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verify(c.universe, c.world, c.user, c.token),
                  c.accepted ? R"({"success":true})" : R"({"success":false})")
            << c.what;
}

TEST_F(ChatVerifyMethodTest, AMissingNameOrTokenIsAMalformedRequest)
{
    // Here the token parameter is absent, while the "no token" case above sends it empty and gets
    // a plain refusal. The defaults true and "" make a reply that lacks either member fail.
    auto reply = post("andromeda", "Chat_Verify", {{"game_id", "andromeda"}, {"world_id", "1"}, {"user", "Ana"}}, "");
    EXPECT_EQ(reply.value("success", true), false);
    EXPECT_NE(reply.value("message", ""), "");
}

}  // namespace
