/*
 * Checks the texts that go into a request: its URL, its header map and its authorisation header.
 * Names and values arrive as one flat list, name then value, so four entries make two pairs. Names
 * and values are percent-encoded in the URL but left as they are in headers.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/RequestEncoding.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(RequestEncodingTest, UrlIsBaseThenMethodThenEveryPairEncoded)
{
    struct Case {
        std::vector<std::string> parameters;
        std::string expected;
    };
    const std::string base = "http://host/api/";
    const Case cases[] = {
        {{"game_id", "k", "world_id", "1"}, "http://host/api/?method=X&game_id=k&world_id=1"},
        // A password can neither add nor split parameters.
        {{"user", "a b", "pass", "p&world_id=9"}, "http://host/api/?method=X&user=a%20b&pass=p%26world_id%3D9"},
        {{"k&=", "v?#/+%"}, "http://host/api/?method=X&k%26%3D=v%3F%23%2F%2B%25"},
        // Unreserved characters pass unchanged; a missing value is sent empty.
        {{"promo", "", "terms"}, "http://host/api/?method=X&promo=&terms="},
        {{"name", "A-z_0.9~"}, "http://host/api/?method=X&name=A-z_0.9~"},
        {{}, "http://host/api/?method=X"},
    };
    // The method text brings its own question mark and is not encoded, so every pair is joined
    // with an ampersand.
    for (const auto& c : cases) EXPECT_EQ(buildRequestUrl(base, "?method=X", c.parameters), c.expected);
}

TEST(RequestEncodingTest, HeaderMapKeepsOrderAndLetsALaterPairReplace)
{
    // The replaced header keeps its first position, ahead of "game".
    EXPECT_THAT(headerMapFrom({"Authorization", "Basic: a", "game", "kvt", "Authorization", "Basic: b"}),
                ElementsAre(Pair("Authorization", "Basic: b"), Pair("game", "kvt")));
    EXPECT_THAT(headerMapFrom({"x"}), ElementsAre(Pair("x", "")));
    EXPECT_TRUE(headerMapFrom({}).empty());
}

TEST(RequestEncodingTest, AuthorisationIsTheServersSchemeWithTheTokenUnencoded)
{
    // In a URL the characters +, / and = would be encoded.
    EXPECT_THAT(authorisationHeader("t0k+n/=="), ElementsAre("Authorization", "Basic: t0k+n/=="));
}

}  // namespace
