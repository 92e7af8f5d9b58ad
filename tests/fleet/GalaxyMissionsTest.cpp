// Which missions the galaxy search offers for what stands at a position, button by button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fleet/GalaxyMissions.h"

namespace {

// Walks a table of galaxy objects and checks the captions, the number of buttons shown at first,
// and the mission behind each button number. Captions come from GalaxyMissions::of and missions
// from the separate call GalaxyMissions::mission, so both lists in a row must keep the same order
// for a button to start what its caption says.
TEST(GalaxyMissionsTest, EachObjectOffersItsMissionsInButtonOrder)
{
    struct Case {
        GalaxyObject object;
        std::vector<std::string> captions;  // buttons 1..
        std::vector<MissionType> missions;
        // A count of buttons, not an index. `more` is true where the captions outnumber it: 3
        // against 2 for the renegade, but 1 against 1 for the asteroid.
        std::size_t shownFirst;
        bool more;
    };
    const std::vector<Case> cases = {
        {planetEnemy, {"Attack", "Pirate", "Recycle", "Espion."}, {attack, pirate, recycle, espionage}, 1, true},
        {planetPlayer, {"Station", "Transp."}, {station, transport}, 1, true},
        {renegade, {"Attack", "Espion.", "Recycle"}, {renegadeAttack, renegadeEspionage, recycle}, 2, true},
        {asteroid, {"Astrop."}, {astroploation}, 1, false},
        {empty, {"Colonize"}, {colonize}, 1, false},
        {sun, {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        GalaxyMissions::Offer offer = GalaxyMissions::of(c.object);
        std::vector<std::string> captions;
        for (const auto& button : offer.buttons) captions.emplace_back(button.caption);
        EXPECT_EQ(captions, c.captions) << c.object;
        EXPECT_EQ(offer.shownFirst, c.shownFirst) << c.object;
        EXPECT_EQ(offer.hasMore(), c.more) << c.object;
        // Button numbers start at 1, so 0 must give no mission, and 5 lies past even the four
        // buttons of planetEnemy.
        for (int button = 0; button <= 5; ++button) {
            std::optional<MissionType> expected;
            if (button >= 1 && static_cast<std::size_t>(button) <= c.missions.size()) expected = c.missions[button - 1];
            EXPECT_EQ(GalaxyMissions::mission(c.object, button), expected) << c.object << " button " << button;
        }
    }
}

}  // namespace
