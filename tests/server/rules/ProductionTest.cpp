/*
 * Checks a planet's hourly yields and how its stocks move on over time. A Production is built from
 * building levels, a satellite count and an Ecology level, and its hourly rates follow from these.
 * Its advance takes a stock and a number of seconds and returns the stock at the end. Energy
 * scales what the mines give, caps and zero bound the stocks, and falling ozone can change the
 * rates in the middle of one advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "server/rules/Catalogue.h"
#include "server/rules/Production.h"

namespace {

using kvs::Catalogue;
using kvs::PlanetStock;
using kvs::Production;

TEST(ProductionTest, RatesFollowTheLevelsAndShrinkWhenEnergyIsShort)
{
    struct Case {
        const char* what;
        std::map<int, int> levels;
        std::int64_t satellites;
        double metal, crystal, gas, freeEnergy;
    };
    // A metal mine gives 30 × level × 1.1^level, so level 2 gives 72.6. With 40 of the 46.2 energy
    // it needs, it gives 72.6 × 0.866 = 62.9, and the base 20 comes on top unscaled.
    const double mine1 = 30 * 1.1, mine2 = 30 * 2 * 1.21;
    const Case cases[] = {
        {"nothing built: the base yield only", {}, 0, 20, 10, 0, 0},
        {"one metal mine with enough energy",
         {{Catalogue::metalMine1, 1}, {Catalogue::solarPanels, 1}},
         0,
         20 + mine1,
         10,
         0,
         22 - 11},
        {"no energy: mines give nothing", {{Catalogue::metalMine1, 2}}, 0, 20, 10, 0, -10 * 2 * 1.21},
        {"half the energy: half the output",
         {{Catalogue::metalMine1, 2}, {Catalogue::gasRefinery1, 1}},
         // used 24.2 + 22 = 46.2; 23.1 from satellites is half
         0,
         20,
         10,
         0,
         -46.2},
        {"satellites power the mines",
         {{Catalogue::metalMine1, 2}, {Catalogue::gasRefinery1, 1}},
         2,
         20 + mine2 * (40 / 46.2),
         10,
         11 * (40 / 46.2),
         40 - 46.2},
    };
    // The flag passed to the rates stands for the ozone problem; false keeps its halving out, so
    // that energy alone decides here.
    for (const auto& test : cases) {
        Production production(test.levels, test.satellites, 0);
        EXPECT_NEAR(production.metalPerHour(false), test.metal, 1e-9) << test.what;
        EXPECT_NEAR(production.crystalPerHour(false), test.crystal, 1e-9) << test.what;
        EXPECT_NEAR(production.gasPerHour(false), test.gas, 1e-9) << test.what;
        EXPECT_NEAR(production.energyProduced() - production.energyUsed(), test.freeEnergy, 1e-9) << test.what;
    }
}

TEST(ProductionTest, StocksStopAtTheirCapsButAStockAboveACapStays)
{
    // The mine adds about 798 metal an hour, so 15990 would pass the cap of 16000 and must stop
    // there. Crystal has no storage building and keeps the cap of 10000.
    Production production({{Catalogue::metalMine1, 10}, {Catalogue::solarPanels, 20}, {Catalogue::metalStorage, 1}}, 0,
                          0);
    EXPECT_DOUBLE_EQ(production.metalCap(), 16000);
    EXPECT_DOUBLE_EQ(production.crystalCap(), 10000);
    PlanetStock below{15990, 0, 0, 100};
    EXPECT_DOUBLE_EQ(production.advance(below, 3600).metal, 16000);
    PlanetStock above{50000, 20000, 0, 100};
    auto later = production.advance(above, 10 * 3600);
    EXPECT_DOUBLE_EQ(later.metal, 50000);
    EXPECT_DOUBLE_EQ(later.crystal, 20000);
    EXPECT_DOUBLE_EQ(production.advance(below, 0).metal, 15990);
}

TEST(ProductionTest, NuclearPlantBurnsGasDownToZero)
{
    Production production({{Catalogue::nuclearPlant, 1}}, 0, 0);
    EXPECT_NEAR(production.gasPerHour(false), -11, 1e-9);
    // Half an hour burns 5.5 gas, just what is there. In the next line a full hour would burn 11
    // out of 5, and the stock must stop at zero.
    EXPECT_NEAR(production.advance({0, 0, 5.5, 100}, 1800).gas, 0, 1e-9);
    EXPECT_DOUBLE_EQ(production.advance({0, 0, 5, 100}, 3600).gas, 0);
}

TEST(ProductionTest, OzoneFallsWithRefineriesAndHalvesOutputOnceBelowTheProblemLine)
{
    // Refineries at 10 + 10 levels lose 0.4 ozone an hour; Ecology 10 halves that.
    std::map<int, int> levels = {{Catalogue::gasRefinery1, 10},
                                 {Catalogue::gasRefinery2, 10},
                                 {Catalogue::nuclearPlant, 0},
                                 {Catalogue::solarPanels, 30}};
    Production polluting(levels, 0, 0);
    EXPECT_NEAR(polluting.ozoneLossPerHour(), 0.4, 1e-12);
    EXPECT_NEAR(Production(levels, 0, 10).ozoneLossPerHour(), 0.2, 1e-12);

    double full = polluting.gasPerHour(false);
    EXPECT_NEAR(polluting.gasPerHour(true), full / 2, 1e-9);
    // From ozone 21 the line is crossed after 2.5 hours: 2.5 h at full, 7.5 h at half output.
    auto later = polluting.advance({0, 0, 0, 21}, 10 * 3600);
    // Ozone goes on falling at 0.4 an hour while the output is halved: 21 - 0.4 × 10 = 17.
    EXPECT_NEAR(later.ozone, 17, 1e-9);
    EXPECT_NEAR(later.gas, full * 2.5 + full / 2 * 7.5, 1e-6);
    EXPECT_TRUE(Production::ozoneProblem(later.ozone));
    EXPECT_TRUE(Production::ozoneWarning(49.9));
    EXPECT_FALSE(Production::ozoneWarning(50));
    EXPECT_DOUBLE_EQ(polluting.advance({0, 0, 0, 1}, 100 * 3600).ozone, 0);
}

}  // namespace
