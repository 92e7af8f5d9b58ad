/*
 * Checks the two steps that keep unseeable text from being laid out: limits() turns a font size
 * and an area into a number of characters per line and of lines, and cut() shortens a text to
 * them. The last test joins both on a very long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextBound.h"

namespace {

using kv::TextBound;

TEST(TextBoundTest, LimitsGrowWithTheWidthAndHeightThatCouldShowText)
{
    struct Case {
        int pixelSize, lineWidth, height;
        std::size_t perLine, lines;
    };
    // A glyph is taken to be at least a quarter of the size wide: 1000 / (20 / 4) + 1 = 201
    // characters, and 1920 / 20 + 1 = 97 lines. Negative lengths count as 0.
    const Case cases[] = {
        {20, 0, 0, 1, 1},       // one line of one character at least
        {20, 1000, 0, 201, 1},  // a glyph every 5 pixels, and one more
        {20, 1000, 1920, 201, 97}, {40, 1000, 1920, 101, 49}, {0, 100, 100, 101, 101},  // no size counts as one pixel
        {22, -5, -5, 1, 1},
    };
    for (const Case& c : cases) {
        auto limits = TextBound::limits(c.pixelSize, c.lineWidth, c.height);
        EXPECT_EQ(limits.perLine, c.perLine) << c.pixelSize << " px in " << c.lineWidth << " x " << c.height;
        EXPECT_EQ(limits.lines, c.lines) << c.pixelSize << " px in " << c.lineWidth << " x " << c.height;
    }
}

TEST(TextBoundTest, WhatCouldNotBeSeenIsCutAtACharacterWithAnEllipsis)
{
    struct Case {
        const char* what;
        std::string text;
        TextBound::Limits limits;
        bool wrapped;
        std::string expected;  // the text itself: nothing cut
    };
    const std::string e(TextBound::kEllipsis);
    // Limits are given as characters per line, then lines. When wrapped, a long line uses up
    // several: at 4 per line "abcdef" takes two and "ghij" the third, so "k" is dropped.
    const Case cases[] = {
        {"fits", "Homeworld", {9, 1}, false, "Homeworld"},
        {"a line too long", "Homeworld", {4, 3}, false, "Home" + e},
        {"each line cut on its own", "Homeworld\nForge\nTidewater", {5, 3}, false, "Homew" + e + "\nForge\nTidew" + e},
        {"lines past the height", "a\nb\nc\nd", {5, 2}, false, "a\nb" + e},
        {"wrapped into the lines there are", "abcdefghij", {4, 2}, true, "abcdefgh" + e},
        {"wrapped, breaks count too", "abcdef\nghij\nk", {4, 3}, true, "abcdef\nghij" + e},
        {"wrapped and fitting", "abcd efgh", {5, 2}, true, "abcd efgh"},
        {"only line breaks", std::string(500, '\n'), {80, 3}, true, "\n\n" + e},
        {"empty", "", {1, 1}, false, ""},
        // Characters, not bytes: "é" is two bytes, "漢" three, both one character.
        {"two-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9", {3, 1}, false, "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"cut after a two-byte one", "\xC3\xA9\xC3\xA9\xC3\xA9", {2, 1}, false, "\xC3\xA9\xC3\xA9" + e},
        {"cut after a three-byte one",
         "a\xE6\xBC\xA2"
         "bc",
         {2, 1},
         false,
         "a\xE6\xBC\xA2" + e},
    };
    for (const Case& c : cases) {
        auto cut = TextBound::cut(c.text, c.limits, c.wrapped);
        EXPECT_EQ(cut.value_or(c.text), c.expected) << c.what;
        // An empty result means that the text can be used as it is.
        EXPECT_EQ(cut.has_value(), c.expected != c.text) << c.what;
    }
}

TEST(TextBoundTest, AMegabyteIsCutToWhatAScreenCouldShow)
{
    std::string huge(1 << 20, 'x');
    auto limits = TextBound::limits(22, 1080, 1920);
    // The limits count characters and size() counts bytes; for this text they are the same.
    EXPECT_LE(TextBound::cut(huge, limits, false)->size(), limits.perLine + TextBound::kEllipsis.size());
    EXPECT_LE(TextBound::cut(huge, limits, true)->size(), limits.perLine * limits.lines + TextBound::kEllipsis.size());
}

}  // namespace
