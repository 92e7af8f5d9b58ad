/*
 * Checks how the server's planet objects become Planet records and how a reply becomes a list.
 * Planet::fromJson reads one object and works out its ratios; buildPlanetList calls for one record
 * per member and replaces the caller's list. The tests feed both from one complete sample object,
 * changed in one place where a failure is wanted. A value that cannot be read throws, and the list
 * then keeps only the planets before it.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/JsonValue.h"
#include "shell/Planet.h"

namespace {

kv::JsonValue json(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : kv::JsonValue();
}

// A whole planet object as the server writes it, with `extra` replacing or adding members.
std::string planet(const std::string& name, const std::string& id, const std::string& extra = "")
{
    // Numbers appear both plain and quoted, since the reader has to accept either form.
    std::string text = R"({"name":")" + name + R"(","picture":"7","ozone":"55","id":")" + id +
                       R"(","metal":500,"crystal":"300","gas":0,"pop":"200","pop_used":50,)"
                       R"("defence_pop_used":"20","free_energy":-15,"recycle":"1200","c1":"3","c2":145,)"
                       R"("c3":"7","storage_used_percent":"12.5","ozone_problem":false,"ozone_warning":true,)"
                       R"("is_team":"0","max_metal":"1000","max_crystal":0,"max_gas":"0")";
    // The extra members go last, so a repeated key such as "metal" has to win over the earlier one
    // for the failing cases to work.
    if (!extra.empty()) text += "," + extra;
    return text + "}";
}

TEST(PlanetTest, ReadsEveryKeyAndTheRatiosByFloatingDivision)
{
    Planet p = Planet::fromJson(json(planet("Vega Prime", "88")));
    EXPECT_EQ(p.name, "Vega Prime");
    EXPECT_EQ(p.pictureId, "7");
    EXPECT_EQ(p.ozone, 55);
    EXPECT_EQ(p.id, "88");
    EXPECT_EQ(p.metal, 500);
    EXPECT_EQ(p.crystal, 300);
    EXPECT_EQ(p.gas, 0);
    EXPECT_EQ(p.pop, 200);
    EXPECT_EQ(p.popUsed, 50);
    EXPECT_EQ(p.defPopUsed, 20);
    EXPECT_EQ(p.energy, -15);
    EXPECT_EQ(p.recycle, 1200);
    EXPECT_EQ(p.coordinatesText(), "3:145:7");
    EXPECT_FLOAT_EQ(p.storage, 12.5f);
    EXPECT_FALSE(p.ozoneProblem);
    EXPECT_TRUE(p.ozoneWarning);
    EXPECT_EQ(p.IsTeam, 0);
    EXPECT_FALSE(p.isAttacked);
    // Each ratio is amount by maximum: 500 / 1000 is 0.5. A maximum of zero is not guarded
    // against, so code that shows these ratios must expect infinity and NaN.
    EXPECT_DOUBLE_EQ(p.metalPercent, 0.5);
    EXPECT_TRUE(std::isinf(p.crystalPercent)) << "300 / 0";
    EXPECT_TRUE(std::isnan(p.gasPercent)) << "0 / 0";
    EXPECT_DOUBLE_EQ(p.popUsedPercent, 0.25);
    // Both population ratios share the total pop of 200: 50 / 200 for the used part and 20 / 200
    // for defence.
    EXPECT_DOUBLE_EQ(p.defPopPercent, 0.1);
}

TEST(PlanetTest, WithoutANameEverythingStaysEmpty)
{
    // Not even the keys that would fail are read.
    Planet p = Planet::fromJson(json(R"({"id":"5","metal":"lots","c1":"3"})"));
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.id, "");
    EXPECT_EQ(p.metal, 0);
    EXPECT_EQ(p.coordinatesText(), "0:0:0");
    // The ratios are skipped too; 0 / 0 would have given NaN here.
    EXPECT_EQ(p.metalPercent, 0);
}

TEST(PlanetTest, ABadValueFailsTheBuild)
{
    const std::string bad[] = {
        planet("A", "1", R"("metal":"12.5")"),           // not a whole number
        planet("A", "1", R"("c2":"north")"),             // nor this
        planet("A", "1", R"("ozone_problem":"false")"),  // a text, not a JSON boolean
        planet("A", "1", R"("metal":"99999999999")"),    // beyond the record's whole numbers
        R"({"name":"A","picture":"1"})",                 // a missing key
    };
    for (const auto& text : bad) EXPECT_THROW(Planet::fromJson(json(text)), kv::JsonReadError) << text;
}

TEST(PlanetTest, TheListKeepsReplyOrderAndEachPlanetsOwnId)
{
    // The list starts with three blank planets, to show that a reply replaces them and does not
    // add to them.
    std::vector<Planet> planets(3);
    // The keys 17 and 4 are out of numeric order on purpose: the list follows the reply and does
    // not sort. The ids come from inside each object, not from these keys.
    buildPlanetList(json(R"({"17":)" + planet("First", "a-1") + R"(,"4":)" + planet("Second", "b-2") + "}"), planets);
    ASSERT_EQ(planets.size(), 2u);
    EXPECT_EQ(planets[0].name, "First");
    EXPECT_EQ(planets[0].id, "a-1");
    EXPECT_EQ(planets[1].name, "Second");
    EXPECT_EQ(planets[1].id, "b-2");

    buildPlanetList(json("[]"), planets);
    EXPECT_TRUE(planets.empty()) << "an array is the server's empty list";
}

TEST(PlanetTest, AFailingPlanetCutsTheListAtThePlanetsBeforeIt)
{
    std::vector<Planet> planets(5);
    std::string reply = R"({"1":)" + planet("First", "1") + R"(,"2":)" + planet("Second", "2", R"("gas":"x")") +
                        R"(,"3":)" + planet("Third", "3") + "}";
    // The second planet fails, so the third is never added although it is valid.
    EXPECT_THROW(buildPlanetList(json(reply), planets), kv::JsonReadError);
    ASSERT_EQ(planets.size(), 1u) << "no empty slot for the failed planet or the ones after it";
    EXPECT_EQ(planets[0].name, "First");

    for (const char* notAList : {R"("Player not found")", "null", R"({"1":42})"}) {
        // Refilled for each case, so an empty list afterwards shows that the old planets are
        // dropped even when the reply is refused.
        planets.assign(2, Planet{});
        EXPECT_THROW(buildPlanetList(json(notAList), planets), kv::JsonReadError) << notAList;
        EXPECT_TRUE(planets.empty()) << notAList;
    }
}

}  // namespace
