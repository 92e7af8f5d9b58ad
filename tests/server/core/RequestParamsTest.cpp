/*
 * Checks how raw request text becomes typed values: whole numbers, required parameters and the
 * session token in a header. Anything not in the exact form gives no value, and a missing
 * parameter gives an error that already holds the reply's JSON.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/core/RequestParams.h"
#include "server/routes/ApiRoutes.h"

namespace {

TEST(RequestParams, ParsesOnlyWholeDecimalNumbers)
{
    // The largest 64-bit value, 9223372036854775807, is accepted and the next number gives nothing
    // instead of wrapping round. Signs other than a leading minus, spaces, fractions and
    // hexadecimal are refused as well, so no prefix such as the 1 of "1.0" is taken.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"0", 0},
        {"42", 42},
        {"-3", -3},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(kvs::RequestParams::parseInt(text), expected) << text;
}

TEST(RequestParams, FirstValueOfARepeatedKeyCounts)
{
    kvs::RequestParams params({{"planet_id", "5"}, {"planet_id", "6"}, {"empty", ""}});
    EXPECT_EQ(*params.requiredInt("planet_id"), 5);
    auto empty = params.requiredText("empty");
    ASSERT_TRUE(empty) << "present but empty is not missing";
    EXPECT_EQ(*empty, "");
    auto absent = params.requiredText("absent");
    EXPECT_FALSE(absent);
    EXPECT_EQ(absent.error().text(), R"({"success":false,"message":"Missing parameter absent"})");
}

TEST(ApiRoutes, SessionTokenNeedsExactlyTheBasicColonSpaceScheme)
{
    // The prefix is "Basic: " with a colon, unlike the usual HTTP form, and its case counts. A
    // prefix with nothing after it gives no token rather than an empty one.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Basic: abc", "abc"},       {"Basic: ", std::nullopt},    {"Basic:abc", std::nullopt},
        {"Basic abc", std::nullopt}, {"basic: abc", std::nullopt}, {" Basic: abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [header, expected] : cases) {
        auto token = kvs::ApiRoutes::sessionToken(header);
        EXPECT_EQ(token ? std::optional<std::string>(*token) : std::nullopt, expected) << header;
    }
}

}  // namespace
