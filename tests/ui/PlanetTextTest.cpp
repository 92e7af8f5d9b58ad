/*
 * Checks how planet values become label text, picture paths, colours and bar lengths, mostly at
 * the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/Planet.h"
#include "ui/PlanetText.h"

namespace {

TEST(PlanetTextTest, NameLineThenShortestCoordinates)
{
    Planet planet;
    planet.name = "Homeworld";
    planet.coordinates[0] = 2;
    planet.coordinates[1] = 14;
    planet.coordinates[2] = 15;
    EXPECT_EQ(PlanetText::nameAndCoordinates(planet), "Homeworld\n(2:14:15)");
    planet.pictureId = "7";
    EXPECT_EQ(PlanetText::picture(planet), "images/Planets/planet_7");
}

TEST(PlanetTextTest, FullStorageTurnsGold)
{
    // Gold starts at exactly 100, so 99.5 is still teal. The plus sign needs more than 100, and a
    // negative value reads as 0%.
    struct Case {
        float storage;
        const char* text;
        kv::Color color;
    };
    const kv::Color gold{171 / 255.f, 160 / 255.f, 0, 1};
    const kv::Color teal{147 / 255.f, 199 / 255.f, 199 / 255.f, 1};
    // Past full the label says full and over, not by how much: a package can take it to 22490.5 %.
    const Case cases[] = {{100, "100%", gold},       {99.5f, "99.5%", teal}, {104.2f, "100%+", gold},
                          {22490.5f, "100%+", gold}, {0, "0%", teal},        {-3, "0%", teal}};
    for (const auto& c : cases) {
        Planet planet;
        planet.storage = c.storage;
        EXPECT_EQ(PlanetText::storage(planet), c.text);
        EXPECT_EQ(PlanetText::storageColor(c.storage), c.color) << c.storage;
    }
}

TEST(PlanetTextTest, BarsStayInsideTheirFrame)
{
    // Fractions are limited to 0 through 1, so 1.25 gives a full bar and infinities land on the
    // nearer end. NaN needs its own row because it compares false with everything and can slip
    // through an ordinary clamp; it must come out as an empty bar.
    const std::pair<double, float> cases[] = {
        {0.5, 0.5f},
        {0.001, 0.001f},
        {1.25, 1},
        {-0.3, 0},
        {std::numeric_limits<double>::infinity(), 1},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
    };
    for (const auto& [fraction, share] : cases) EXPECT_FLOAT_EQ(PlanetText::barFraction(fraction), share) << fraction;
}

}  // namespace
