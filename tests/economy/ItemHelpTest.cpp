// The help texts by kind and id, and the popup texts of the commander ships.
#include <gtest/gtest.h>

#include "economy/CreateComShipElement.h"
#include "economy/ItemHelp.h"

namespace {

// Asks each help table for its ids and for some beyond both ends, then compares chosen texts and
// the commander ship popup texts letter by letter. The lookups return an empty optional for an id
// without a text, so the first test can probe any number, while the later ones read the value
// directly and need ids that exist.
TEST(ItemHelpTest, EachTableHasItsIdsAndNoOthers)
{
    struct Case {
        std::optional<std::string> (*table)(int);
        int last;
        std::vector<int> missing;
    };
    // The last id of each table and the gaps inside it. Buildings, for example, run from 1 to 23
    // without 18. A text added to or removed from a table has to be matched here.
    const Case cases[] = {{&ItemHelp::building, 23, {18}},
                          {&ItemHelp::ship, 13, {}},
                          {&ItemHelp::science, 23, {16}},
                          {&ItemHelp::defence, 10, {3}}};
    for (const Case& c : cases) {
        // Starts below the first id and ends two past the last, so for ships it asks -1 to 15 and
        // expects texts for 1 to 13.
        for (int id = -1; id <= c.last + 2; ++id) {
            bool expected =
                id >= 1 && id <= c.last && std::find(c.missing.begin(), c.missing.end(), id) == c.missing.end();
            EXPECT_EQ(c.table(id).has_value(), expected) << id;
        }
    }
}

TEST(ItemHelpTest, QuotedTextsAreVerbatim)
{
    // Spacing, capitals and the space at the end are part of the expected text, so tidying the
    // wording breaks the test.
    EXPECT_EQ(*ItemHelp::building(8),
              "Solar Absorber/ Infrared Transbot / Solar panels: This building produces energy for your planet using "
              "the Solar Rays. No requirements are needed. Upgrade levels to produce higher levels of energy. ");
    EXPECT_EQ(*ItemHelp::science(9),
              "Jet Engines : Increases ships Speed by 15% with each level. Requires Experimental facility / Overmind / "
              "Laboratory LEVEL 7, Chemistry LEVEL 6, and Ships Defense 5. ");
    EXPECT_EQ(*ItemHelp::defence(2),
              "Laser Tissue, Laser turret, Laser Matrix: Requires Shipyard LEVEL 3 and Physics LEVEL 2. These special "
              "lasers have higher life points than the previous version of laser units.");
    EXPECT_EQ(*ItemHelp::ship(12),
              "These ships are used to to Spy other planets. This small unit is capable of small hyperspace jumps "
              "leading to unbelievable velocity.\n\nRequirements: \nLevel 3 of Shipyard, Level 3 fuel cells and Level "
              "2 Espionage. ");
}

TEST(ItemHelpTest, CommanderShipPopupTexts)
{
    // The fields are text and appear in the sentences just as they are. Within each sentence the
    // values differ, so two swapped fields would show.
    CommanderShip ship;
    ship.RepairTime = "1800";
    ship.RepairMetal = "10000";
    ship.RepairCrystal = "5000";
    ship.RepairGas = "2500";
    ship.RepairCredits = "5";
    ship.UpgTime = "7200";
    ship.UpgMetal = "4";
    ship.UpgCrystal = "3";
    ship.UpgGas = "2";
    ship.UpgCredits = "1";
    EXPECT_EQ(CreateComShipElement::repairText(ship),
              "Normal repair will last 1800 and cost you 10000 Metal, 5000 Crystal and 2500 Gas. Or choose instant "
              "repair for 5 Credits!");
    // This sentence has "seconds" after the time; the repair sentence has not.
    EXPECT_EQ(CreateComShipElement::upgradeText(ship),
              "Normal upgrade will last 7200 seconds and cost you 4 Metal, 3 Crystal and 2 Gas. Or choose buy instant "
              "upgrade for 1 Credits!");
}

}  // namespace
