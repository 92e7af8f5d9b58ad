/*
 * Checks how the JSON of a login reply becomes an optional LoginReply. There are three outcomes:
 * no value for a reply that is no usable login, a value with succeeded false and a message for a
 * refusal, and a value with token and player data for a success. Every test goes through the local
 * read(), which parses the text first.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "api/LoginReply.h"

namespace {

// A text that is not JSON fails the test here, so a typing mistake in a case cannot pass as a
// broken reply. A default value is then read instead of an empty optional.
std::optional<LoginReply> read(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return LoginReply::read(parsed ? *parsed : kv::JsonValue());
}

// The outer keys are meaningless on purpose: position 0 is the flag, 1 the token and 2 the player.
// Inside the player the keys do count, as their order differs from that in the other tests. The
// number 4 for stars is delivered as text.
TEST(LoginReplyTest, ReadsByPositionNotByKey)
{
    auto reply = read(R"({"z":false,"y":"T0KEN","x":{"race_id":"3","user":"Zed","stars":4,"credits":"120"}})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->token, "T0KEN");
    EXPECT_EQ(reply->user, "Zed");
    EXPECT_EQ(reply->credits, "120");
    EXPECT_EQ(reply->stars, "4");
    EXPECT_EQ(reply->raceId, "3");
}

TEST(LoginReplyTest, OnlyTheTextFalseAtPositionZeroIsSuccess)
{
    const std::string player = R"({"user":"Zed","credits":"1","stars":"1","race_id":"1"})";
    struct Case {
        std::string reply;
        bool succeeded;
        std::string message;
    };
    // JSON false and the text "False" both succeed, but the text "false" and the number 0 do not.
    // On a refusal, position 1 is the message whatever its key is, so "token":"T" gives the
    // message T.
    const Case cases[] = {
        {R"({"failed":"False","token":"T","player":)" + player + "}", true, ""},
        {R"({"failed":true,"token":"T","player":)" + player + "}", false, "T"},
        {R"({"failed":"false","token":"T","player":)" + player + "}", false, "T"},
        {R"({"failed":0,"token":"T","player":)" + player + "}", false, "T"},
        {R"({"failed":true,"message":"Invalid username and/or password"})", false, "Invalid username and/or password"},
        {R"({"failed":true})", false, ""},
    };
    for (const auto& c : cases) {
        auto reply = read(c.reply);
        // A refusal is still a value; a flag of true alone is enough for one.
        ASSERT_TRUE(reply) << c.reply;
        EXPECT_EQ(reply->succeeded, c.succeeded) << c.reply;
        EXPECT_EQ(reply->message, c.message) << c.reply;
        if (!c.succeeded) EXPECT_EQ(reply->token, "") << c.reply;
    }
}

// A success needs a non-empty text as token and an object with a race_id as player.
TEST(LoginReplyTest, BrokenRepliesAreNoLoginAtAll)
{
    const char* broken[] = {
        "null",
        R"("Invalid username and/or password")",
        R"([false,"T",{"user":"Zed","credits":"1","stars":"1","race_id":"1"}])",
        "{}",
        R"({"failed":false})",
        R"({"failed":false,"token":"T"})",
        R"({"failed":false,"token":"T","player":"Zed"})",
        R"({"failed":false,"token":"","player":{"user":"Zed","credits":"1","stars":"1","race_id":"1"}})",
        R"({"failed":false,"token":{"t":1},"player":{"user":"Zed","credits":"1","stars":"1","race_id":"1"}})",
        R"({"failed":false,"token":"T","player":{"user":"Zed","credits":"1","stars":"1"}})",
    };
    for (const char* text : broken) EXPECT_FALSE(read(text)) << text;
}

}  // namespace
