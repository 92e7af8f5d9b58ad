// The home screen of the real client against the demo universe: the demo player's three planets
// with their markers, one planet's resources, and the way back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerOptions.h"
#include "support/DemoClientTest.h"

namespace {

using nlohmann::json;

class HomeScreenTest : public kvtest::DemoClientTest {
protected:
    void SetUp() override { startClient(); }
};

TEST_F(HomeScreenTest, TheDemoPlayerSeesHisPlanetsOpensOneAndComesBack)
{
    logInAsTheDemoPlayer();
    // The third row comes with the first complete poll.
    ASSERT_EQ(ask("waitfor PlanetList/Content/Planet[3] visible 30"), "ok");
    // Each row fills itself in once it has started.
    for (const char* row : {"Planet[1]", "Planet[2]", "Planet[3]"})
        ASSERT_EQ(ask(std::string("waitfor PlanetList/Content/") + row +
                      "/PlanetInfoHolder/PlanetInfo/NamePlate/"
                      "PlanetName text~=( 30"),
                  "ok");

    json content = dump("gameView/PlanetList/Content");
    ASSERT_EQ(content["children"].size(), 3u) << content.dump(1);
    int attacked = 0, ozone = 0;
    const std::regex storage(R"(\d+(\.\d)?%)");
    for (const auto& row : content["children"]) {
        EXPECT_EQ(row["shown"], true);
        EXPECT_TRUE(std::regex_match(text(row, "PlanetInfoHolder/PlanetInfo/StorageHolder/StoragePercent"), storage))
            << row.dump(1);
        EXPECT_TRUE(std::regex_search(text(row, "PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName"),
                                      std::regex(R"(.+\n\(\d+:\d+:\d+\))")));
        attacked += shown(row, "PlanetInfoHolder/WarningsInfo/Attacks");
        ozone += shown(row, "PlanetInfoHolder/WarningsInfo/OzoneWarning");
    }
    EXPECT_EQ(attacked, 1) << "one planet under attack";
    EXPECT_EQ(ozone, 1) << "one planet short of ozone";

    json view = dump("gameView");
    EXPECT_TRUE(shown(view, "attackedPanel"));
    EXPECT_FALSE(shown(view, "safePanel"));
    EXPECT_TRUE(std::regex_match(text(view, "attackedPanel/attackTime"), std::regex(R"(\d\d:\d\d:\d\d)")))
        << text(view, "attackedPanel/attackTime");
    EXPECT_EQ(dump("background")["sprite"], "images/Backgrounds/attacked");

    ASSERT_EQ(ask("click PlanetList/Content/Planet[1]"), "ok");
    ASSERT_EQ(ask("waitfor planetView visible 10"), "ok");
    // Showing the view fills it from the planet list at once.
    json planet = dump("planetView");
    EXPECT_EQ(text(planet, "Header/PlanetNameContainer/PlanetName"),
              text(content["children"][0], "PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName"));
    const std::regex whole(R"(-?\d+)");
    for (const char* panel : {"Metal", "Minerals", "Gas", "Energy", "Scrap", "Hangar"})
        EXPECT_TRUE(
            std::regex_match(text(planet, std::string("Resources/") + panel + "Panel/" + panel + "Amount"), whole))
            << panel;
    const json* metalBar = child(planet, "Resources/MetalPanel/MetalProgress/MetalProgressBar");
    const json* metalFrame = child(planet, "Resources/MetalPanel/MetalProgress");
    ASSERT_TRUE(metalBar && metalFrame);
    double share = (*metalBar)["size"][0].get<double>() / (*metalFrame)["size"][0].get<double>();
    EXPECT_GT(share, 0) << "the demo planets hold metal";
    EXPECT_LE(share, 1);
    // The capsules come with the view's own first refresh, a reply that may still be on its way.
    const std::string capsules = "planetView/Account/Row/CapsulesAmountHolder/CapsulesAmount";
    auto textOf = [&](const std::string& path) { return dump(path).value("text", std::string("<none>")); };
    std::string count = textOf(capsules);
    for (int tries = 0; tries < 100 && !std::regex_match(count, whole); ++tries) {
        ASSERT_EQ(ask("wait 0.1"), "ok");
        count = textOf(capsules);
    }
    EXPECT_TRUE(std::regex_match(count, whole)) << count;

    ASSERT_EQ(ask("click OnPlanetClicked"), "ok");
    ASSERT_EQ(ask("waitfor gameView visible 10"), "ok");
    EXPECT_EQ(ask("waitfor planetView hidden 1"), "ok");
    EXPECT_EQ(dump("gameView/PlanetList/Content")["children"].size(), 3u) << "no row twice";
}

// The galaxy search opens over the planet view and leaves it the current view: once the search
// is closed, the buildings list takes the planet view's place instead of opening beneath it.
TEST_F(HomeScreenTest, AfterTheGalaxySearchTheBuildingsReplaceThePlanetView)
{
    logInAsTheDemoPlayer();
    // A row takes its planet when it starts, the frame after it is made.
    ASSERT_EQ(ask("waitfor PlanetList/Content/Planet[1]/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName text~=( 30"),
              "ok");
    ASSERT_EQ(ask("click PlanetList/Content/Planet[1]"), "ok");
    ASSERT_EQ(ask("waitfor planetView visible 10"), "ok");
    ASSERT_EQ(ask("click searchFunction"), "ok");
    ASSERT_EQ(ask("waitfor searchView visible 10"), "ok");
    ASSERT_EQ(ask("click searchBack"), "ok");
    ASSERT_EQ(ask("waitfor searchView hidden 10"), "ok");
    ASSERT_EQ(ask("click OnBuildingsClicked"), "ok");
    EXPECT_EQ(ask("waitfor actionView visible 10"), "ok");
    EXPECT_EQ(ask("waitfor planetView hidden 1"), "ok") << "not left shown and refreshing under the list";
}

}  // namespace
