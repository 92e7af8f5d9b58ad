/*
 * Checks that xmlSafeText() passes on the characters XML allows, drops those it forbids and puts a
 * replacement character for each byte of broken UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/XmlText.h"

namespace {

TEST(XmlTextTest, KeepsWhatXmlCarriesAndMendsTheRest)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // The explicit length of 14 keeps what follows the embedded NUL. EF BF BE is well-formed but
    // forbidden, so it vanishes instead of being replaced.
    std::vector<Case> cases = {
        {"plain, text", "plain, text"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {std::string("nul\0bell\x07"
                     "esc\x1b"
                     "!",
                     14),
         "nulbellesc!"},
        {"Zoë привет 🚀", "Zoë привет 🚀"},
        {"cut \xC3", "cut " + replacement},
        {"\xC0\xAF overlong", replacement + replacement + " overlong"},
        {"\xED\xA0\x80 surrogate", replacement + replacement + replacement + " surrogate"},
        {"\xEF\xBF\xBE not a character", " not a character"},
        {"\xF4\x90\x80\x80 too high", replacement + replacement + replacement + replacement + " too high"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::xmlSafeText(c.in), c.out) << c.in;
}

}  // namespace
