/*
 * Pins down how server replies are read through JsonValue: parsing, text and number conversion,
 * access by key or position, and the nesting limit. Text goes through parse(), which gives no
 * value for bad input, while a ready-made document goes through fromDocument(). Most tests then
 * read from the result and compare it, or expect a JsonReadError when the value does not fit.
 * runGuarded() is the outer end of that path: it turns an exception thrown in a callback into a
 * false result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CallbackGuard.h"
#include "platform/JsonValue.h"

namespace kv {
namespace {

// Throws a plain runtime_error for bad input, so a typo in a test's JSON cannot pass as the
// JsonReadError that many checks expect.
JsonValue parsed(const std::string& text)
{
    auto value = JsonValue::parse(text);
    if (!value) throw std::runtime_error("test input is not JSON: " + text);
    return *value;
}

// The credits are a number written as text while the stars are a plain number; reads have to
// accept both forms.
const std::string loginReply =
    R"({"error":false,"token":"abc","player":{"name":"Vela","credits":"120","stars":3,"race":1}})";

struct TextCase {
    std::string json;
    std::string text;
};

TEST(JsonValueTest, TextFormOfEachKind)
{
    // Booleans come out capitalised and null as empty text. Containers keep their JSON form
    // inside, so a null within an array stays "null", and only arrays get a prefix. The large
    // whole number is 2^64 - 1, which must not pass through a double.
    const std::vector<TextCase> cases = {
        {R"("Metal Mine")", "Metal Mine"},
        {R"("")", ""},
        {R"("quote \" and ü")", "quote \" and ü"},
        {"42", "42"},
        {"-7", "-7"},
        {"0", "0"},
        {"18446744073709551615", "18446744073709551615"},
        {"1.5", "1.5"},
        {"0.1", "0.1"},
        {"-2.25", "-2.25"},
        {"3.0", "3"},
        {"true", "True"},
        {"false", "False"},
        {"null", ""},
        {R"([1,"a",null])", R"(array[1,"a",null])"},
        {"[]", "array[]"},
        {R"({ "b" : 1, "a" : [true] })", R"({"b":1,"a":[true]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(parsed(c.json).text(), c.text) << c.json;
}

TEST(JsonValueTest, FloatTextReadsBackAsTheSameNumber)
{
    for (double number : {1.0 / 3.0, 123456.789, 1e-7, 2.5e21, -0.000123}) {
        auto value = JsonValue::fromDocument(JsonValue::Document(number));
        // Exact equality is intended. A fixed six decimals would turn 1/3 into 0.333333, which is
        // a different double, and 1e-7 into zero.
        EXPECT_EQ(std::stod(value.text()), number) << value.text();
    }
}

TEST(JsonValueTest, WholeNumbersFromNumbersAndDecimalTexts)
{
    // Texts may carry one sign and leading zeros, which do not mean octal: "007" is 7. The
    // smallest value comes from numeric_limits because its digits without the minus do not fit a
    // long long literal.
    const std::vector<std::pair<std::string, long long>> good = {
        {"12", 12},
        {"-12", -12},
        {"12.0", 12},
        {R"("345")", 345},
        {R"("-6")", -6},
        {R"("+6")", 6},
        {R"("007")", 7},
        {"9223372036854775807", 9223372036854775807},
        {R"("-9223372036854775808")", std::numeric_limits<long long>::min()},
    };
    for (const auto& [json, number] : good) EXPECT_EQ(parsed(json).asInt(), number) << json;

    // Nothing is truncated, trimmed, wrapped or clamped: 12.5 fails instead of giving 12, and
    // "9223372036854775808", one past the largest long long, fails too. Exponents in texts are
    // refused here although asDouble() takes them.
    const std::vector<std::string> bad = {
        "12.5",
        R"("12.5")",
        R"(" 12")",
        R"("12 ")",
        R"("")",
        R"("+-3")",
        R"("--3")",
        R"("0x10")",
        R"("1e3")",
        R"("ten")",
        "true",
        "null",
        "[1]",
        R"({"a":1})",
        "18446744073709551615",
        R"("9223372036854775808")",
        "1e300",
    };
    for (const auto& json : bad) EXPECT_THROW(parsed(json).asInt(), JsonReadError) << json;
}

TEST(JsonValueTest, FractionalNumbersFromNumbersAndDecimalTexts)
{
    const std::vector<std::pair<std::string, double>> good = {
        {"2.5", 2.5}, {"7", 7.0}, {R"("0.25")", 0.25}, {R"("-3")", -3.0}, {R"("+1.5")", 1.5}, {R"("1e3")", 1000.0},
    };
    for (const auto& [json, number] : good) EXPECT_DOUBLE_EQ(parsed(json).asDouble(), number) << json;

    // The whole text must be a finite decimal number. "inf" and "nan" are listed because the
    // standard string-to-double functions would accept them.
    for (const std::string json : {R"("inf")", R"("nan")", R"("1.5x")", R"(" 1")", R"("")", "false", "null"})
        EXPECT_THROW(parsed(json).asDouble(), JsonReadError) << json;
}

TEST(JsonValueTest, BooleanOnlyFromJsonBoolean)
{
    EXPECT_TRUE(parsed("true").asBool());
    EXPECT_FALSE(parsed("false").asBool());
    // Neither 1 nor the "True" that text() produces counts as a boolean.
    for (const std::string json : {R"("true")", R"("True")", "1", "0", "null", "[true]"})
        EXPECT_THROW(parsed(json).asBool(), JsonReadError) << json;
}

TEST(JsonValueTest, LoginReplyReadByPositionAndByKey)
{
    JsonValue reply = parsed(loginReply);
    ASSERT_EQ(reply.count(), 3u);
    EXPECT_EQ(reply.at(0).text(), "False");
    EXPECT_EQ(reply.at(1).text(), "abc");
    EXPECT_EQ(reply.at(2)["name"].text(), "Vela");
    // Positions follow the order in the reply: member 2 is the player, its member 1 is credits,
    // and the text "120" reads as 120.
    EXPECT_EQ(reply.at(2).at(1).asInt(), 120);
    EXPECT_EQ(reply["token"].text(), reply.at(1).text());
    EXPECT_TRUE(reply.has("player"));
    EXPECT_FALSE(reply.has("Token"));
    // Asking a text value for a key answers false; indexing it by key would throw.
    EXPECT_FALSE(reply["token"].has("token"));
}

TEST(JsonValueTest, MembersAndElementsInServerOrder)
{
    JsonValue reply = parsed(R"({"z":1,"a":[3,"x",false],"m":null})");
    std::vector<std::string> keys;
    for (const auto& [key, value] : reply.members()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));

    std::vector<std::string> texts;
    for (const auto& element : reply["a"].elements()) texts.push_back(element.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "x", "False"}));

    // Asking for the wrong kind of children gives an empty list, and a plain number has a count of
    // 0; none of these throw.
    EXPECT_TRUE(reply["a"].members().empty());
    EXPECT_TRUE(reply.elements().empty());
    EXPECT_EQ(reply["z"].count(), 0u);
    EXPECT_EQ(reply["a"].count(), 3u);
}

// Objects of any size, as the server wrote them or as code built them: members in order, every key
// found (and no other), a key written twice in its first place with its last value.
TEST(JsonValueTest, ObjectsOfEverySizeKeepTheirOrderAndFindEveryKey)
{
    for (int size : {1, 8, 9, 40, 5000}) {
        SCOPED_TRACE(size);
        std::string text = "{";
        std::vector<std::string> order;
        // The keys run 0, 7919, 5831 and so on. Since 10007 is prime, they do not repeat within
        // these sizes.
        for (int i = 0; i < size; ++i) {
            // Keys out of sorted order, so that a sorted map would show.
            std::string key = std::to_string((i * 7919) % 10007);
            order.push_back(key);
            text += (i ? ",\"" : "\"") + key + "\":{\"n\":" + std::to_string(i) + "}";
        }
        // The first key again, at the end, with a new value.
        text += ",\"" + order[0] + "\":{\"n\":-1}}";
        JsonValue fromText = parsed(text);
        // The same text takes both ways in, once through JsonValue's parser and once as a finished
        // document, and both must agree on the repeated key.
        JsonValue fromCode = JsonValue::fromDocument(JsonValue::Document::parse(text));
        for (const JsonValue& reply : {fromText, fromCode}) {
            ASSERT_EQ(reply.count(), static_cast<std::size_t>(size));
            auto members = reply.members();
            for (int i = 0; i < size; ++i) {
                ASSERT_EQ(members[i].first, order[i]);
                // For size 1 the text is {"0":{"n":0},"0":{"n":-1}}, which must read as one member
                // holding -1. The repeat overwrites the value without adding to the count or
                // moving the key.
                int n = i == 0 ? -1 : i;
                ASSERT_EQ(reply[order[i]]["n"].asInt(), n) << order[i];
                ASSERT_EQ(reply.at(i)["n"].asInt(), n);
            }
            // Keys are remainders of a division by 10007, so this one cannot occur.
            EXPECT_FALSE(reply.has("10007"));
            EXPECT_FALSE(reply.has(""));
            EXPECT_THROW(reply["x"], JsonReadError);
        }
        EXPECT_EQ(fromText.dump(), fromCode.dump());
    }
}

TEST(JsonValueTest, DumpIsCompactAndKeepsMemberOrder)
{
    JsonValue reply = parsed(R"({ "zeta": 1, "alpha": { "y": "a b", "b": [1, 2.5] }, "mid": true })");
    EXPECT_EQ(reply.dump(), R"({"zeta":1,"alpha":{"y":"a b","b":[1,2.5]},"mid":true})");
    EXPECT_EQ(reply["alpha"].dump(), R"({"y":"a b","b":[1,2.5]})");
}

TEST(JsonValueTest, MemberOutlivesTheValueItCameFrom)
{
    JsonValue player;
    {
        JsonValue reply = parsed(loginReply);
        player = reply["player"];
        // Equal addresses show that the member points into the reply's own document. That document
        // must therefore stay alive through the member once the reply is gone.
        EXPECT_EQ(&player.document(), &reply.document()["player"]) << "member access copied the subtree";
    }
    EXPECT_EQ(player["name"].text(), "Vela");
}

TEST(JsonValueTest, FailedReadsNameWhatWasAskedFor)
{
    JsonValue reply = parsed(loginReply);
    // Catches JsonReadError alone, so another exception type fails the test. The fallback text
    // contains none of the names or digits searched for below.
    auto messageOf = [](auto read) {
        try {
            read();
        } catch (const JsonReadError& error) {
            return std::string(error.what());
        }
        return std::string("no JsonReadError");
    };
    EXPECT_NE(messageOf([&] { reply["session"]; }).find("session"), std::string::npos);
    EXPECT_NE(messageOf([&] { reply["token"]["inner"]; }).find("inner"), std::string::npos);
    EXPECT_NE(messageOf([&] { reply.at(3); }).find('3'), std::string::npos);
    EXPECT_NE(messageOf([&] { reply["token"].at(0); }).find('0'), std::string::npos);
    EXPECT_THROW(parsed("[1,2]").at(2), JsonReadError);
    // The message names the key, never the value that was there.
    EXPECT_EQ(messageOf([&] { reply["token"].asInt(); }).find("abc"), std::string::npos);
}

TEST(JsonValueTest, FailedReadStopsTheCallbackAndKeepsEarlierWork)
{
    JsonValue reply = parsed(loginReply);
    std::vector<std::string> done;
    bool finished = runGuarded("auth_login", [&] {
        done.push_back(reply["token"].text());
        // There is no "planet", so this read throws: the token stored before it stays, and the
        // line after it never runs.
        done.push_back(reply["player"]["planet"].text());
        done.push_back("after");
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(done, std::vector<std::string>{"abc"});

    // The guard stops other standard exceptions as well, not just failed reads.
    EXPECT_FALSE(runGuarded("other", [] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(runGuarded("fine", [&] { done.push_back(reply.at(2)["race"].text()); }));
    EXPECT_EQ(done.back(), "1");
}

TEST(JsonValueTest, NullLiteralIsAValue)
{
    auto value = JsonValue::parse("null");
    // A literal null is a successful parse holding a null value, unlike invalid text, which gives
    // no value at all.
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->isNull());
    EXPECT_EQ(value->text(), "");
    EXPECT_EQ(value->dump(), "null");
    EXPECT_TRUE(JsonValue().isNull());
}

TEST(JsonValueTest, InvalidJsonDoesNotParse)
{
    // Covers empty bodies, plain-text and HTML error pages, trailing content after a complete
    // value, and a byte that is not valid UTF-8.
    for (const std::string text : {"", "   ", "{", R"({"a":1,})", "nul", "[1] x", "'a'", R"({"a" 1})", "Unauthorized",
                                   "<html></html>", "\"\xff\""})
        EXPECT_FALSE(JsonValue::parse(text).has_value()) << text;
}

// The depth counts repeats of the opening text, not levels: nested(2) is "[[1]]", but an opening
// such as "[{\"k\":" adds two levels each time. That is why the mixed cases below use limit / 2.
std::string nested(std::size_t depth, const std::string& open = "[", const std::string& close = "]",
                   const std::string& inner = "1")
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonValueTest, NestingPastTheLimitIsNoReply)
{
    const std::size_t limit = JsonValue::kMaxDepth;
    struct Case {
        std::string text;
        bool parses;
    };
    const std::vector<Case> cases = {
        {nested(limit), true},
        {nested(limit + 1), false},
        {nested(limit, "{\"a\":", "}"), true},
        {nested(limit + 1, "{\"a\":", "}"), false},
        {nested(limit / 2, "[{\"k\":", "}]"), true},
        {nested(limit / 2 + 1, "[{\"k\":", "}]"), false},
        // Deep enough to overflow any stack that walked it.
        {nested(200000), false},
        // Brackets inside texts nest nothing, escaped quotes included.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const auto& c : cases) {
        auto value = JsonValue::parse(c.text);
        EXPECT_EQ(value.has_value(), c.parses) << c.text.substr(0, 60) << " (" << c.text.size() << " bytes)";
        // What parses can be walked whole.
        if (value) {
            // Equality holds because nested() writes no spaces, which is also how dump() prints.
            EXPECT_EQ(value->dump(), c.text);
        }
    }
    EXPECT_EQ(JsonValue::nestingDepth(nested(limit), limit), limit);
    // The result is capped at one past the limit, enough to refuse the text without counting all
    // 200000 levels.
    EXPECT_EQ(JsonValue::nestingDepth(nested(200000), limit), limit + 1) << "counting stops past the limit";
}

TEST(JsonValueTest, ADocumentBuiltTooDeepIsRefused)
{
    JsonValue::Document deep = 1;
    // The bare 1 has depth 0 and each pass adds one array, so the loop ends exactly at the limit.
    // One more wrap makes fromDocument() throw, where parse() would return no value.
    for (std::size_t i = 0; i < JsonValue::kMaxDepth; ++i) deep = JsonValue::Document::array({deep});
    EXPECT_EQ(JsonValue::fromDocument(deep).dump(), nested(JsonValue::kMaxDepth));
    deep = JsonValue::Document::array({deep});
    EXPECT_THROW(JsonValue::fromDocument(deep), std::invalid_argument);
}

TEST(JsonValueTest, KindQueries)
{
    JsonValue reply = parsed(R"({"o":{},"a":[],"s":"1","n":1.5,"b":true,"z":null})");
    EXPECT_TRUE(reply["o"].isObject());
    EXPECT_TRUE(reply["a"].isArray());
    EXPECT_TRUE(reply["s"].isString());
    // A numeric text stays a string to these queries, even though asInt() would read it as 1.
    EXPECT_FALSE(reply["s"].isNumber());
    EXPECT_TRUE(reply["n"].isNumber());
    EXPECT_TRUE(reply["b"].isBool());
    EXPECT_TRUE(reply["z"].isNull());
    EXPECT_FALSE(reply["o"].isArray());
}

}  // namespace
}  // namespace kv
