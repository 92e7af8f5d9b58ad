/*
 * Checks a comma-separated chat message in both directions, and the clipping of strings to a byte
 * limit. Decoding turns bytes into a kind and two text fields, or into nothing when the kind is
 * not a number or a needed field is missing. Clipping is judged by a small UTF-8 checker kept
 * here, so a cut through the middle of a character shows up. The later tests feed encoded messages
 * back into the decoder, which ties the two directions together.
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
    // The third field defaults to empty, so a two-field message such as "0,Ana" is expected to
    // decode with field3 empty rather than unset.
    auto message = [](int kind, std::string field2, std::string field3 = "") {
        return std::optional<ChatMessage>(ChatMessage{kind, std::move(field2), std::move(field3)});
    };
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
        // The assertion above has shown both sides agree, so an empty result here was expected and
        // has no fields to compare.
        if (!decoded) continue;
        EXPECT_EQ(decoded->kind, c.expected->kind) << c.bytes;
        EXPECT_EQ(decoded->field2, c.expected->field2) << c.bytes;
        EXPECT_EQ(decoded->field3, c.expected->field3) << c.bytes;
    }
}

// Whether `text` is whole UTF-8 characters: no lead byte without all its continuation bytes.
bool wholeCharacters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: "€" starts with 0xE2 and so takes 3 bytes. Bytes 0x80 to
        // 0xBF can only continue a character, so they give 0.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A length of 0 would keep the loop on the same byte for ever, and the size check must
        // come before the continuation bytes are read.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; k++)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST(ChatMessageTest, ClipsOnlyWhereACharacterBegins)
{
    // "a" 1 byte, "ë" 2, "€" 3, "🚀" 4: every cut from 0 to past the end.
    const std::string text = "aë€🚀b";
    struct Case {
        std::size_t maxBytes;
        std::string expected;
    };
    // Characters end at bytes 1, 3, 6, 10 and 11. A limit of 9 falls inside "🚀", so the cut goes
    // back to 6.
    const std::vector<Case> cases = {
        {0, ""},    {1, "a"},   {2, "a"},   {3, "aë"},    {4, "aë"},     {5, "aë"},     {6, "aë€"},
        {7, "aë€"}, {8, "aë€"}, {9, "aë€"}, {10, "aë€🚀"}, {11, "aë€🚀b"}, {12, "aë€🚀b"}, {100, "aë€🚀b"},
    };
    for (const auto& c : cases) {
        std::string clipped = ChatMessage::clipped(text, c.maxBytes);
        EXPECT_EQ(clipped, c.expected) << c.maxBytes;
        EXPECT_TRUE(wholeCharacters(clipped)) << c.maxBytes;
    }
    // Names and texts as the chat clips them: many characters of one length, cut at every byte.
    for (std::string_view character : {"ж", "語", "🙂"}) {
        std::string many;
        for (int i = 0; i < 12; i++) many += character;
        for (std::size_t maxBytes = 0; maxBytes <= many.size(); maxBytes++) {
            std::string clipped = ChatMessage::clipped(many, maxBytes);
            EXPECT_TRUE(wholeCharacters(clipped)) << character << " " << maxBytes;
            // The result is the limit rounded down to whole characters: with 4-byte "🙂" and a
            // limit of 7, 7 - 3 leaves 4 bytes. This also catches clipping that drops more than it
            // must.
            EXPECT_EQ(clipped.size(), maxBytes - maxBytes % character.size()) << character << " " << maxBytes;
        }
    }
}

TEST(ChatMessageTest, SplitsFieldsOnlyAtTheAsciiComma)
{
    // A comma of another script, and characters of every length beside the separators, stay in
    // their fields whole.
    const std::string name = "Zoë€🚀", text = "а，б,🙂,";
    // The name holds no ASCII comma, as the second field ends at the first one; the text may hold
    // several because it is the last field.
    auto message = ChatMessage::decode(ChatMessage::text(name, text));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->field2, name);
    EXPECT_EQ(message->field3, text);
    auto join = ChatMessage::decode(ChatMessage::join("名前，名"));
    ASSERT_TRUE(join);
    EXPECT_EQ(join->field2, "名前，名");
}

TEST(ChatMessageTest, EncodesWhatPeersReadAndDropsWhatXmlCannotCarry)
{
    EXPECT_EQ(ChatMessage::join("Ana"), "0,Ana");
    // The trailing comma has to stay: without it the bytes would be "1,Ana", which the decoder
    // refuses.
    EXPECT_EQ(ChatMessage::text("Ana", ""), "1,Ana,");
    EXPECT_EQ(ChatMessage::text("Ana", "hi, all"), "1,Ana,hi, all");
    // The length 19 counts the two control characters, which are removed, and the tab, which XML
    // allows and which stays.
    EXPECT_EQ(ChatMessage::text("Ana", std::string("ring\x07 the\x01 bell\ttab", 19)), "1,Ana,ring the bell\ttab");
    EXPECT_EQ(ChatMessage::method(0, "Fire"), "6,0,Fire");
    auto back = ChatMessage::decode(ChatMessage::text("Ana", "a, b, c"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->field3, "a, b, c");
}

}  // namespace
