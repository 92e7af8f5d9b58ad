// The value conversions of the economy records, as a table.
#include <climits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/JsonValue.h"
#include "shell/ItemField.h"

namespace {

// Bad test input is reported here and read as a default value, so the test goes on.
kv::JsonValue value(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : kv::JsonValue();
}

// The three readers differ in what they take besides a JSON boolean. flag takes nothing else,
// zeroOneFlag also takes 0 and 1, plain or quoted, and zeroFlag also takes 0 but not 1. So "1"
// reads as true through zeroOneFlag and fails in the other two.
TEST(ItemFieldTest, FlagsAcceptTheirOwnFormsAndRefuseTheRest)
{
    struct Case {
        const char* json;
        std::optional<bool> flag, zeroOne, zero;  // empty: the read fails
    };
    const Case cases[] = {
        {"true", true, true, true},
        {"false", false, false, false},
        {"\"0\"", std::nullopt, false, false},
        {"0", std::nullopt, false, false},
        {"\"1\"", std::nullopt, true, std::nullopt},
        {"1", std::nullopt, true, std::nullopt},
        {"\"True\"", std::nullopt, std::nullopt, std::nullopt},
        {"2", std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt},
        {"[0]", std::nullopt, std::nullopt, std::nullopt},
    };
    // Turns a refusal into an empty optional, so a failed read can stand in the table beside true
    // and false. Only JsonReadError is caught; another exception would fail the test.
    auto read = [](bool (*fn)(const kv::JsonValue&), const kv::JsonValue& v) -> std::optional<bool> {
        try {
            return fn(v);
        } catch (const kv::JsonReadError&) {
            return std::nullopt;
        }
    };
    for (const Case& c : cases) {
        kv::JsonValue v = value(c.json);
        EXPECT_EQ(read(&ItemField::flag, v), c.flag) << c.json;
        EXPECT_EQ(read(&ItemField::zeroOneFlag, v), c.zeroOne) << c.json;
        EXPECT_EQ(read(&ItemField::zeroFlag, v), c.zero) << c.json;
    }
}

TEST(ItemFieldTest, NumbersAndTexts)
{
    EXPECT_EQ(ItemField::integer(value("42")), 42);
    EXPECT_EQ(ItemField::integer(value("\"-7\"")), -7);
    // A number out of range is held at the nearest limit here, whereas Planet refuses the same
    // value.
    EXPECT_EQ(ItemField::integer(value("99999999999")), INT_MAX) << "saturates";
    EXPECT_EQ(ItemField::integer(value("-99999999999")), INT_MIN);
    EXPECT_THROW(ItemField::integer(value("\"12a\"")), kv::JsonReadError);
    EXPECT_THROW(ItemField::integer(value("null")), kv::JsonReadError);

    // A null counts as none here, though integer refuses it. A text that is no number still
    // throws.
    EXPECT_EQ(ItemField::optionalCount(value("null")), 0);
    EXPECT_EQ(ItemField::optionalCount(value("\"3\"")), 3);
    EXPECT_THROW(ItemField::optionalCount(value("\"x\"")), kv::JsonReadError);

    EXPECT_EQ(ItemField::text(value("120")), "120");
    // Booleans come out capitalised, not in their JSON spelling.
    EXPECT_EQ(ItemField::text(value("false")), "False");
    EXPECT_EQ(ItemField::text(value("\"Shipyard\"")), "Shipyard");
    EXPECT_THROW(ItemField::text(value("null")), kv::JsonReadError);
    std::string longName(5000, 'x');
    // An overlong text is cut to the limit, not refused.
    EXPECT_EQ(ItemField::text(value("\"" + longName + "\"")).size(), ItemField::kMaxText);
}

}  // namespace
