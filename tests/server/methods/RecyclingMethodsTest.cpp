// Recycling through HTTP as the client calls it: the checks of a new batch in their order, its
// yield and times in the table, collecting it onto its own planet, and the drop of a batch left
// too long.
#include <gtest/gtest.h>

#include <string>

#include "server/support/GameServerFixture.h"

namespace {

using nlohmann::ordered_json;

// Gives each test an owner with a working plant and scrap, and a second account whose planet can
// be handed to the owner when a test needs two planets.
class RecyclingMethodsTest : public kvstest::GameServerFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the accounts, the logins and the SQL below need what it sets up.
        GameServerFixture::SetUp();
        owner = createAccount("andromeda", 1, "Scrapper", "scrap-pass-1");
        other = createAccount("andromeda", 1, "Other", "other-pass-1");
        ownerToken = token("andromeda", 1, "Scrapper", "scrap-pass-1");
        // A level 2 plant and 5,000 scrap on the home planet.
        execute("INSERT INTO planet_buildings (planet_id, building_id, level) VALUES (" + home() + ", 16, 2)");
        execute("UPDATE planets SET scrap = 5000 WHERE id = " + home());
    }
    // Takes the parameters by value, so the two common ones are added to a copy. It expects status
    // 200 for refusals too, so tests tell success from failure by the body.
    ordered_json recycling(httplib::Params params)
    {
        params.emplace("game_id", "andromeda");
        params.emplace("world_id", "1");
        return ordered_json::parse(postText("andromeda", "Dev_Recycling", params, ownerToken, 200));
    }
    // All amounts are texts, so that a test can send what a number could not carry, such as
    // "fifty".
    ordered_json add(const std::string& planet, const std::string& scrap, const std::string& metal,
                     const std::string& crystal, const std::string& gas)
    {
        return recycling({{"type", "add"},
                          {"planet_id", planet},
                          {"recycling", scrap},
                          {"metal", metal},
                          {"crystal", crystal},
                          {"gas", gas}});
    }
    std::string home() const { return std::to_string(owner.planetId); }
    // Moves the clock on; a session unused for so long has ended, so the owner logs in again.
    void later(std::int64_t seconds)
    {
        clock_->advance(seconds);
        ownerToken = token("andromeda", 1, "Scrapper", "scrap-pass-1");
    }
    // Reads the stored row and not a reply, with the fraction cut off by the cast. Production
    // since the planet was last written is therefore not included.
    double stock(const std::string& column, const std::string& planet)
    {
        return static_cast<double>(
            queryInt("SELECT CAST(" + column + " AS INTEGER) FROM planets WHERE id = " + planet));
    }

    Account owner, other;
    std::string ownerToken;
};

TEST_F(RecyclingMethodsTest, ABatchIsRefusedForEachRuleInTurn)
{
    // A second planet of the owner without a plant.
    execute("UPDATE planets SET account_id = " + std::to_string(owner.id) +
            " WHERE id = " + std::to_string(other.planetId));
    createAccount("andromeda", 1, "Third", "third-pass-1");
    // Third was created last, so the highest planet id is its home. Other's planet cannot serve as
    // the foreign one, since it now belongs to the owner.
    std::string foreign = std::to_string(queryInt("SELECT MAX(id) FROM planets"));
    std::string bare = std::to_string(other.planetId);
    struct Case {
        std::string planet, scrap, metal, crystal, gas;
        std::string message;
    };
    // The order of the rules shows in the data. The foreign planet has no plant either, yet
    // ownership is what gets reported. The shares 150, 0 and -50 add up to 100, so only the range
    // check can catch them, while 50, 30 and 30 are each in range but make 110.
    const Case cases[] = {
        {foreign, "100", "50", "30", "20", "Not your planet."},
        {bare, "100", "50", "30", "20", "You need a Recycling Plant."},
        {home(), "100", "150", "0", "-50", "Each percentage must be 0 to 100."},
        {home(), "100", "50", "30", "30", "Percentages must add up to 100."},
        {home(), "0", "50", "30", "20", "Recycle at least 1 scrap."},
        {home(), "5001", "50", "30", "20", "Not enough scrap."},
        {home(), "100", "fifty", "30", "20", "Parameter metal is not a number."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(add(c.planet, c.scrap, c.metal, c.crystal, c.gas),
                  ordered_json::parse(R"({"isSystemError":false,"message":")" + c.message + "\"}"))
            << c.message;
    // Five batches of 10 scrap fill the planet's limit and the sixth is refused. The 4,950 left of
    // 5,000 shows that neither the sixth nor the refusals above took scrap.
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(add(home(), "10", "100", "0", "0").value("success", false));
    EXPECT_EQ(add(home(), "10", "100", "0", "0").value("message", ""), "Too many batches on this planet.");
    EXPECT_EQ(stock("scrap", home()), 4950);
}

TEST_F(RecyclingMethodsTest, ABatchYieldsEightyPercentAndIsCollectedOntoItsOwnPlanet)
{
    // Each yield is scrap times share times 0.8: 1,000 at 50, 30 and 20 percent gives 400 metal,
    // 240 crystal and 160 gas. The auto drop time is the 18,000 seconds of work plus a day of
    // 86,400.
    auto added = add(home(), "1000", "50", "30", "20");
    ASSERT_TRUE(added.value("success", false)) << added.dump();
    std::int64_t id = added.at("id");
    EXPECT_EQ(stock("scrap", home()), 4000) << "the scrap leaves the planet";

    auto table = recycling({{"type", "getProcessesTable"}});
    ASSERT_EQ(table.size(), 1u);
    // 1,000 scrap on a level 2 plant: 5 hours, then a day to be collected.
    EXPECT_EQ(table[0], ordered_json::parse(R"({"id":)" + std::to_string(id) +
                                            R"(,"left_time":18000,"auto_drop_left_time":104400,"recycle":1000,)"
                                            R"("metal":400,"crystal":240,"gas":160,"planet_id":)" +
                                            home() + "}"));

    auto get = [&] { return recycling({{"type", "get"}, {"id", std::to_string(id)}, {"planet_id", home()}}); };
    // At exactly 18,000 seconds left_time is 0 and the batch still cannot be collected. It becomes
    // ready one second later, when left_time turns negative.
    later(18000);
    EXPECT_EQ(get().value("message", ""), "The batch is not ready yet.");
    EXPECT_EQ(recycling({{"type", "getProcessesTable"}})[0].at("left_time"), 0);
    clock_->advance(1);
    EXPECT_EQ(recycling({{"type", "getProcessesTable"}})[0].at("left_time"), -1) << "negative once ready";
    double metalBefore = stock("metal", home());
    EXPECT_EQ(get(), ordered_json::parse(R"({"success":true})"));
    // At least, not exactly, 400 more: the stock read before lacks the production of the past
    // hours, which may be added when the planet is next written.
    EXPECT_GE(stock("metal", home()), metalBefore + 400);
    EXPECT_EQ(get().value("message", ""), "Not your batch.") << "collected once";
    EXPECT_EQ(recycling({{"type", "getProcessesTable"}}).size(), 0u);
    EXPECT_EQ(recycling({{"type", "throwAway"}}).value("message", ""), "Unknown type.");
}

TEST_F(RecyclingMethodsTest, TheResourcesGoToTheBatchsPlanetWhicheverPlanetIsNamed)
{
    execute("UPDATE planets SET account_id = " + std::to_string(owner.id) +
            " WHERE id = " + std::to_string(other.planetId));
    std::string second = std::to_string(other.planetId);
    // 100 scrap, all for crystal, yields 80. The request below names the second planet, but the
    // batch remembers where it was made.
    std::int64_t id = add(home(), "100", "0", "100", "0").at("id");
    later(3601);
    double crystalHome = stock("crystal", home()), crystalSecond = stock("crystal", second);
    EXPECT_TRUE(
        recycling({{"type", "get"}, {"id", std::to_string(id)}, {"planet_id", second}}).value("success", false));
    EXPECT_GE(stock("crystal", home()), crystalHome + 80);
    // Equality is meant strictly: the collecting must not write to the named planet at all, or its
    // stock would change.
    EXPECT_EQ(stock("crystal", second), crystalSecond);
}

TEST_F(RecyclingMethodsTest, ACollectedBatchsIdNeverNamesALaterBatch)
{
    auto collect = [&](std::int64_t id) {
        return recycling({{"type", "get"}, {"id", std::to_string(id)}, {"planet_id", home()}});
    };
    std::int64_t first = add(home(), "100", "100", "0", "0").at("id");
    // The case only bites when the collected batch holds the highest id. A table that hands out
    // the highest id plus one would then give the same id again after the row is deleted.
    ASSERT_EQ(queryInt("SELECT MAX(id) FROM recycling_batches"), first) << "the newest batch";
    later(3601);
    EXPECT_EQ(collect(first), ordered_json::parse(R"({"success":true})"));

    std::int64_t second = add(home(), "100", "100", "0", "0").at("id");
    EXPECT_GT(second, first);
    // The second batch is made ready as well, so a reused id would let the late request collect
    // it. The refusal can then come only from the id.
    later(3601);
    EXPECT_EQ(collect(first).value("message", ""), "Not your batch.") << "a late second collect of the first";
    auto table = recycling({{"type", "getProcessesTable"}});
    ASSERT_EQ(table.size(), 1u) << "the later batch waits to be collected";
    EXPECT_EQ(table[0].at("id"), second);
}

TEST_F(RecyclingMethodsTest, ABatchLeftADayAfterItWasReadyIsDropped)
{
    std::int64_t id = add(home(), "200", "100", "0", "0").at("id");
    // 200 scrap take an hour here, and the drop comes a day after that. One second before, the
    // batch is still listed; at the full 3,600 + 86,400 seconds it is gone.
    later(3600 + 86400 - 1);
    EXPECT_EQ(recycling({{"type", "getProcessesTable"}}).size(), 1u);
    clock_->advance(1);
    EXPECT_EQ(recycling({{"type", "getProcessesTable"}}).size(), 0u);
    // The row is already deleted after a mere reading of the table, without any attempt to
    // collect.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM recycling_batches WHERE account_id = " + std::to_string(owner.id)), 0)
        << "removed by the settlement";
    EXPECT_EQ(recycling({{"type", "get"}, {"id", std::to_string(id)}, {"planet_id", home()}}).value("message", ""),
              "Not your batch.");
    EXPECT_EQ(stock("scrap", home()), 4800) << "its scrap is lost";
}

}  // namespace
