// The fleet form as the server receives it, built without a network.
#include <gtest/gtest.h>

#include "api/FleetForm.h"

namespace {

// The ships are written in the order of the list, not by id: 7 chosen before 5 stays before 5. The
// race id wraps them as the single outer key, and a fleet without ships still gives that key with
// an empty object. The text is compared exactly, down to the space after the outer colon.
TEST(FleetFormTest, ShipFieldKeepsTheOrderShipsWereChosenIn)
{
    const struct {
        OrderedTextMap ships;
        const char* race;
        const char* expected;
    } cases[] = {
        {{{"5", "10"}, {"7", "1"}}, "2", R"({"2": {"5":"10","7":"1"}})"},
        {{{"7", "1"}, {"5", "10"}}, "2", R"({"2": {"7":"1","5":"10"}})"},
        {{{"12", "1"}}, "3", R"({"3": {"12":"1"}})"},
        {{}, "2", R"({"2": {}})"},
    };
    for (const auto& c : cases) EXPECT_EQ(FleetForm::shipField(c.race, c.ships), c.expected);
    // Commander ships are written without quotes and without a race. The flag adds a comma before
    // the closing brace, even after a single entry.
    EXPECT_EQ(FleetForm::commanderShipField({{"11", "0"}}, false), "{11:0}");
    EXPECT_EQ(FleetForm::commanderShipField({{"11", "0"}}, true), "{11:0,}");
}

// Metal is loaded first, then crystal, then gas, each taking at most what is left. With room for
// 1000, 800 metal leaves 200, so 300 crystal is cut to 200 and gas gets 0. A negative amount
// counts as 0 and frees no room: -500 metal leaves the full 1000, of which crystal takes 900 and
// gas 100.
TEST(FleetFormTest, CargoIsClampedInOrderAndNeverNegative)
{
    const struct {
        // The amounts need 64 bits: the last case sends 3,000,000,000 metal, more than a signed
        // 32-bit integer can hold.
        long long capacity, metal, crystal, gas;
        FleetCargo sent;
    } cases[] = {
        {1000, 800, 300, 50, {800, 200, 0}},
        {0, 800, 300, 50, {0, 0, 0}},
        {2000, 5000, 10, 10, {2000, 0, 0}},
        {1000, -500, 900, 900, {0, 900, 100}},
        {9'000'000'000'000LL, 3'000'000'000LL, 0, 0, {3'000'000'000LL, 0, 0}},
    };
    for (const auto& c : cases) {
        FleetCargo sent = FleetForm::clampCargo(c.capacity, c.metal, c.crystal, c.gas);
        EXPECT_EQ(sent.metal, c.sent.metal) << c.capacity;
        EXPECT_EQ(sent.crystal, c.sent.crystal) << c.capacity;
        EXPECT_EQ(sent.gas, c.sent.gas) << c.capacity;
    }
}

TEST(FleetFormTest, TheFormCarriesItsNineteenFieldsWithSpeedInTenthsAndTheFlightTime)
{
    // Planet "+0042" must come out as 42 and speed "70" as 7, while the 10 is passed on unchanged.
    // The capacity of 1000 cuts the 300 crystal to 200 and the 50 gas to 0.
    FleetForm::SendInput in{"kvt", "3",          "+0042",       "attack",
                            "2",   {{"3", "4"}}, {{"11", "0"}}, {"2", "45", "7"},
                            "800", "300",        "50",          {1000, "70", "10", 2, 30}};
    auto fields = FleetForm::sendFields(in);
    ASSERT_TRUE(fields);
    // The battle_rounds value of 12 and the zeros for scrap and scrap_motivation have no
    // counterpart in the input.
    const kv::FormFields expected{{"game_id", "kvt"},
                                  {"world_id", "3"},
                                  {"planet_id", "42"},
                                  {"ship", R"({"2": {"3":"4"}})"},
                                  {"commanderShip", "{11:0}"},
                                  {"type", "attack"},
                                  {"c1", "2"},
                                  {"c2", "45"},
                                  {"c3", "7"},
                                  {"speed", "7"},
                                  {"speed_motivation", "10"},
                                  {"metal", "800"},
                                  {"crystal", "200"},
                                  {"gas", "0"},
                                  {"scrap", "0"},
                                  {"battle_rounds", "12"},
                                  {"scrap_motivation", "0"},
                                  {"flight_hours", "2"},
                                  {"flight_minutes", "30"}};
    EXPECT_EQ(*fields, expected);
    // A number that cannot be read yields no form at all rather than a form with a zero in it.
    // Empty text, letters, a fraction and a double sign are all refused.
    for (const char* bad : {"", "x", "1.5", "+-3"}) {
        FleetForm::SendInput wrong = in;
        wrong.values.speed = bad;
        EXPECT_FALSE(FleetForm::sendFields(wrong)) << "speed " << bad;
        // Starts again from the good input; otherwise the bad speed would still be there and could
        // cause the refusal by itself.
        wrong = in;
        wrong.metal = bad;
        EXPECT_FALSE(FleetForm::sendFields(wrong)) << "metal " << bad;
    }
}

}  // namespace
