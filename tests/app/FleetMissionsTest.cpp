// Fleets of the real client against the demo universe, through the automation driver: an attack on
// another player with its battle report, a transport between own planets, a colony founded from
// the galaxy search, a recall from the fleet activity and a spy probe sent to a renegade base. The
// driver's `advance` moves the client's and the demo universe's clocks, so fleets arrive at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <httplib.h>
#include "server/db/Database.h"

#include "support/DemoClientTest.h"

namespace {

using nlohmann::json;

class FleetMissionsTest : public kvtest::DemoClientTest {
protected:
    void SetUp() override
    {
        startClientWithBrowser();
        if (!client) return;
        logInAsTheDemoPlayer();
        openHomeworld();
    }

    // The name of the row below `list` whose `label` child shows `shows`; empty when none does.
    std::string rowShowing(const std::string& list, const std::string& label, const std::string& shows)
    {
        json rows = dump(list);
        if (rows.contains("children"))
            for (const auto& row : rows["children"])
                if (text(row, label) == shows) return row["name"];
        return {};
    }

    // Seconds of a fleet row's "Arrive: h:m:s"; -1 when it does not read so.
    static long secondsOf(const std::string& arrive)
    {
        int h = 0, m = 0, s = 0;
        if (std::sscanf(arrive.c_str(), "Arrive: %d:%d:%d", &h, &m, &s) != 3) return -1;
        return h * 3600L + m * 60L + s;
    }

    // The confirmation of a sent order, taken away.
    std::string confirmSent() { return dismissDialog("text=\"Order successfully sent!\""); }
    // Waits for the dialog to show `condition` on its text and taps its OK; empty when both went.
    std::string dismissDialog(const std::string& condition)
    {
        std::string shown = waitForDialog(condition);
        if (shown != "ok") return condition + " -> " + shown + "\n" + client->errors();
        return run({"click dynamicView/Window/leftBtnUI"});
    }

    // From the mission view to the fleet activity, and the first fleet's seconds to arrival.
    long openFleetActivity()
    {
        std::string failed = run({"click attackBack", "waitfor planetView visible 10", "click fleetActivityFunction",
                                  "waitfor fleetActivityWindow/Fleet[1] visible 30"});
        EXPECT_TRUE(failed.empty()) << failed;
        return secondsOf(text(dump("fleetActivityWindow/Fleet[1]"), "Time1"));
    }

    // The first column of a query's rows on the demo universe's database.
    std::vector<std::string> query(const std::string& sql)
    {
        std::vector<std::string> texts;
        auto db = kvs::Database::connect(dataDir() + "/demo-universe.db");
        if (!db) return texts;
        auto statement = db->prepare(sql);
        while (statement && statement->step() == kvs::Statement::StepResult::Row)
            texts.push_back(statement->columnText(0));
        return texts;
    }
};

TEST_F(FleetMissionsTest, AnAttackOnAnotherPlayersPlanetIsFoughtAndBothReadTheReport)
{
    ASSERT_EQ(run({"click OnAttackClicked", "waitfor attackView visible 10", "click Mission_1",
                   "waitfor inputUp visible 30", "click startSearch", "waitfor targetContent/Target[1] visible 30"}),
              "");
    // Orin Kade keeps three Rogue Fighters at home: a battle of three rounds.
    std::string row = rowShowing("targetContent", "playerName", "Orin Kade");
    ASSERT_FALSE(row.empty()) << dump("targetContent").dump(1);
    std::string coords = text(dump("targetContent/" + row), "planetCoords");
    ASSERT_EQ(run({"click targetContent/" + row, "waitfor shipContent/Ship_3 visible 30",
                   "set shipContent/Ship_3/slider 12", "click shipsNext", "waitfor missionCargoOptions visible 10",
                   "click cargoNext", "waitfor missionExtraOptions visible 10",
                   // The last motivation, 70 % faster for 130 credits: the flight stays within the
                   // half hour after which the client logs in again.
                   "set speedMotivationDrop 60", "click sendMission"}),
              "");
    ASSERT_EQ(confirmSent(), "");
    long flight = openFleetActivity();
    json fleet = dump("fleetActivityWindow/Fleet[1]");
    EXPECT_EQ(text(fleet, "MissionType"), "attack");
    EXPECT_EQ(text(fleet, "To"), "To: " + coords);
    ASSERT_GT(flight, 0) << fleet.dump(1);

    ASSERT_EQ(run({"advance " + std::to_string(flight + 2),
                   "waitfor fleetActivityWindow/Fleet[1]/Time1 text=\"Arrive: 0:0:0\" 30"}),
              "")
        << "the survivors turn home with their loot";
    // Both read it: the attacker in his reports folder, with its page; the defender got his copy.
    auto ids = query("SELECT public_id FROM battle_reports WHERE defender = 'Orin Kade' AND attacker = '" +
                     std::string(kvs::ServerOptions::defaultDemoUser) + "' ORDER BY created DESC");
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(query("SELECT a.name FROM messages m JOIN accounts a ON a.id = m.account_id WHERE m.full_text LIKE "
                    "'%id=" +
                    ids[0] + "%' ORDER BY a.name COLLATE NOCASE"),
              (std::vector<std::string>{kvs::ServerOptions::defaultDemoUser, "Orin Kade"}));
    ASSERT_EQ(run({"click fleetActivityBack", "waitfor planetView visible 10", "click OnPlanetClicked",
                   "waitfor gameView visible 10", "click messagesIcon", "click Folder_Reports",
                   "waitfor contentHolder/BattleReport_" + ids[0] + " visible 30",
                   "click contentHolder/BattleReport_" + ids[0]}),
              "");
    std::string address = openedAddress();
    ASSERT_NE(address.find("id=" + ids[0]), std::string::npos) << address;
    auto origin = address.substr(0, address.find('/', address.find("//") + 2));
    auto page = httplib::Client(origin).Get(address.substr(origin.size()));
    ASSERT_TRUE(page) << address;
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Orin Kade"), std::string::npos) << page->body;
    ASSERT_EQ(run({"click closeMessagesWindow", "click PlanetList/Content/Planet[1]", "waitfor planetView visible 10",
                   "click fleetActivityFunction", "waitfor fleetActivityWindow/Fleet[1] visible 30"}),
              "");

    ASSERT_EQ(run({"advance " + std::to_string(flight + 2),
                   "waitfor fleetActivityView/noFleets text=\"No fleets under way.\" 30"}),
              "")
        << "home again";
}

TEST_F(FleetMissionsTest, ATransportCarriesMetalToAnotherOwnPlanet)
{
    ASSERT_EQ(run({"click OnAttackClicked", "waitfor attackView visible 10", "click Mission_2",
                   "waitfor targetContent/Target[2] visible 30"}),
              "");
    // The two other planets; the homeworld the fleet leaves from is none of them.
    EXPECT_EQ(dump("targetContent")["children"].size(), 2u);
    EXPECT_EQ(rowShowing("targetContent", "playerName", "Homeworld"), "");
    std::string row = rowShowing("targetContent", "playerName", "Tidewater");
    ASSERT_FALSE(row.empty()) << dump("targetContent").dump(1);
    ASSERT_EQ(
        run({"click targetContent/" + row, "waitfor shipContent/Ship_1 visible 30", "set shipContent/Ship_1/slider 1",
             "click shipsNext", "waitfor missionCargoOptions visible 10", "set sliderMetal 2000", "click cargoNext",
             "waitfor missionExtraOptions visible 10", "set speedMotivationDrop 60", "click sendMission"}),
        "");
    ASSERT_EQ(confirmSent(), "");
    long flight = openFleetActivity();
    ASSERT_GT(flight, 0);
    EXPECT_EQ(text(dump("fleetActivityWindow/Fleet[1]"), "MissionType"), "transport");
    ASSERT_EQ(run({"advance " + std::to_string(flight + 2),
                   "waitfor fleetActivityWindow/Fleet[1]/Time1 text=\"Arrive: 0:0:0\" 30", "click fleetActivityBack",
                   "waitfor planetView visible 10", "click OnPlanetClicked", "waitfor gameView visible 10",
                   "waitfor PlanetList/Content/Planet[3]/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName "
                   "text^=Tidewater 30",
                   "click PlanetList/Content/Planet[3]", "waitfor planetView visible 10"}),
              "");
    // Tidewater had 3,100 metal and its mines add a few hundred an hour: 5,100 only with the cargo.
    const std::string metal = "planetView/Resources/MetalPanel/MetalAmount";
    long amount = 0;
    for (int tries = 0; tries < 120 && amount < 5100; ++tries) {
        amount = std::stol("0" + dump(metal).value("text", std::string()));
        if (amount < 5100) ASSERT_EQ(ask("waitfor " + metal + " visible 0.25"), "ok");
    }
    EXPECT_GE(amount, 5100);
}

TEST_F(FleetMissionsTest, AColonyShipFoundsAColonyOnAnEmptyPositionOfTheGalaxy)
{
    ASSERT_EQ(run({"click searchFunction", "waitfor searchView visible 10", "waitfor currentSystemText visible 10"}),
              "");
    // The homeworld's system is drawn once one of its pictures shows; the first clear one is empty.
    std::string empty;
    for (int tries = 0; tries < 120 && empty.empty(); ++tries) {
        json positions = dump("Positions");
        bool drawn = false;
        std::string clear;
        for (int p = 1; p <= 24; ++p) {
            const json* picture =
                child(positions, "Position_" + std::to_string(p) + "/Position_" + std::to_string(p) + "Picture");
            if (!picture || !picture->contains("color")) continue;
            if ((*picture)["color"][3] == 1) drawn = true;
            if ((*picture)["color"][3] == 0 && clear.empty()) clear = "Position_" + std::to_string(p);
        }
        if (drawn) empty = clear;
        if (empty.empty()) ASSERT_EQ(ask("waitfor Positions visible 0.25"), "ok");
    }
    ASSERT_FALSE(empty.empty()) << dump("Positions").dump(1);
    ASSERT_EQ(run({"click " + empty, "waitfor GalaxyMission_1/Label text=Colonize 30", "click GalaxyMission_1",
                   // One colony ship: the ships and cargo screens are skipped.
                   "waitfor missionExtraOptions visible 30", "click sendMission"}),
              "");
    ASSERT_EQ(confirmSent(), "");
    long flight = openFleetActivity();
    ASSERT_GT(flight, 0);
    EXPECT_EQ(text(dump("fleetActivityWindow/Fleet[1]"), "MissionType"), "colonise");
    ASSERT_EQ(run({"advance " + std::to_string(flight + 2),
                   "waitfor fleetActivityView/noFleets text=\"No fleets under way.\" 30", "click fleetActivityBack",
                   "waitfor planetView visible 10", "click OnPlanetClicked", "waitfor gameView visible 10",
                   "waitfor PlanetList/Content/Planet[4]/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName "
                   "text^=Colony 30"}),
              "");
}

TEST_F(FleetMissionsTest, ASpaceTripIsRecalledFromTheFleetActivityOnce)
{
    ASSERT_EQ(run({"click OnAttackClicked", "waitfor attackView visible 10", "click Mission_0",
                   "waitfor missionTimeOptions visible 10", "type tripHours 1", "type tripMinutes 0",
                   "click tripConfirm", "waitfor shipContent/Ship_3 visible 30", "set shipContent/Ship_3/slider 2",
                   "click shipsNext", "waitfor missionCargoOptions visible 10", "click cargoNext"}),
              "");
    ASSERT_EQ(confirmSent(), "");
    ASSERT_GT(openFleetActivity(), 0);
    // Ten minutes out, it is recalled and flies ten minutes home.
    ASSERT_EQ(run({"advance 600", "click fleetActivityWindow/Fleet[1]/Recall"}), "");
    ASSERT_EQ(dismissDialog("text=\"Recall order successful.\""), "");
    ASSERT_EQ(run({"waitfor fleetActivityWindow/Fleet[1]/Time1 text=\"Arrive: 0:0:0\" 30",
                   "click fleetActivityWindow/Fleet[1]/Recall"}),
              "");
    ASSERT_EQ(dismissDialog("text=\"Recall order failed!\""), "") << "a returning fleet cannot turn again";
    ASSERT_EQ(run({"advance 620", "waitfor fleetActivityView/noFleets text=\"No fleets under way.\" 30"}), "");
}

TEST_F(FleetMissionsTest, ASpyProbeReportsTheStrengthOfARenegadeBase)
{
    ASSERT_EQ(run({"click OnAttackClicked", "waitfor attackView visible 10", "click Mission_9",
                   "waitfor targetContent/Target[1] visible 30"}),
              "");
    std::string coords = text(dump("targetContent/Target[1]"), "planetCoords");
    EXPECT_EQ(text(dump("targetContent/Target[1]"), "playerName"), "renegade");
    ASSERT_EQ(run({"click targetContent/Target[1]",
                   // One spy probe: the ships screen is skipped.
                   "waitfor missionExtraOptions visible 30", "click sendMission"}),
              "");
    ASSERT_EQ(confirmSent(), "");
    long flight = openFleetActivity();
    ASSERT_GE(flight, 0);
    EXPECT_EQ(text(dump("fleetActivityWindow/Fleet[1]"), "MissionType"), "renegadesEspionage");
    ASSERT_EQ(run({"advance " + std::to_string(flight + 2),
                   "waitfor fleetActivityWindow/Fleet[1]/Time1 text=\"Arrive: 0:0:0\" 30"}),
              "");
    auto reports =
        query("SELECT full_text FROM messages WHERE folder = 4 AND subject = 'Espionage report " + coords + "'");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Renegade base at " + coords + ": ", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find(" Rogue Fighters."), std::string::npos) << reports[0];
}

}  // namespace
