/*
 * Holds the text measure to the height the renderer really gives the same text, font, size and
 * width, so that a layout reserves the room that drawing takes. The edge cases without a rendered
 * counterpart are checked on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlTextMeasure.h"
#include "support/RenderedText.h"
#include "support/TestPlatform.h"

namespace {

constexpr const char* kFont = "Fonts/PlayRegular";

TEST(SdlTextMeasureTest, MeasuresEveryLineAsTheRendererBreaksIt)
{
    kvtest::TestPlatform test;
    kv::SdlTextMeasure measure(test.resources);
    struct Case {
        std::string text;
        int size;
        int width;
    };
    // Covers breaks written in the text, breaks at spaces, empty lines, a run of 300 letters with
    // no space to break at, and letters of more than one byte.
    const Case cases[] = {
        {"ERROR!\nThis commander ship cannot be upgraded now.", 34, 648},
        {"One short line", 34, 648},
        {"A sentence long enough to need several lines at this width, broken at its spaces as it is drawn.", 30, 300},
        {"First\n\nThird, after an empty line", 30, 600},
        {std::string(300, 'M'), 30, 400},
        {"Čeština a български текст на няколко реда, по-дълъг от ширината на полето.", 28, 260},
        {"ERROR!\nNot enough resources.\n\nMETAL: 20000\nCRYSTAL: 10000\nGAS: 5000", 34, 648},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measure.height(kFont, c.size, c.text, static_cast<float>(c.width)),
                  static_cast<float>(kvtest::renderedTextHeight(test.resources, kFont, c.size, c.text, c.width)))
            << c.text << " at " << c.width;

    // A width of 0 turns wrapping off, so two line breaks give three lines.
    EXPECT_EQ(measure.lines(kFont, 30, "a\nb\nc", 0), 3) << "without a width only the text's breaks count";
    EXPECT_EQ(measure.lines(kFont, 30, "", 500), 0);
    EXPECT_GT(measure.height("Fonts/NoSuchFont", 20, "a\nb", 100), 0) << "an unknown font still takes room";
}

}  // namespace
