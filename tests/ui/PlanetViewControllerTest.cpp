// The planet view in the headless client: what it shows of the chosen planet, its buttons, the
// ozone check, its refresh and a chosen planet that the list no longer holds.
#include <gtest/gtest.h>

#include "ui/HomeScreenFixture.h"

namespace {

using hometest::PlanetData;

// Drives the planet view through the real list and tap, then reads the result from the scene nodes
// by path. A test calls openPlanet first; amount, barFill and barShare look only at what is
// displayed at that moment.
class PlanetViewControllerTest : public hometest::HomeScreenTest {
protected:
    // The home screen with these planets, then a tap on row `chosen`.
    void openPlanet(const std::vector<PlanetData>& planets, int chosen, int attacks = 0)
    {
        showGameView();
        std::vector<std::pair<std::string, int>> incoming;
        // Each attack names the first planet, whichever one is chosen, so `planets` must not be
        // empty when `attacks` is above 0.
        for (int k = 0; k < attacks; ++k) incoming.push_back({planets[0].id, 600});
        answer(planets, incoming);
        // Guards the index used in the tap below. ASSERT needs a function that returns void, so
        // the helper hands nothing back.
        ASSERT_GT(rows().size(), static_cast<std::size_t>(chosen));
        ASSERT_FALSE(client.router->tap(*rows()[chosen]).has_value());
        client.frame();
        // Drops the requests made while opening, so a later sentTo counts only what the test
        // itself causes.
        http.sent.clear();
    }
    std::string amount(const char* panel) const
    {
        std::string name(panel);
        // "MetalPanel" loses its last five letters and becomes "MetalAmount", giving
        // planetView/Resources/MetalPanel/MetalAmount. The cut is made without a check, so the
        // argument has to end in "Panel".
        name = name.substr(0, name.size() - std::string("Panel").size()) + "Amount";
        return client.find(std::string("planetView/Resources/") + panel + "/" + name)->text()->text();
    }
    kv::Node* barFill(const char* panel, const char* bar) const
    {
        return client.find(std::string("planetView/Resources/") + panel)->findDescendant(bar);
    }
    // The share of its frame the fill shows: its width, as far as its image draws it.
    float barShare(const char* panel, const char* bar) const
    {
        kv::Node* fill = barFill(panel, bar);
        // Both factors count: a fill half as wide as its frame and drawn to one half shows 0.25.
        // The width alone would overstate a sliver, whose node stays wider than its share.
        return fill->size().x * fill->image()->fillAmount() / fill->parent()->size().x;
    }
};

TEST_F(PlanetViewControllerTest, ShowsTheChosenPlanetItsResourcesAndTheAccount)
{
    // This comes before openPlanet, which does not ask for itself whether the fixture is ready.
    if (!ready()) GTEST_SKIP();
    player->Capsules = "6";
    // Cinder leaves minerals, energy, scrap and hangar unset, so the numbers expected for them
    // below rest on the fixture's defaults. Changing those defaults changes this test.
    openPlanet({{.name = "Aurora", .id = "12"},
                {.name = "Cinder", .id = "30", .team = 1, .metal = 750, .gas = 880, .picture = 17}},
               1, 1);
    EXPECT_TRUE(shell->planetView->shown());
    EXPECT_EQ(planetView->PlanetName->text(), "Cinder\n(2:14:1)");
    EXPECT_EQ(planetView->PlanetNameContainer->sprite(), "images/ui/planet_row_team_bg");
    EXPECT_EQ(planetView->PlanetImage->sprite(), "images/Planets/planet_17");
    EXPECT_EQ(amount("MetalPanel"), "750");
    EXPECT_EQ(amount("MineralsPanel"), "300");
    EXPECT_EQ(amount("GasPanel"), "880");
    EXPECT_EQ(amount("EnergyPanel"), "-12");
    EXPECT_EQ(amount("ScrapPanel"), "4");
    EXPECT_EQ(amount("HangarPanel"), "20");
    EXPECT_FLOAT_EQ(barShare("MetalPanel", "MetalProgressBar"), 0.75f);
    EXPECT_FLOAT_EQ(barShare("MineralsPanel", "MineralsProgressBar"), 0.25f);
    EXPECT_FLOAT_EQ(barShare("GasPanel", "GasProgressBar"), 1) << "more than the storage shows full";
    EXPECT_FLOAT_EQ(barShare("HangarPanel", "PopulationProgressBar"), 0.25f);
    EXPECT_EQ(planetView->CreditsAmount->text(), "120");
    EXPECT_EQ(planetView->StarsAmount->text(), "4");
    EXPECT_EQ(planetView->CapsulesAmount->text(), "6");
    // The one attack is aimed at Aurora while Cinder is on display, so the background must not
    // depend on the shown planet being the target.
    EXPECT_EQ(background(), "images/Backgrounds/attacked");
    for (kv::Node* control : {planetView->searchFunction, planetView->fleetActivityFunction, planetView->searchIcon,
                              planetView->fleetActivityIcon})
        EXPECT_TRUE(control->shown()) << control->path();

    // This button leads back to the game view, and the four controls that came on with the planet
    // view must go off with it.
    client.click("planetView/TopBar/OnPlanetClicked");
    EXPECT_TRUE(shell->gameView->shown());
    for (kv::Node* control : {planetView->searchFunction, planetView->fleetActivityFunction, planetView->searchIcon,
                              planetView->fleetActivityIcon})
        EXPECT_FALSE(control->active()) << control->path();

    // Back to an own planet: the own background behind the name.
    ASSERT_FALSE(client.router->tap(*rows()[0]).has_value());
    EXPECT_EQ(planetView->PlanetNameContainer->sprite(), "images/ui/planet_row_bg");
}

// Covers both ways a bar can be drawn, by width and by fill amount, and the clamping at either
// end.
TEST_F(PlanetViewControllerTest, FillBarsShowTheirShareInsideTheirFrame)
{
    if (!ready()) GTEST_SKIP();
    // Metal over its maximum, crystal a sliver of it, gas none; population less than nothing.
    openPlanet({{.name = "Aurora",
                 .id = "12",
                 .metal = 1500,
                 .maxMetal = 1000,
                 .crystal = 3,
                 .maxCrystal = 1000,
                 .gas = 0,
                 .maxGas = 800,
                 .popUsed = -5,
                 .pop = 80}},
               0);
    const std::pair<const char*, const char*> bars[] = {{"MetalPanel", "MetalProgressBar"},
                                                        {"MineralsPanel", "MineralsProgressBar"},
                                                        {"GasPanel", "GasProgressBar"},
                                                        {"HangarPanel", "PopulationProgressBar"}};
    // 1500 / 1000 is cut to 1, 3 / 1000 stays 0.003, 0 / 800 is 0, and -5 / 80 is raised to 0.
    const float shares[] = {1, 0.003f, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        auto [panel, bar] = bars[i];
        // The tolerance takes up rounding in width times fill amount but lies far below 0.003, so
        // a sliver drawn as nothing still fails.
        EXPECT_NEAR(barShare(panel, bar), shares[i], 1e-4) << bar;
        // The share says nothing of position: a fill of the right width could still be shifted out
        // of its frame, so the edges are compared on screen as well.
        kv::Rect fill = barFill(panel, bar)->screenRect(), frame = barFill(panel, bar)->parent()->screenRect();
        EXPECT_GE(fill.x, frame.x) << bar;
        EXPECT_LE(fill.x + fill.w, frame.x + frame.w + 0.01f) << bar << " reaches past its frame";
    }
    // The sliver keeps the width of the fill's rounded ends and shows its share of them.
    kv::Node* sliver = barFill("MineralsPanel", "MineralsProgressBar");
    const kv::Image& image = *sliver->image();
    // The two borders are the least width the fill may take, so the tiny share has to come from a
    // fill amount below 1.
    EXPECT_FLOAT_EQ(sliver->size().x, image.borderLeft + image.borderRight);
    EXPECT_LT(image.fillAmount(), 1);
    // A full bar is drawn whole, so its share of 1 comes from the width alone.
    EXPECT_FLOAT_EQ(barFill("MetalPanel", "MetalProgressBar")->image()->fillAmount(), 1);
}

// The galaxy search opens over the planet view, which stays the current view: after the search
// is closed, an economy list replaces the planet view rather than the search.
TEST_F(PlanetViewControllerTest, TheGalaxySearchLeavesThePlanetViewCurrent)
{
    if (!ready()) GTEST_SKIP();
    openPlanet({{.name = "Aurora", .id = "12"}}, 0);
    client.click("planetView/Tools/searchFunction");
    client.frame();
    ASSERT_TRUE(shell->searchView->shown());
    // The search is visible here without being CurrentView, so code that acts on CurrentView still
    // reaches the planet view underneath.
    EXPECT_EQ(shell->CurrentView, shell->planetView);
    client.click("searchBack");
    client.frame();
    EXPECT_FALSE(shell->searchView->shown());
    client.click("planetView/Actions/OnBuildingsClicked");
    client.frame();
    EXPECT_TRUE(shell->actionView->shown());
    EXPECT_FALSE(shell->planetView->shown()) << "not left refreshing under the action view";
    EXPECT_EQ(shell->CurrentView, shell->actionView);
}

TEST_F(PlanetViewControllerTest, RefreshesEveryTenSecondsOnlyWhileShown)
{
    if (!ready()) GTEST_SKIP();
    openPlanet({{.name = "Aurora", .id = "12"}}, 0);
    // Half a second past the second refresh keeps the count clear of the boundary: 10 and 20 have
    // passed, 30 has not.
    client.advance(20.5);
    for (const char* method : {"Player_Planets_Fetch", "player_attacks_fetch", "Premium_Capsules_Fetch"})
        EXPECT_EQ(sentTo(method), 2) << method;  // at 10 and 20 s; the first went out on showing
    // The reply is handed straight to the handler, so the new amount does not depend on the
    // requests counted above.
    planetView->OnPlanetsInfo(hometest::planetsReply({{.name = "Aurora", .id = "12", .metal = 640}}));
    EXPECT_EQ(amount("MetalPanel"), "640");

    client.click("planetView/TopBar/OnPlanetClicked");
    // Cleared after leaving the planet view, so that a request made up to then is not counted.
    http.sent.clear();
    // ChangeView takes the view to leave first and the one to open second. The 30 seconds that
    // follow would hold three refreshes if the timer still ran.
    shell->ChangeView(shell->gameView, shell->loginView);
    client.advance(30.0);
    EXPECT_EQ(sentTo("Premium_Capsules_Fetch"), 0);
}

TEST_F(PlanetViewControllerTest, CapsulesAreSummed)
{
    if (!ready()) GTEST_SKIP();
    openPlanet({{.name = "Aurora", .id = "12"}}, 0);
    // Numbers and numeric strings may be mixed in one reply: 2 + "0" + 5 gives 7, which the player
    // keeps as text.
    planetView->OnCapsulesInfo(*kv::JsonValue::parse(R"([2,"0",5])"));
    EXPECT_EQ(player->Capsules, "7");
    EXPECT_EQ(planetView->CapsulesAmount->text(), "7");
    // An empty list is a valid answer that means none, so it must replace the earlier 7 with "0"
    // rather than leave it standing.
    planetView->OnCapsulesInfo(*kv::JsonValue::parse("[]"));
    EXPECT_EQ(player->Capsules, "0");
}

TEST_F(PlanetViewControllerTest, EconomyButtonsChooseTheListAndOpenTheActionView)
{
    if (!ready()) GTEST_SKIP();
    // The list name is not always the button's word: OnResearchesClicked chooses "Sciences". The
    // name must be in actionType once the action view is open.
    const std::pair<const char*, const char*> buttons[] = {
        {"OnBuildingsClicked", "Buildings"}, {"OnResearchesClicked", "Sciences"}, {"OnUpgradesClicked", "Upgrades"},
        {"OnShipsClicked", "Ships"},         {"OnDefencesClicked", "Defences"},
    };
    for (const auto& [button, list] : buttons) {
        openPlanet({{.name = "Aurora", .id = "12"}}, 0);
        client.click(std::string("planetView/Actions/") + button);
        EXPECT_EQ(shell->actionType, list) << button;
        EXPECT_TRUE(shell->actionView->shown()) << button;
        EXPECT_FALSE(shell->planetView->shown()) << button;
        // Leaves the action view, so that finding it shown in the next round is owed to that
        // round's click.
        shell->ChangeView(shell->actionView, shell->loginView);
    }
    // Attack is tested apart from the loop because it opens a view of its own instead of choosing
    // a list.
    openPlanet({{.name = "Aurora", .id = "12"}}, 0);
    client.click("planetView/Actions/OnAttackClicked");
    EXPECT_TRUE(shell->attackView->shown());
}

TEST_F(PlanetViewControllerTest, WithoutOzoneTheSixButtonsOnlyComplain)
{
    if (!ready()) GTEST_SKIP();
    openPlanet({{.name = "Aurora", .id = "12", .ozoneProblem = true}}, 0);
    // None of the buttons sets this value, so a button that writes actionType before the ozone
    // check is caught.
    shell->actionType = "untouched";
    for (const char* button : {"OnAttackClicked", "OnBuildingsClicked", "OnResearchesClicked", "OnUpgradesClicked",
                               "OnShipsClicked", "OnDefencesClicked"}) {
        // Closes the dialog of the round before; otherwise a button that did nothing would still
        // find one shown.
        shell->DisableDynamicView();
        client.click(std::string("planetView/Actions/") + button);
        EXPECT_TRUE(dialogShown()) << button;
        EXPECT_EQ(dialogText(), PlanetViewController::kOzoneMessage) << button;
        EXPECT_EQ(dialog->type, "oneButtonError");
        EXPECT_TRUE(shell->planetView->shown()) << button;
        EXPECT_EQ(shell->actionType, "untouched") << button;
    }
    EXPECT_FALSE(shell->actionView->shown());
    EXPECT_FALSE(shell->attackView->shown());
    shell->DisableDynamicView();

    client.click("planetView/Tools/searchFunction");
    EXPECT_TRUE(shell->searchView->shown()) << "the search still opens";
    // The search lies over the planet view, so hiding it is enough. Fleet activity is left through
    // ChangeView instead, which names the planet view as the one to open.
    shell->searchView->setActive(false);
    client.click("planetView/Tools/fleetActivityFunction");
    EXPECT_TRUE(client.find("fleetActivityView")->shown()) << "fleet activity still opens";
    shell->ChangeView(client.find("fleetActivityView"), shell->planetView);
    client.frame();
    client.click("planetView/TopBar/OnPlanetClicked");
    EXPECT_TRUE(shell->gameView->shown()) << "and so does the way back";
}

TEST_F(PlanetViewControllerTest, AChosenPlanetTheListNoLongerHoldsLeadsBack)
{
    if (!ready()) GTEST_SKIP();
    // Brine is chosen by its position, 1. The next reply holds Aurora alone, so that position lies
    // past the end of the list.
    openPlanet({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}}, 1);
    planetView->OnPlanetsInfo(hometest::planetsReply({{.name = "Aurora", .id = "12"}}));
    EXPECT_TRUE(shell->gameView->shown());
    EXPECT_FALSE(shell->planetView->shown());
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), PlanetViewController::kPlanetGoneMessage);
    // The list is counted after a frame, which gives the game view time to bring its rows in line
    // with the shorter reply.
    client.frame();
    EXPECT_EQ(rows().size(), 1u) << "the row without a planet is gone";

    // Shown with an index past the list: it leaves at once, having read nothing.
    shell->DisableDynamicView();
    // One planet is left, so 0 is the only index that fits.
    shell->chosenPlanetID = 5;
    shell->ChangeView(shell->gameView, shell->planetView);
    // That there is no planet is known as soon as the view is shown; the return to the game view
    // is checked after a frame.
    EXPECT_FALSE(planetView->hasPlanet());
    client.frame();
    EXPECT_TRUE(shell->gameView->shown());
    EXPECT_EQ(dialogText(), PlanetViewController::kPlanetGoneMessage);
}

}  // namespace
