/*
 * Checks the call with which a chat server asks whether a token belongs to a named player. Tokens
 * come from ordinary logins and are then presented with matching and foreign names, worlds and
 * universes. The test clock ends a session without waiting.
 */
#include <gtest/gtest.h>

#include "server/support/GameServerFixture.h"

namespace {

class ChatMethodsTest : public kvstest::GameServerFixture {
protected:
    // The token under test travels as a form field, while the request's own session token is
    // empty: the caller is not a logged-in player.
    std::string verify(const std::string& universe, int world, const std::string& user, const std::string& token)
    {
        return postText(universe, "Chat_Verify",
                        {{"game_id", universe}, {"world_id", std::to_string(world)}, {"user", user}, {"token", token}},
                        "", 200);
    }
};

TEST_F(ChatMethodsTest, ATokenBelongsOnlyToItsOwnPlayerAndWorld)
{
    createAccount("Andromeda", 1, "Ana Lee", "secret-ana");
    createAccount("Andromeda", 1, "Bob", "secret-bob");
    // Makes the row for world 2 meaningful: that player exists, and only the token is foreign.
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

    // A session that has gone unused too long is over for the chat too.
    clock_->advance(std::chrono::duration_cast<std::chrono::seconds>(options_.limits.sessionIdle).count());
    // The clock moved by exactly sessionIdle, so a session is over at the limit itself and not one
    // second later.
    EXPECT_EQ(verify("andromeda", 1, "Ana Lee", ana), R"({"success":false})");
}

TEST_F(ChatMethodsTest, AMissingNameOrTokenIsAMalformedRequest)
{
    // The token field is left out here. An empty token gets a bare refusal, a missing one gets a
    // message too.
    auto reply = post("andromeda", "Chat_Verify", {{"game_id", "andromeda"}, {"world_id", "1"}, {"user", "Ana"}}, "");
    EXPECT_EQ(reply.value("success", true), false);
    EXPECT_NE(reply.value("message", ""), "");
}

}  // namespace
