/*
 * Pins the text form of a chat message, a kind number followed by one or two comma-separated
 * fields. Decoding is checked against a table of inputs, each with its fields or with nullopt when
 * it must be dropped. Encoding is compared literally, and one encoded line is decoded again to
 * show that both directions treat commas alike.
 */
#include <gtest/gtest.h>

#include "chat/ChatMessage.h"

namespace {

TEST(ChatMessageTest, DecodesEveryKindAndKeepsCommasInTheLastField)
{
    struct Case {
        std::string bytes;
        std::optional<ChatMessage> expected;
    };
    auto message = [](int kind, std::string field2, std::string field3 = "") {
        return std::optional<ChatMessage>(ChatMessage{kind, std::move(field2), std::move(field3)});
    };
    // The kind decides how many fields are split off, and the last takes the rest: "1,Ana,,," ends
    // with ",,". An empty last field is valid, a missing one is not.
    std::vector<Case> cases = {
        {"1,Ana,hello", message(1, "Ana", "hello")},
        {"0,Ana", message(0, "Ana")},
        {"6,3,Fire", message(6, "3", "Fire")},
        {"7,x", message(7, "x")},
        {"1,Ana,hi, all", message(1, "Ana", "hi, all")},
        {"1,Ana,,,", message(1, "Ana", ",,")},
        {"1,Ana,", message(1, "Ana", "")},
        {"1,Zoë,привет 🚀", message(1, "Zoë", "привет 🚀")},
        {"+1,Ana,x", message(1, "Ana", "x")},
        {" 0 ,Ana", message(0, "Ana")},
        // A kind that is not a whole number is dropped.
        {"x,Ana", std::nullopt},
        {"1.5,Ana,x", std::nullopt},
        {"99999999999,Ana,x", std::nullopt},
        {",Ana,x", std::nullopt},
        {"", std::nullopt},
        // A field its kind needs is missing.
        {"0", std::nullopt},
        {"1,Ana", std::nullopt},
        {"6,3", std::nullopt},
    };
    for (const auto& c : cases) {
        auto decoded = ChatMessage::decode(c.bytes);
        ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << c.bytes;
        // Both sides are empty here, so there is nothing to compare.
        if (!decoded) continue;
        EXPECT_EQ(decoded->kind, c.expected->kind) << c.bytes;
        EXPECT_EQ(decoded->field2, c.expected->field2) << c.bytes;
        EXPECT_EQ(decoded->field3, c.expected->field3) << c.bytes;
    }
}

TEST(ChatMessageTest, EncodesWhatPeersReadAndDropsWhatXmlCannotCarry)
{
    EXPECT_EQ(ChatMessage::join("Ana"), "0,Ana");
    EXPECT_EQ(ChatMessage::text("Ana", ""), "1,Ana,");
    EXPECT_EQ(ChatMessage::text("Ana", "hi, all"), "1,Ana,hi, all");
    // The explicit length of 19 counts both control characters. They go, but the tab stays because
    // XML allows it.
    EXPECT_EQ(ChatMessage::text("Ana", std::string("ring\x07 the\x01 bell\ttab", 19)), "1,Ana,ring the bell\ttab");
    EXPECT_EQ(ChatMessage::method(0, "Fire"), "6,0,Fire");
    auto back = ChatMessage::decode(ChatMessage::text("Ana", "a, b, c"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->field3, "a, b, c");
}

}  // namespace
