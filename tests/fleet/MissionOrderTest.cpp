// What each mission's "Fleets_Send" carries from the wizard's state.
#include <gtest/gtest.h>

#include "fleet/MissionOrder.h"

namespace {

// Fills one wizard, then changes only its mission from case to case and compares the order that
// MissionOrder::of builds. Cargo and flight time are all set to something other than zero, so a
// "0" in an order shows that the mission leaves the value out, not that nothing was entered.
TEST(MissionOrderTest, EachMissionSendsItsShipsTargetCargoAndFlightTime)
{
    MissionOrder::Wizard wizard;
    wizard.ships = {{"3", "4"}, {"1", "2"}};
    wizard.chosen = {"2", "17", "9"};
    // Differs from the chosen target in all three coordinates, so an order sent to the wrong one
    // cannot pass.
    wizard.home = {"1", "14", "5"};
    wizard.metal = "1000", wizard.crystal = "500", wizard.gas = "200";
    wizard.flightMinutes = 30, wizard.flightHours = 2;
    // Espionage sends this single entry in place of the chosen ships, which contain no "12".
    const OrderedTextMap chosenShips = wizard.ships, spy = {{"12", "1"}};
    const std::vector<std::string> chosen = wizard.chosen, home = wizard.home;
    struct Case {
        MissionType mission;
        MissionOrder expected;
    };
    auto plain = [&](const char* type) { return MissionOrder{type, chosenShips, chosen, "0", "0", "0", "0", "0"}; };
    // Adds the wizard's cargo to the plain order; the flight time stays "0", since spaceTrip alone
    // carries it.
    auto laden = [&](const char* type) {
        return MissionOrder{type, chosenShips, chosen, "1000", "500", "200", "0", "0"};
    };
    // spaceTrip is also the one case that goes to the home coordinates. A cargo screen does not
    // imply cargo in the order: attack has one according to MissionModel::hasCargoScreen, yet it
    // is expected to send zeros.
    const std::vector<Case> cases = {
        {spaceTrip, {"spaceTrip", chosenShips, home, "1000", "500", "200", "30", "2"}},
        {attack, plain("attack")},
        {transport, laden("transport")},
        {espionage, {"espionage", spy, chosen, "0", "0", "0", "0", "0"}},
        {station, laden("station")},
        {colonize, plain("colonise")},
        {pirate, plain("pirate")},
        {astroploation, plain("astroploatation")},
        {recycle, plain("recycle")},
        {sunSupport, plain("sunSupport")},
        {renegadeEspionage, plain("renegadesEspionage")},
        {renegadeAttack, plain("renegadesAttack")},
    };
    for (const Case& c : cases) {
        wizard.mission = c.mission;
        MissionOrder order = MissionOrder::of(wizard);
        EXPECT_EQ(order.type, c.expected.type) << c.expected.type;
        EXPECT_EQ(order.ships, c.expected.ships) << c.expected.type;
        EXPECT_EQ(order.target, c.expected.target) << c.expected.type;
        EXPECT_EQ((std::vector<std::string>{order.metal, order.crystal, order.gas}),
                  (std::vector<std::string>{c.expected.metal, c.expected.crystal, c.expected.gas}))
            << c.expected.type << ": cargo";
        // Minutes come first, so the space trip compares as "30:2".
        EXPECT_EQ(order.flightMinutes + ":" + order.flightHours,
                  c.expected.flightMinutes + ":" + c.expected.flightHours)
            << c.expected.type << ": flight time";
    }
}

}  // namespace
