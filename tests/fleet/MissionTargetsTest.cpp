// Which galaxy objects each mission's target screen lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fleet/MissionTargets.h"

namespace {

// Parses one literal reply and hands it to MissionTargets::of once per mission, flattening each
// target to a line of text. The reply holds asteroids and scrap fields both with and without
// scrap, plus a renegade, so the filter by type and the filter by scrap both show in the result.
TEST(MissionTargetsTest, EachMissionListsItsObjectsWithScrapWhereItNeedsIt)
{
    auto reply =
        kv::JsonValue::parse(R"({"objects":[)"
                             R"({"type":"asteroid","scrap":"0","next_change":"soon","c1":"1","c2":"2","c3":"3"},)"
                             R"({"type":"asteroid","scrap":"40","next_change":"later","c1":"1","c2":"2","c3":"4"},)"
                             R"({"type":"scrap","scrap":"0","c1":"2","c2":"5","c3":"6"},)"
                             R"({"type":"scrap","scrap":"900","c1":"2","c2":"5","c3":"7"},)"
                             R"({"type":"renegade","scrap":"0","leaving":"never","c1":"3","c2":"8","c3":"9"}]})");
    // The loop dereferences the reply, so a failed parse has to end the test here.
    ASSERT_TRUE(reply);
    struct Case {
        MissionType mission;
        std::vector<std::string> rows;  // name | score | coordinates
    };
    // The asteroid at 1:2:3 has scrap "0" and drops out, while the one at 1:2:4 stays with 40. The
    // renegade is listed despite its "0", because scrap is no condition there.
    const std::vector<Case> cases = {
        {astroploation, {"Scrap: 40|Changes:later|1:2:4"}},
        {recycle, {"Scrap: 900||2:5:7"}},
        {renegadeAttack, {"renegade|Leaving: never|3:8:9"}},
        {renegadeEspionage, {"renegade|Leaving: never|3:8:9"}},
        {attack, {}},
        {colonize, {}},
        {transport, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        for (const auto& t : MissionTargets::of(*reply, c.mission))
            rows.push_back(t.name + "|" + t.score + "|" + t.c1 + ":" + t.c2 + ":" + t.c3);
        EXPECT_EQ(rows, c.rows) << MissionModel::wireName(c.mission);
        // This equivalence holds only while the reply contains a fitting row for each mission that
        // wants objects.
        EXPECT_EQ(MissionTargets::wanted(c.mission).has_value(), !c.rows.empty()) << MissionModel::wireName(c.mission);
    }
}

}  // namespace
