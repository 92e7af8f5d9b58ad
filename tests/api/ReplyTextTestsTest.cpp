#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "api/ReplyTextTests.h"

namespace {

struct FormCase {
    std::string reply;
    std::optional<FormReplyMessage> expected;
};

class FormReplyTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormReplyTest, RaisesTheMessageOfTheFirstMatchingRow)
{
    EXPECT_EQ(matchFormReply(GetParam().reply), GetParam().expected) << GetParam().reply;
}

FormReplyMessage withSound(std::string text) { return {std::move(text), true}; }
FormReplyMessage silent(std::string text) { return {std::move(text), false}; }

INSTANTIATE_TEST_SUITE_P(
    EveryRow, FormReplyTest,
    ::testing::Values(
        FormCase{R"({"message":"Not valid galaxy"})", withSound("Not a valid galaxy.")},
        FormCase{R"({"message":"You are currently in vacation mode until Monday"})",
                 silent("Already in vacation mode. Log into the browser client to leave vacation mode.")},
        FormCase{"You cannot use this option. You have reached the limit of 1 protection modes of this week",
                 withSound("Already in protection mode.")},
        FormCase{"You do not have enough Credits in your account. You can purchase Credits here",
                 withSound("Not enough credits.")},
        FormCase{"You are currently in protection mode", silent("You are currently in protection mode.")},
        FormCase{"You cannot colonize a new planet now because you have reached the maximum of owned planets.",
                 withSound("Can't colonize anymore planets.")},
        FormCase{"Not valid solar system", withSound("Not a valid solar system.")},
        FormCase{"Not valid planet", withSound("Not a valid planet.")},
        FormCase{"There is already a planet on this coordinates.", withSound("Already a planet at these coordinates.")},
        FormCase{R"({"success":true})", silent("Order successfully sent!")},
        FormCase{"The defender does not have enough free population.", silent("Not enough free population.")},
        FormCase{"You dont have the selected ships", withSound("You dont have the selected ships.")},
        FormCase{"There is no planet on this coordinates", withSound("There is no planet at these coordinates.")},
        FormCase{R"({"isSystemError":false,"message":"Fleet is busy"}})", silent("Fleet is bus")}));

INSTANTIATE_TEST_SUITE_P(
    Order, FormReplyTest,
    ::testing::Values(
        // Rows 1 to 10 come before the bare word success.
        FormCase{R"({"success":false,"message":"Not valid planet"})", withSound("Not a valid planet.")},
        // "successfully" holds the word, but row 5 comes first.
        FormCase{"You successfully activated Protection mode.", silent("Protection mode activated.")},
        // Row 11 wins over the error marker.
        FormCase{R"({"isSystemError":false,"message":"no success here"}})", silent("Order successfully sent!")},
        // The first matching row wins, not the first text in the reply.
        FormCase{"Not valid planet, Not valid galaxy", withSound("Not a valid galaxy.")}));

INSTANTIATE_TEST_SUITE_P(NoMatch, FormReplyTest,
                         ::testing::Values(
                             // The marker needs the comma: false as the object's last member is no error.
                             FormCase{R"({"message":"Fleet is busy","isSystemError":false})", std::nullopt},
                             FormCase{R"({"isSystemError":true,"message":"Fleet is busy"})", std::nullopt},
                             // The tests are case-sensitive.
                             FormCase{R"({"SUCCESS":1,"note":"not VALID PLANET"})", std::nullopt},
                             FormCase{"", std::nullopt}));

TEST(AuthorisedReplyTest, RowsMatchInTheirOrder)
{
    struct Case {
        std::string_view reply;
        AuthorisedReplyText expected;
    };
    const Case cases[] = {
        {R"({"error":"There are no results within the given criteria."})", AuthorisedReplyText::NoResults},
        {R"({"code":"SHIPYARD_IS_REQUIRED"})", AuthorisedReplyText::ShipyardRequired},
        {R"({"message":"An error occured while sending"})", AuthorisedReplyText::ErrorOccured},
        {"An error occured: SHIPYARD_IS_REQUIRED", AuthorisedReplyText::ShipyardRequired},
        {"SHIPYARD_IS_REQUIRED. There are no results within the given criteria.", AuthorisedReplyText::NoResults},
        // Form-call texts mean nothing here.
        {R"({"success":true,"isSystemError":false,"message":"x"})", AuthorisedReplyText::None},
        {"shipyard_is_required", AuthorisedReplyText::None},
    };
    for (const auto& c : cases) EXPECT_EQ(matchAuthorisedReply(c.reply), c.expected) << c.reply;
}

TEST(GetErrorMessageTest, ExtractsByPosition)
{
    struct Case {
        std::string_view text;
        std::string expected;
    };
    const Case cases[] = {
        // Collecting ends two characters before the first closing brace: the value's last
        // character and its quote stay out.
        {R"({"error":{"isSystemError":false,"message":"Planet not found"}})", "Planet not foun"},
        // A key after the message ends up in the result.
        {R"({"isSystemError":false,"message":"Busy","code":7})", R"(Busy","code")"},
        // A "mes" inside the value skips nine characters again.
        {R"({"message":"no messages today"}})", "no moda"},
        {R"({"isSystemError":false,"text":"Planet not found"}})", ""},
        {"", ""},
        {"me", ""},
        {"mes", ""},
        // The text ends before any closing brace: the scan stops at the end.
        {R"("message":"Cut off here)", "Cut off he"},
    };
    for (const auto& c : cases) EXPECT_EQ(getErrorMessage(c.text), c.expected) << c.text;
}

TEST(GetErrorMessageTest, NeverReadsPastTheEndOfTheText)
{
    // The view ends where the scan must stop; the bytes after it would be collected by a scan that
    // looked beyond the end for a closing brace.
    const std::string buffer = R"("message":"ab)" + std::string("cdefgh}");
    std::string_view text(buffer.data(), buffer.size() - 7);
    EXPECT_EQ(getErrorMessage(text), "");
    EXPECT_EQ(getErrorMessage(std::string_view(buffer)), "abcdef");
}

}  // namespace
