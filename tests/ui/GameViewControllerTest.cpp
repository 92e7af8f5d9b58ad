// The home screen in the headless client: the poll, the panels and background, the countdown on
// the manual clock, the planet rows and what replies do to them.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/SystemServices.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/Planet.h"
#include "support/LogCapture.h"
#include "ui/CreatePlanet.h"
#include "ui/HomeScreenFixture.h"

namespace {

using hometest::PlanetData;

// Adds no members of its own: it gives these tests their suite name, while client, shell, player,
// view and the reply helpers come from HomeScreenTest.
class GameViewControllerTest : public hometest::HomeScreenTest {};

// Two attacks on the same planet, 600 and 270 seconds away, are given with the later one first.
// The label has to take the smallest, 270 s = 4 min 30 s, and not the first in the reply.
TEST_F(GameViewControllerTest, CountdownShowsTheClosestAttackAndFallsOncePerSecond)
{
    // When the fixture could not find its views or the dialog, their pointers are null. GTEST_SKIP
    // returns from the body before anything below dereferences them.
    if (!ready()) GTEST_SKIP();
    showGameView();
    answer({{.name = "Aurora", .id = "12"}}, {{"12", 10 * 60}, {"12", 4 * 60 + 30}});
    kv::Text* shown = view->attackTime;
    EXPECT_EQ(shown->text(), "00:04:30");
    EXPECT_TRUE(view->attackedPanel->shown());
    EXPECT_FALSE(view->safePanel->shown());
    EXPECT_EQ(background(), "images/Backgrounds/attacked");

    // Steps of half a second land exactly on every tick.
    client.advance(1.0, 0.5);
    EXPECT_EQ(shown->text(), "00:04:29");
    // 1 + 29 seconds have now passed since 00:04:30, which makes exactly 00:04:00. The next 240
    // seconds use up the rest.
    client.advance(29.0, 0.5);
    EXPECT_EQ(shown->text(), "00:04:00");
    client.advance(240.0, 0.5);
    EXPECT_EQ(shown->text(), "00:00:00");
    client.advance(5.0, 0.5);
    EXPECT_EQ(shown->text(), "00:00:00") << "it stops at zero";
}

// On the home screen drawn in software, the countdown's tick draws its label again and nothing
// else; a second with no tick draws nothing.
TEST_F(GameViewControllerTest, TheCountdownTickRedrawsOnlyItsLabel)
{
    if (!ready()) GTEST_SKIP();
    auto target = kv::SdlOffscreenTarget::create(client.test.resources);
    ASSERT_NE(target, nullptr);
    showGameView();
    answer({{.name = "Aurora", .id = "12"}, {.name = "Borealis", .id = "13"}}, {{"12", 10 * 60}});
    // The first draw covers the whole output and is the baseline: the damage of the later draws is
    // measured against a finished picture, so the test insists that this one was full.
    target->draw(*client.scene);
    ASSERT_TRUE(target->renderer().lastDrawWasFull());

    client.advance(0.5, 0.5);
    target->draw(*client.scene);
    EXPECT_TRUE(target->renderer().lastDamage().empty()) << "half a second: no tick yet";

    // The second half completes one whole second, so the 600-second countdown goes to 599 seconds,
    // 00:09:59. The assertion on the text makes sure that the tick did come before the damage is
    // judged.
    client.advance(0.5, 0.5);
    ASSERT_EQ(view->attackTime->text(), "00:09:59");
    target->draw(*client.scene);
    const auto& damage = target->renderer().lastDamage();
    ASSERT_EQ(damage.size(), 1u);
    // The label's rectangle is mapped through the viewport to output coordinates, because the
    // damage is compared there. The checks below let the damaged area stick out by 2 units on a
    // side, and no more.
    kv::Rect label = target->renderer().viewport().toOutput(view->attackTime->node().screenRect());
    EXPECT_GE(damage[0].x, label.x - 2);
    EXPECT_GE(damage[0].y, label.y - 2);
    EXPECT_LE(damage[0].x + damage[0].w, label.x + label.w + 2);
    EXPECT_LE(damage[0].y + damage[0].h, label.y + label.h + 2);
}

TEST_F(GameViewControllerTest, NoAttackShowsTheSafePanel)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    // An attack comes first so that the empty reply has something to undo. Without it the safe
    // panel and background could simply be what the view began with.
    answer({{.name = "Aurora", .id = "12"}}, {{"12", 60}});
    answer({{.name = "Aurora", .id = "12"}}, {});
    EXPECT_EQ(player->attacksNumber, 0);
    EXPECT_EQ(view->closestAttackTime.ticks(), 0);
    EXPECT_TRUE(view->safePanel->shown());
    EXPECT_FALSE(view->attackedPanel->shown());
    EXPECT_EQ(background(), "images/Backgrounds/safe");
}

TEST_F(GameViewControllerTest, RowsShowTheirPlanetsWithStorageTeamAndMarkers)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    // The values sit on the edges of the rules: storage 100 is gold while 99.5 is still teal, and
    // Cinder leaves storage at the default 10. The last coordinate is id % 15 + 1, so ids 12, 13
    // and 30 give 13, 14 and 1. The attack on 999 matches no planet in the list.
    answer({{.name = "Aurora", .id = "12", .storage = 100, .picture = 4},
            {.name = "Brine", .id = "13", .storage = 99.5, .ozoneWarning = true, .picture = 9},
            {.name = "Cinder", .id = "30", .team = 1, .picture = 20}},
           {{"13", 300}, {"999", 200}});
    auto all = rows();
    ASSERT_EQ(all.size(), 3u);
    // What one row must show. The rows are compared by position, so the entries of the table below
    // stand in the order of the planets in the reply.
    struct Expect {
        const char* text;
        const char* storage;
        kv::Color storageColor;
        const char* panel;
        bool ozone;
        bool attacked;
        const char* picture;
    };
    // Colour channels run from 0 to 1, so the 0 to 255 values are divided by 255.
    const kv::Color gold{171 / 255.f, 160 / 255.f, 0, 1}, teal{147 / 255.f, 199 / 255.f, 199 / 255.f, 1};
    const Expect expected[] = {
        {"Aurora\n(2:14:13)", "100%", gold, "images/ui/planet_row_bg", false, false, "images/Planets/planet_4"},
        {"Brine\n(2:14:14)", "99.5%", teal, "images/ui/planet_row_bg", true, true, "images/Planets/planet_9"},
        {"Cinder\n(2:14:1)", "10%", teal, "images/ui/planet_row_team_bg", false, false, "images/Planets/planet_20"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        kv::Node* row = all[i];
        const Expect& e = expected[i];
        // The row's index has to equal its place in the container, since it is what ties the row
        // to an entry of the player's planet list.
        EXPECT_EQ(row->behaviour<CreatePlanet>()->i, static_cast<int>(i));
        EXPECT_EQ(rowText(row), e.text);
        kv::Node* storage = row->findDescendant("StoragePercent");
        EXPECT_EQ(storage->text()->text(), e.storage) << i;
        EXPECT_EQ(storage->text()->color(), e.storageColor) << i;
        EXPECT_EQ(row->findDescendant("NamePlate")->image()->sprite(), e.panel) << i;
        EXPECT_EQ(row->findDescendant("OzoneWarning")->shown(), e.ozone) << i;
        EXPECT_EQ(row->findDescendant("Attacks")->shown(), e.attacked) << i;
        EXPECT_EQ(row->findDescendant("PlanetPicture")->image()->sprite(), e.picture) << i;
    }
    EXPECT_EQ(player->attacksNumber, 2) << "an attack on no planet of the list still counts";

    // The attack is over. A planet list is marked with the attacks known when it comes, so the
    // marker goes with the first list after the empty attack reply, not at the rows' own refresh.
    std::vector<PlanetData> same{
        {.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}, {.name = "Cinder", .id = "30"}};
    // answer() hands over the planets before the attacks, so this list still meets the old attack
    // on Brine. The second list, sent on its own below, is the first to come after the empty
    // attack reply.
    answer(same, {});
    view->onPlanetsInfo(hometest::planetsReply(same));
    EXPECT_FALSE(all[1]->findDescendant("Attacks")->shown());
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(GameViewControllerTest, AnEmptyPlanetReplyCreatesNoRows)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    // With no planets the fixture sends an empty JSON array instead of an object keyed by id, so
    // this also covers the other shape of the reply.
    answer({}, {});
    EXPECT_TRUE(player->planets.empty());
    EXPECT_FALSE(view->planetsLoaded);
    EXPECT_TRUE(rows().empty());
    // An attack whose planet is missing from an empty list must neither fail nor bring a row into
    // being.
    answer({}, {{"12", 30}});
    EXPECT_TRUE(rows().empty());
}

// A hidden "Nebula" row still stands for its planet: replies after it add no second row for
// another planet.
TEST_F(GameViewControllerTest, NebulaPlanetsGetNoRowAndNoOtherPlanetTwice)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    std::vector<PlanetData> planets{
        {.name = "Aurora", .id = "12"}, {.name = "Dark Nebula", .id = "13"}, {.name = "Cinder", .id = "30"}};
    // Repeating the same reply is the point: a row wrongly added for a planet would show up as a
    // growing count. The three seconds between replies let timed work run while the rows exist.
    for (int poll = 0; poll < 4; ++poll) {
        answer(planets);
        client.advance(3.0);
    }
    auto visible = shownRows();
    // Must stop the test on a mismatch, as the next lines index into the vector.
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(rowText(visible[0]), "Aurora\n(2:14:13)");
    EXPECT_EQ(rowText(visible[1]), "Cinder\n(2:14:1)");
    EXPECT_EQ(rows().size(), 3u) << "one row per planet, the hidden one included";
}

TEST_F(GameViewControllerTest, RepliesAfterTheViewWasHiddenChangeNothing)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    answer({{.name = "Aurora", .id = "12"}});
    // The view is hidden first and the replies are delivered afterwards, as happens when requests
    // are still under way while the player leaves.
    shell->ChangeView(shell->gameView, shell->menuView);
    client.frame();
    // Both late replies differ from the known state, by a second planet and by an attack, so that
    // applying either one would be visible in the checks below.
    view->onPlanetsInfo(hometest::planetsReply({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}}));
    view->onAttackInfo(hometest::attacksReply({{"12", 60}}));
    client.frame();
    // The list still holds the single planet from before; the assertion also guards the access to
    // planets[0].
    ASSERT_EQ(player->planets.size(), 1u);
    EXPECT_EQ(player->attacksNumber, 0);
    EXPECT_FALSE(player->planets[0].isAttacked);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(background(), "images/Backgrounds/safe");
}

TEST_F(GameViewControllerTest, LeavingBeforeThePlanetsArriveTakesTheLoadingIndicatorAlong)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    ASSERT_TRUE(shell->loadingSpinnyThing->shown());
    // The planet view needs a planet at chosenPlanetID. No reply has arrived yet, so one is put
    // into the player's list by hand.
    Planet home;
    home.name = "Aurora";
    player->planets = {home};
    shell->chosenPlanetID = 0;
    shell->ChangeView(shell->gameView, shell->planetView);
    client.frame();
    EXPECT_FALSE(shell->loadingSpinnyThing->shown()) << "not left over the planet view";
    // The reply that would normally take the indicator away comes after the change of view, and
    // must not bring it back either.
    view->onPlanetsInfo(hometest::planetsReply({{.name = "Aurora", .id = "12"}}));
    EXPECT_FALSE(shell->loadingSpinnyThing->shown());
}

TEST_F(GameViewControllerTest, AnAttackWhoseTimesCannotBeReadStillLeavesTheRowsAndTheOtherAttacks)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    // Built by hand because attacksReply() can only write readable times. The first attack has a
    // forward_time that is no date, the second arrives 4 min 30 s after the server's time, and the
    // third has no forward_time at all.
    auto attacks = nlohmann::ordered_json::array();
    attacks.push_back({{"de_pl_id", "12"}, {"forward_time", "soon"}, {"server_time", "2026-05-01 12:00:00"}});
    attacks.push_back(
        {{"de_pl_id", "13"}, {"forward_time", "2026-05-01 12:04:30"}, {"server_time", "2026-05-01 12:00:00"}});
    attacks.push_back({{"de_pl_id", "30"}, {"server_time", "2026-05-01 12:00:00"}});
    // Has to exist before the replies are handled, so that what they log is captured.
    kvtest::LogCapture log;
    view->onPlanetsInfo(hometest::planetsReply(
        {{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}, {.name = "Cinder", .id = "30"}}));
    view->onAttackInfo(*kv::JsonValue::parse(attacks.dump()));
    client.frame();
    EXPECT_EQ(shownRows().size(), 3u);
    EXPECT_EQ(player->attacksNumber, 3);
    EXPECT_EQ(view->attackTime->text(), "00:04:30") << "the attack whose times read";
    // The marker depends on the planet id alone: all three planets are attacked, including the two
    // whose arrival time is unknown.
    for (kv::Node* row : rows()) EXPECT_TRUE(row->findDescendant("Attacks")->shown()) << row->name();
    // The expected count is one although two of the attacks have no usable arrival time.
    EXPECT_EQ(log.count("left out of the countdown"), 1) << log.text();
}

// Coming back from the planet view, whose refresh rebuilt the planet list: the markers stay as the
// last attacks reply set them.
TEST_F(GameViewControllerTest, AttackMarkersStayThroughAnotherViewsRefresh)
{
    if (!ready()) GTEST_SKIP();
    const std::vector<PlanetData> planets{{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}};
    showGameView();
    answer(planets, {{"13", 300}});
    // The chosen planet is an index into the player's list, here Aurora, and not a server id.
    shell->chosenPlanetID = 0;
    shell->ChangeView(shell->gameView, shell->planetView);
    client.frame();
    // This reply goes to the planet view's own handler, with no attacks reply after it, so the
    // flags checked next must have been carried over to the new list.
    planetView->OnPlanetsInfo(hometest::planetsReply(planets));
    EXPECT_TRUE(player->planets[1].isAttacked);
    EXPECT_FALSE(player->planets[0].isAttacked);

    shell->ChangeView(shell->planetView, shell->gameView);
    client.frame();
    auto all = rows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0]->findDescendant("Attacks")->shown());
    EXPECT_TRUE(all[1]->findDescendant("Attacks")->shown()) << "no blink before the next attacks reply";

    // The next attacks reply decides again, both ways.
    answer(planets, {{"12", 300}});
    // The attack has moved from 13 to 12, so one reply has to set a marker and clear another.
    EXPECT_TRUE(rows()[0]->findDescendant("Attacks")->shown());
    EXPECT_FALSE(rows()[1]->findDescendant("Attacks")->shown());
}

TEST_F(GameViewControllerTest, ACommanderWithoutARaceGetsTheRaceWindow)
{
    if (!ready()) GTEST_SKIP();
    // Set before the view is shown, because it is the showing that decides about the race window.
    // The fixture's default of "1" counts as a chosen race.
    player->raceId = "0";
    showGameView();
    ASSERT_TRUE(view->chooseRaceWindow) << "the home screen carries the race window";
    EXPECT_TRUE(view->chooseRaceWindow->shown());
    EXPECT_EQ(dialogText(), GameViewController::kChooseRaceMessage);
    for (int race = 1; race <= 3; ++race)
        EXPECT_TRUE(client.find("chooseRace" + std::to_string(race))->shown()) << race;
}

TEST_F(GameViewControllerTest, OnePollEveryThreeSecondsWhileShownHoweverOftenShown)
{
    if (!ready()) GTEST_SKIP();
    // Shows and hides the view 100 times, and runs a frame in between on one turn out of three, so
    // that it is also left before a frame has passed. A poll that survived any of these rounds
    // would add to the counts below.
    for (int i = 0; i < 100; ++i) {
        shell->ChangeView(shell->loginView, shell->gameView);
        if (i % 3 == 0) client.frame();
        shell->ChangeView(shell->gameView, shell->loginView);
    }
    client.advance(30.0);
    EXPECT_EQ(sentTo("Player_Planets_Fetch"), sentTo("player_attacks_fetch"));
    // The view is hidden from here on, so this count must stand still for the next 30 seconds.
    long before = sentTo("Player_Planets_Fetch");
    client.advance(30.0);
    EXPECT_EQ(sentTo("Player_Planets_Fetch"), before) << "no poll while hidden";

    shell->ChangeView(shell->loginView, shell->gameView);
    client.frame();
    EXPECT_EQ(sentTo("Player_Planets_Fetch"), before + 1) << "the first at once";
    // The polls at 3, 6, ... 30 seconds make ten, and with the one at once eleven. The 31st second
    // keeps the end of the span away from a poll's own moment.
    client.advance(31.0);
    EXPECT_EQ(sentTo("Player_Planets_Fetch"), before + 11);
    EXPECT_EQ(sentTo("player_attacks_fetch"), sentTo("Player_Planets_Fetch"));
}

TEST_F(GameViewControllerTest, PollAsksForPlanetsThenAttacksWithTheToken)
{
    if (!ready()) GTEST_SKIP();
    // Drops what the client sent while starting up, so that the positions checked below belong to
    // this showing.
    http.sent.clear();
    showGameView();
    // The message icon the view shows asks for its counts too.
    std::erase_if(http.sent,
                  [](const kv::HttpRequest& r) { return r.url.find("Player_Messages_fetch") != r.url.npos; });
    ASSERT_EQ(http.sent.size(), 2u);
    // The order matters: planets are asked for first, attacks second.
    EXPECT_NE(http.sent[0].url.find("?method=Player_Planets_Fetch&game_id=borealis&world_id=1"), std::string::npos)
        << http.sent[0].url;
    EXPECT_NE(http.sent[1].url.find("?method=player_attacks_fetch&game_id=borealis&world_id=1"), std::string::npos)
        << http.sent[1].url;
    // Compares the entire header list, so an additional header would fail the test as well.
    EXPECT_EQ(http.sent[1].headers, (kv::HeaderList{{"Authorization", "Basic: T0KEN"}}));
}

TEST_F(GameViewControllerTest, ShowingSetsUpTheHomeScreenAndHidingPutsItAway)
{
    if (!ready()) GTEST_SKIP();
    // With no race chosen, showing the view also opens the dialog, which lets one test cover it
    // together with the icons.
    player->raceId = "0";
    showGameView();
    EXPECT_TRUE(client.test.system.background) << "runs on in the background";
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), GameViewController::kChooseRaceMessage);
    EXPECT_TRUE(shell->loadingSpinnyThing->shown());
    for (kv::Node* control : {view->shoppingView, view->shopIcon, view->messageIcon, view->battleReportIcon,
                              shell->rankingButton, shell->chatIconButton, shell->repairButton})
        EXPECT_TRUE(control->shown()) << control->path();
    // The loading indicator stays up until the planets arrive, so it is checked on both sides of
    // this reply.
    answer({{.name = "Aurora", .id = "12"}});
    EXPECT_FALSE(shell->loadingSpinnyThing->shown());

    shell->ChangeView(shell->gameView, shell->planetView);
    for (kv::Node* control : {view->shoppingView, view->shopIcon, view->battleReportIcon, shell->rankingButton,
                              shell->chatIconButton, shell->repairButton})
        EXPECT_FALSE(control->active()) << control->path();
    EXPECT_TRUE(view->messageIcon->active()) << "the message icon stays";
    EXPECT_EQ(view->attackTimer, nullptr) << "the timer goes with the view";
}

TEST_F(GameViewControllerTest, EntryIconsOpenTheirWindows)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    // Puts the dialog window away before the icons are clicked.
    shell->DisableDynamicView();
    struct Icon {
        const char* icon;
        const char* window;
        const char* close;
    };
    // Two icons open the same message window. It therefore has to be closed in each round, or the
    // next check would pass on a window left open.
    const Icon icons[] = {
        {"gameView/IconBar/shoppingView/shopIcon", "storeWindow", "closeStore"},
        {"messagesIcon", "mainMessageWindow", "closeMessagesWindow"},
        {"gameView/IconBar/battleReportIcon", "mainMessageWindow", "closeMessagesWindow"},
    };
    for (const auto& [icon, window, close] : icons) {
        client.click(icon);
        EXPECT_TRUE(client.find(window)->shown()) << icon;
        // The close button is addressed by its path, for example storeWindow/Window/closeStore.
        client.click(std::string(window) + "/Window/" + close);
        EXPECT_FALSE(client.find(window)->shown()) << window;
    }
    // Kept out of the table and last, since the repair view is opened without being closed again.
    client.click("gameView/TopBar/repairButton");
    EXPECT_TRUE(shell->repairView->shown());
}

// A row is drawn in the frame that made it and starts in the next, after that frame's taps: a
// player can tap it before it has taken its planet.
TEST_F(GameViewControllerTest, ATapOnARowOpensItsPlanetEvenBeforeTheRowStarted)
{
    if (!ready()) GTEST_SKIP();
    // The second pass is the early tap: no frame runs between the replies and the tap, so the row
    // has not started yet.
    for (bool started : {true, false}) {
        SCOPED_TRACE(started ? "started" : "made in this frame");
        showGameView();
        // The handlers are called directly because answer() ends with a frame, which would start
        // the rows in both passes.
        view->onPlanetsInfo(hometest::planetsReply({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}}));
        view->onAttackInfo(hometest::attacksReply({}));
        if (started) client.frame();
        ASSERT_EQ(rows().size(), 2u);
        // Checks the premise of the pass, as the test would prove nothing about early taps if the
        // row had already started.
        ASSERT_EQ(rows()[1]->behaviour<CreatePlanet>()->started(), started);
        ASSERT_FALSE(client.router->tap(*rows()[1]).has_value());
        // The index of Brine in the list, not its id 13.
        EXPECT_EQ(shell->chosenPlanetID, 1);
        EXPECT_TRUE(shell->planetView->shown());
        EXPECT_FALSE(shell->gameView->shown());
        EXPECT_EQ(planetView->currentPlanet.name, "Brine");
        EXPECT_FALSE(dialogShown()) << dialogText();
        // In the early pass this is the frame in which the tapped row would start; that must not
        // take the player away from the planet view.
        client.frame();
        EXPECT_TRUE(shell->planetView->shown()) << "the planet view stays";
        EXPECT_FALSE(dialogShown()) << dialogText();
        // Ends at the login view, from which showGameView() starts again, and drops the rows so
        // that the next pass gets new ones instead of rows that have already started.
        shell->ChangeView(shell->planetView, shell->loginView);
        shell->DropPlanetRows();
        client.frame();
    }
}

TEST_F(GameViewControllerTest, ATapOnARowThatIsToHideOpensNothing)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    view->onPlanetsInfo(hometest::planetsReply({{.name = "Aurora", .id = "12"}, {.name = "Dark Nebula", .id = "13"}}));
    view->onAttackInfo(hometest::attacksReply({}));
    // No frame has run, so the row for the nebula exists and can be tapped. The tap itself has to
    // refuse it.
    ASSERT_EQ(rows().size(), 2u);
    ASSERT_FALSE(client.router->tap(*rows()[1]).has_value());
    EXPECT_TRUE(shell->gameView->shown());
    EXPECT_FALSE(shell->planetView->shown());
}

TEST_F(GameViewControllerTest, AShrinkingListRemovesTheRowsWithoutAPlanet)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    answer({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}, {.name = "Cinder", .id = "30"}});
    ASSERT_EQ(rows().size(), 3u);
    answer({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}});
    // Another frame after the one in answer(), so that the shorter list has taken full effect
    // before the rows are counted.
    client.frame();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rowText(rows()[1]), "Brine\n(2:14:14)");
    // Every row refreshes on its own too; none reads past the list.
    player->planets.resize(1);
    // Eleven seconds without a planet reply: the rows' own refresh has to notice that the list now
    // holds one planet, and the row for index 1 has to go.
    client.advance(11.0);
    EXPECT_EQ(rows().size(), 1u);
    // The list grows again from one planet to three, and the new rows must take the right planets,
    // not those of the rows removed before.
    answer({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}, {.name = "Cinder", .id = "30"}});
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rowText(rows()[2]), "Cinder\n(2:14:1)");
}

TEST_F(GameViewControllerTest, DeletePlanetsDestroysTheRows)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    answer({{.name = "Aurora", .id = "12"}, {.name = "Brine", .id = "13"}});
    view->deletePlanets();
    // Lets a frame pass after the deletion before looking. The rows are tracked twice, as nodes in
    // the container and in view->planets, and both must end up empty.
    client.frame();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(view->planets.empty());
    // Set to false by hand before the next reply, which must then build one row in both places.
    shell->dontClearPlanets = false;
    answer({{.name = "Aurora", .id = "12"}});
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(view->planets.size(), 1u);
}

}  // namespace

namespace {

// Walks depth first and calls fn on a parent before its children. A hidden child ends the walk on
// its branch, and the starting node itself is not passed to fn.
void forEachShownBelow(kv::Node& node, const std::function<void(kv::Node&)>& fn)
{
    for (auto& child : node.children()) {
        if (!child->shown()) continue;
        fn(*child);
        forEachShownBelow(*child, fn);
    }
}

TEST_F(GameViewControllerTest, HomeViewsAreMadeForThumbsAndEyes)
{
    if (!ready()) GTEST_SKIP();
    showGameView();
    // One planet has both an ozone warning and an attack, so that these markers are shown and
    // measured too.
    answer({{.name = "Aurora", .id = "12", .ozoneWarning = true}, {.name = "Brine", .id = "13"}}, {{"12", 60}});
    std::vector<std::string> checked;
    auto check = [&](kv::Node& node) {
        // Sizes are measured in canvas units. Controls need a height of at least 110 and must lie
        // within the canvas from left to right; their vertical position is not checked.
        kv::Rect rect = node.screenRect();
        if (node.isControl()) {
            EXPECT_GE(rect.h, 110) << node.path() << " is a thumb-sized target";
            EXPECT_GE(rect.x, 0) << node.path();
            EXPECT_LE(rect.x + rect.w, kv::kCanvasWidth) << node.path();
            checked.push_back(node.path());
        }
        // Empty labels are passed over, since there is nothing to read in them.
        if (node.text() && !node.text()->text().empty())
            EXPECT_GE(node.text()->fontSize(), 26) << node.path() << " is readable on a phone";
    };
    forEachShownBelow(*shell->gameView, check);
    // Opens the planet view through a real row, so that it is filled with a planet when its nodes
    // are measured.
    ASSERT_FALSE(client.router->tap(*rows()[0]).has_value());
    forEachShownBelow(*shell->planetView, check);
    // Guards against a walk that finds too little: with no controls visited, the checks above
    // would pass without testing anything.
    EXPECT_GE(checked.size(), 18u) << "rows, icons, the six buttons, the tools and the way back";
}

}  // namespace
