// What the demo commander finds on the first visit to the messages, the store's planets, the
// recycling panel and the repair dock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/support/GameServerFixture.h"

namespace {

using nlohmann::ordered_json;
using DemoMailAndWorkshopTest = kvstest::GameServerFixture;

TEST_F(DemoMailAndWorkshopTest, MailWaitsInSeveralFoldersWithTwoBattleReports)
{
    std::string demo = demoToken();
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};
    auto counts = get("andromeda", "Player_Messages_fetch", world, demo, 200);
    // The counts come keyed by folder number. A folder missing from the reply makes at throw,
    // which fails the test as well.
    for (const char* folder : {"1", "2", "3", "4", "7", "9"})
        EXPECT_GT(counts[folder].at("new").get<int>(), 0) << "folder " << folder;
    EXPECT_EQ(counts["3"].at("total"), 2);

    // The same call answers with a folder's messages instead of the counts once an action and a
    // type are added.
    httplib::Params reports = world;
    reports.emplace("action", "viewMessages");
    reports.emplace("type", "3");
    auto listed = get("andromeda", "Player_Messages_fetch", reports, demo, 200);
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& report : listed) {
        std::string text = report.at("full_message").dump();
        // The first batt must be the link's, as the message text promises. The 20 characters of
        // battleReport.php?id= are skipped, and the id ends at the backslash that dump puts before
        // the closing quote.
        std::size_t at = text.find("batt");
        ASSERT_NE(at, std::string::npos);
        std::string id = text.substr(at + 20, text.find('\\', at + 20) - at - 20);
        auto page = client_->Get("/battleReportMobile.php?id=" + id + "&game_id=andromeda&world_id=1&lang=en");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << id;
        EXPECT_NE(page->body.find(options_.demoUser), std::string::npos);
    }
}

TEST_F(DemoMailAndWorkshopTest, TheHomeworldRecyclesAndTwoPlanetsWaitForRepairs)
{
    std::string demo = demoToken();
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};
    auto planets = get("andromeda", "Player_Planets_Fetch", world, demo, 200);
    ASSERT_EQ(planets.size(), 3u);
    std::vector<std::string> ids;
    // The reply keeps its order in ordered_json, so ids follows the planets as listed, and the
    // repair counts at the end can be compared by place.
    for (const auto& [key, planet] : planets.items()) ids.push_back(std::to_string(planet.at("id").get<int>()));
    EXPECT_EQ(planets.begin().value().at("recycle"), 4800);

    httplib::Params table = world;
    table.emplace("type", "getProcessesTable");
    auto batches = post("andromeda", "Dev_Recycling", table, demo);
    ASSERT_EQ(batches.size(), 2u);
    // A negative left_time marks a batch whose time is up. The finished batch is expected ahead of
    // the running one.
    EXPECT_LT(batches[0].at("left_time").get<int>(), 0) << "one ready to collect";
    EXPECT_GT(batches[1].at("left_time").get<int>(), 0) << "one still running";

    std::vector<std::size_t> repairs;
    for (const auto& id : ids) {
        httplib::Params listing = world;
        listing.emplace("action", "showRepairBatches");
        listing.emplace("planet_id", id);
        auto reply = post("andromeda", "Dev_Premium", listing, demo);
        EXPECT_EQ(reply.at("status"), true);
        repairs.push_back(reply.at("list").size());
    }
    // Comparing the whole list fixes which planet holds which batches: two on the first, one on
    // the second and none on the third.
    EXPECT_EQ(repairs, (std::vector<std::size_t>{2, 1, 0}));
}

}  // namespace
