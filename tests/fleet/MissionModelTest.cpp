// The missions' names, buttons, offered ships and screens; the fleet row's times; the galaxy steps.
#include <gtest/gtest.h>

#include <climits>

#include "fleet/DataObject_FleetActivity.h"
#include "fleet/FleetReplies.h"
#include "fleet/GalaxyReplies.h"
#include "fleet/MissionModel.h"
#include "fleet/SearchWindow_Parent.h"
#include "fleet/ShipList.h"

namespace {

// Calls the rules directly with literal values, so no client or server has to run. The mission
// table turns a button number into a mission and feeds that mission to the name, cargo and ship
// checks. The later tests pin the edges of time texts, system steps, picture paths and cargo sums,
// where input is held at a limit or refused.
TEST(MissionModelTest, ButtonsWireNamesCargoScreensAndShips)
{
    const struct {
        int button;
        MissionType mission;
        const char* wire;
        bool cargo;
        // One ship number the mission offers and one it does not; -1 means the row names no
        // refused ship, and the loop skips that check.
        int offered, refused;
    } cases[] = {
        {0, spaceTrip, "spaceTrip", true, 1, 13},
        {1, attack, "attack", true, 13, -1},
        {2, transport, "transport", true, 11, 3},
        {3, espionage, "espionage", false, 12, 1},
        {4, station, "station", true, 13, -1},
        {5, colonize, "colonise", true, 10, 1},
        {6, pirate, "pirate", true, 3, 4},
        {7, astroploation, "astroploatation", false, 11, 1},
        {8, recycle, "recycle", false, 11, 2},
        {9, renegadeEspionage, "renegadesEspionage", false, 12, 3},
        {10, renegadeAttack, "renegadesAttack", true, 13, -1},
        {11, sunSupport, "sunSupport", false, 13, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MissionModel::missionForButton(c.button), c.mission) << c.button;
        EXPECT_STREQ(MissionModel::wireName(c.mission), c.wire);
        EXPECT_EQ(MissionModel::hasCargoScreen(c.mission), c.cargo) << c.wire;
        EXPECT_TRUE(MissionModel::offersShip(c.mission, c.offered)) << c.wire;
        if (c.refused > 0) EXPECT_FALSE(MissionModel::offersShip(c.mission, c.refused)) << c.wire;
    }
    // Buttons run from 0 to 11, so 12 and -1 are the first numbers outside on either side and must
    // give no value.
    EXPECT_FALSE(MissionModel::missionForButton(12));
    EXPECT_FALSE(MissionModel::helpText(-1));
    EXPECT_NE(MissionModel::helpText(11)->find("Protect the Suns"), std::string::npos);
}

TEST(MissionModelTest, DurationsAndGalaxySteps)
{
    // Hours, minutes and seconds without leading zeros: 3725 = 1 * 3600 + 2 * 60 + 5. A negative
    // time counts as zero.
    EXPECT_EQ(FleetReplies::duration(3725), "1:2:5");
    EXPECT_EQ(FleetReplies::duration(59), "0:0:59");
    EXPECT_EQ(FleetReplies::duration(7384), "2:3:4");
    EXPECT_EQ(FleetReplies::duration(-5), "0:0:0");
    // Leaving the range at either end gives 1: 99 + 1 starts over, while 1 - 1 and 4 - 999 stop at
    // the first system and do not wrap to 99.
    EXPECT_EQ(SearchWindow_Parent::steppedSystem(99, 1), 1);
    EXPECT_EQ(SearchWindow_Parent::steppedSystem(1, -1), 1);
    EXPECT_EQ(SearchWindow_Parent::steppedSystem(4, -999), 1);
    EXPECT_EQ(SearchWindow_Parent::steppedSystem(49, 1), 50);
    // The argument is JSON text, quotes included. The ending .png is dropped from the path, and a
    // text without it gives no picture.
    EXPECT_EQ(GalaxyReplies::planetPicture(R"("planets/planet_12.png")"), "images/Planets/planet_12");
    EXPECT_FALSE(GalaxyReplies::planetPicture(R"("short")"));
    EXPECT_FALSE(GalaxyReplies::planetPicture(R"("planets/planet_12")"));
}

TEST(MissionModelTest, CargoCapacityHoldsAtTheLargestValueInsteadOfOverflowing)
{
    // The product is above 2,147,483,647, the most a 32-bit int holds, so it has to be formed in
    // 64 bits.
    EXPECT_EQ(ShipList::addCargo(0, 25000, 100000), 2'500'000'000LL);
    EXPECT_EQ(ShipList::addCargo(10, -5, 3), 10);
    // Only 1 more fits here, so adding 1,000,000 must stop at the limit; signed overflow would be
    // undefined behaviour.
    EXPECT_EQ(ShipList::addCargo(LLONG_MAX - 1, 1000, 1000), LLONG_MAX);
}

}  // namespace
