// The store through HTTP as the client calls it: every package with its price and effect, the
// refusals in the client's words, protection's limits, vacation, credits and the repair dock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/db/Transaction.h"
#include "server/rules/RepairBatches.h"
#include "server/support/GameServerFixture.h"

namespace {

using nlohmann::ordered_json;

// Keeps one buyer with a known balance and a second account that serves as the stranger. Requests
// go over HTTP, while balances and counts are read straight from the database, so a reply that
// claims a purchase is checked against what was stored.
class StoreMethodsTest : public kvstest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        buyer = createAccount("andromeda", 1, "Buyer", "buyer-pass-1");
        other = createAccount("andromeda", 1, "Other", "other-pass-1");
        buyerToken = token("andromeda", 1, "Buyer", "buyer-pass-1");
        // Has to follow the creation of the buyer, whose id it uses. The round 500 is the start of
        // the sums in the tests below.
        setCredits(500);
    }

    // Returns the raw text because the tests compare whole replies, key order included. Refusals
    // also arrive with status 200. The method can be changed for the calls that do not go to the
    // store.
    std::string premiumText(httplib::Params params, const std::string& method = "Dev_Premium")
    {
        params.emplace("game_id", "andromeda");
        params.emplace("world_id", "1");
        return postText("andromeda", method, params, buyerToken, 200);
    }
    void setCredits(std::int64_t credits)
    {
        execute("UPDATE accounts SET credits = " + std::to_string(credits) + " WHERE id = " + std::to_string(buyer.id));
    }
    std::int64_t credits() { return queryInt("SELECT credits FROM accounts WHERE id = " + std::to_string(buyer.id)); }
    std::int64_t purchases()
    {
        return queryInt("SELECT COUNT(*) FROM purchases WHERE account_id = " + std::to_string(buyer.id));
    }
    // Counts the buyer's messages in folder 7, where the tests expect one for each purchase that
    // was paid or credited.
    std::int64_t payments()
    {
        return queryInt("SELECT COUNT(*) FROM messages WHERE folder = 7 AND account_id = " + std::to_string(buyer.id));
    }
    // Asks the server instead of the database, so stocks and ozone flags are as the client sees
    // them at the present clock. at() throws if the buyer's planet is missing from the reply.
    ordered_json home()
    {
        return get("andromeda", "Player_Planets_Fetch", {{"game_id", "andromeda"}, {"world_id", "1"}}, buyerToken, 200)
            .at(std::to_string(buyer.planetId));
    }
    std::string planet() const { return std::to_string(buyer.planetId); }
    // Moves the clock to `time`; a session unused for so long has ended, so the buyer logs in again.
    void at(std::int64_t time)
    {
        clock_->set(time);
        buyerToken = token("andromeda", 1, "Buyer", "buyer-pass-1");
    }

    Account buyer, other;
    std::string buyerToken;
};

TEST_F(StoreMethodsTest, EveryPackageTakesItsPriceAndGivesItsGood)
{
    const std::int64_t t0 = clock_->now();
    execute("UPDATE planets SET ozone = 10 WHERE id = " + planet());
    // Establishes that the flag is set while ozone is at 10; otherwise finding it cleared after
    // the purchases would prove nothing.
    ASSERT_TRUE(home().at("ozone_problem").get<bool>());
    struct Case {
        httplib::Params params;
        std::string reply;
        std::int64_t price;
    };
    // The cases run in this order on one account and build on each other. Ozone goes from 10 to 35
    // with the first package, and the second, worth 100, stops at 100 instead of reaching 135. The
    // prices add up to 195, which leaves 305 of the 500 credits.
    const Case cases[] = {
        {{{"action", "buyPackage"}, {"packageType", "1"}},
         R"({"success":true,"premium_until":"2026-01-11 00:00:00"})",
         30},
        // A second package adds its days to the end of the first.
        {{{"action", "buyPackage"}, {"packageType", "2"}},
         R"({"success":true,"premium_until":"2026-02-10 00:00:00"})",
         80},
        {{{"action", "buyOzone"}, {"packageId", "1"}, {"planet_id", planet()}}, R"({"success":true,"ozone":35})", 10},
        {{{"action", "buyOzone"}, {"packageId", "3"}, {"planet_id", planet()}}, R"({"success":true,"ozone":100})", 30},
        {{{"action", "buyResources"}, {"packageId", "1"}, {"currencyType", "credits"}, {"planet_id", planet()}},
         R"({"success":true})",
         45},
    };
    std::int64_t balance = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(premiumText(c.params), c.reply);
        balance -= c.price;
        EXPECT_EQ(credits(), balance);
    }
    // Ten days and then thirty, counted from the unmoved clock, make 40 days. Had the second
    // package started from now, it would be 30.
    EXPECT_EQ(queryInt("SELECT premium_until FROM accounts WHERE id = " + std::to_string(buyer.id)), t0 + 40 * 86400);
    // This local hides the planet() helper for the rest of the test, hence the this-> in the calls
    // below.
    auto planet = home();
    EXPECT_EQ(planet.at("ozone"), 100);
    EXPECT_FALSE(planet.at("ozone_problem").get<bool>()) << "the flags follow the ozone";
    EXPECT_FALSE(planet.at("ozone_warning").get<bool>());
    // The bought metal is added in full although the planet's cap is far lower. No time has
    // passed, so no production is mixed into the sum.
    EXPECT_EQ(planet.at("metal"), 1000 + 3347870) << "above the caps";
    EXPECT_EQ(planet.at("gas"), 500 + 1347570);
    EXPECT_EQ(purchases(), 5);
    EXPECT_EQ(payments(), 5) << "each purchase is told";

    // Resources for stars instead: the account's 3 stars are too few, 8 will do.
    std::string stars = premiumText(
        {{"action", "buyResources"}, {"packageId", "1"}, {"currencyType", "stars"}, {"planet_id", this->planet()}});
    EXPECT_EQ(stars, R"({"isSystemError":false,"message":"You do not have enough stars."})");
    execute("UPDATE accounts SET stars = 8 WHERE id = " + std::to_string(buyer.id));
    EXPECT_EQ(
        premiumText(
            {{"action", "buyResources"}, {"packageId", "1"}, {"currencyType", "stars"}, {"planet_id", this->planet()}}),
        R"({"success":true})");
    EXPECT_EQ(queryInt("SELECT stars FROM accounts WHERE id = " + std::to_string(buyer.id)), 0);
    // Paying in stars must leave the credits where the five purchases left them.
    EXPECT_EQ(credits(), balance);
}

TEST_F(StoreMethodsTest, RefusalsSayWhyInTheClientsWordsAndCostNothing)
{
    // Five credits are less than the cheapest price, 10. The cases that name a stranger's planet
    // are still refused for the planet, so ownership is judged before the balance.
    setCredits(5);
    const std::string foreign = std::to_string(other.planetId);
    struct Case {
        httplib::Params params;
        std::string message;
    };
    const Case cases[] = {
        {{{"action", "buyPackage"}, {"packageType", "1"}},
         "You do not have enough Credits in your account. You can purchase Credits in the store."},
        {{{"action", "buyPackage"}, {"packageType", "3"}}, "Unknown package."},
        {{{"action", "buyPackage"}}, "Missing parameter packageType."},
        {{{"action", "buyOzone"}, {"packageId", "1"}, {"planet_id", foreign}}, "Not your planet."},
        {{{"action", "buyOzone"}, {"packageId", "1"}, {"planet_id", "999999"}}, "Not your planet."},
        {{{"action", "buyOzone"}, {"packageId", "4"}, {"planet_id", planet()}}, "Unknown package."},
        {{{"action", "buyResources"}, {"packageId", "1"}, {"currencyType", "gold"}, {"planet_id", planet()}},
         "Unknown currency."},
        {{{"action", "showRepairBatches"}, {"planet_id", foreign}}, "Not your planet."},
        {{{"action", "sellEverything"}}, "Unknown action."},
    };
    for (const auto& c : cases) {
        std::string text = premiumText(c.params);
        // A planet that does not exist gets the same answer as someone else's, so the reply does
        // not tell which ids are taken.
        EXPECT_EQ(text, R"({"isSystemError":false,"message":")" + c.message + "\"}");
        EXPECT_EQ(text.find("success"), std::string::npos) << "never read as a sent order";
    }
    EXPECT_EQ(credits(), 5);
    EXPECT_EQ(purchases(), 0);
    EXPECT_EQ(payments(), 0);
}

TEST_F(StoreMethodsTest, TheShowingsNeverReadAsASentOrder)
{
    struct Case {
        const char* action;
        std::string reply;
    };
    const Case cases[] = {
        {"showPremiumPackages", R"({"packages":[{"id":1,"days":10,"credits":30},{"id":2,"days":30,"credits":80}]})"},
        {"showOzonePackages",
         R"({"packages":[{"id":1,"ozone":25,"credits":10},{"id":2,"ozone":50,"credits":18},{"id":3,"ozone":100,"credits":30}]})"},
        {"showResourcePackages",
         R"({"packages":[{"id":1,"credits":45,"stars":8,"metal":3347870,"crystal":2022570,"gas":1347570}]})"},
        {"showProtection", R"({"price":0,"used":0,"until":""})"},
    };
    // A packageType goes along with each showing and must change nothing. None of the expected
    // replies contains the word success, which the client would take for an order carried out.
    for (const auto& c : cases) EXPECT_EQ(premiumText({{"action", c.action}, {"packageType", "1"}}), c.reply);
}

TEST_F(StoreMethodsTest, ProtectionIsFreeOnceAMonthThenCostsMore)
{
    // 2026-01-20: the first protection is free.
    at(kvstest::secondsOf("2026-01-20 10:00:00"));
    const std::string activated = R"({"message":"You successfully activated Protection mode."})";
    EXPECT_EQ(premiumText({{"action", "getProtection"}}), activated);
    EXPECT_EQ(credits(), 500);
    // Protection lasts three days, from the 20th to the 23rd at the same hour. After the free one
    // the next price shown is already 50.
    EXPECT_EQ(premiumText({{"action", "showProtection"}}), R"({"price":50,"used":1,"until":"2026-01-23 10:00:00"})");
    auto refusal = [](const std::string& message) { return R"({"isSystemError":false,"message":")" + message + "\"}"; };
    EXPECT_EQ(premiumText({{"action", "getProtection"}}), refusal("You are currently in protection mode."));
    // Protection ended on the 23rd, six days ago, so the 48 hours are long over and only the limit
    // for the month can refuse here.
    at(kvstest::secondsOf("2026-01-29 10:00:00"));
    EXPECT_EQ(premiumText({{"action", "getProtection"}}),
              refusal("You cannot use this option. You have reached the limit of 1 protection modes of this month."));
    // A new month, but two days have not passed since the last one ended.
    execute("UPDATE accounts SET protection_until = " + std::to_string(kvstest::secondsOf("2026-01-31 12:00:00")) +
            " WHERE id = " + std::to_string(buyer.id));
    // Only 22 hours after the end set above, so the new month has lifted the monthly limit but the
    // pause still holds.
    at(kvstest::secondsOf("2026-02-01 10:00:00"));
    EXPECT_EQ(premiumText({{"action", "getProtection"}}),
              refusal("You can use this option again 48 hours after your last protection mode has ended."));
    // Exactly 48 hours after the end, which is enough: the limit itself counts as passed.
    at(kvstest::secondsOf("2026-02-02 12:00:00"));
    EXPECT_EQ(premiumText({{"action", "getProtection"}}), activated);
    EXPECT_EQ(credits(), 450) << "the second costs 50";
    // The free protection is recorded as a purchase as well, so the count is two although credits
    // were taken once.
    EXPECT_EQ(purchases(), 2);
}

TEST_F(StoreMethodsTest, VacationStopsProductionAndOrdersForSevenDays)
{
    auto metal = [this] { return home().at("metal").get<std::int64_t>(); };
    std::int64_t before = metal();
    clock_->advance(3600);
    // One hour's gain, measured instead of written down, is the yardstick for the end of the test.
    // The check that it is above zero makes the standstill below mean something.
    std::int64_t hourly = metal() - before;
    ASSERT_GT(hourly, 0);

    EXPECT_EQ(premiumText({{"action", "getVacation"}}),
              R"({"success":true,"message":"Vacation mode activated for 7 days."})");
    // Read at the moment the vacation starts, so that whatever is produced later shows as a
    // difference from it.
    std::int64_t resting = metal();
    at(clock_->now() + 5 * 86400);
    EXPECT_EQ(metal(), resting) << "nothing grows on vacation";

    const std::string inVacation = R"({"isSystemError":false,"message":"You are currently in vacation mode."})";
    EXPECT_EQ(premiumText({{"action", "getVacation"}}), inVacation);
    EXPECT_EQ(premiumText({{"action", "getProtection"}}), inVacation);
    // Orders are refused before they are looked at.
    EXPECT_EQ(premiumText({{"planet_id", planet()}, {"type", "1"}}, "Fleets_Send"), inVacation);
    EXPECT_EQ(premiumText({{"type", "add"}, {"planet_id", planet()}}, "Dev_Recycling"), inVacation);
    // This method words the refusal in its own shape, with the message alone and no full stop, so
    // the common text cannot be reused.
    EXPECT_EQ(getText("andromeda", "Building_Construct",
                      {{"game_id", "andromeda"}, {"world_id", "1"}, {"planet_id", planet()}, {"building_id", "1"}},
                      buyerToken),
              R"({"message":"You are currently in vacation mode"})");
    EXPECT_EQ(premiumText({{"action", "buyPackage"}, {"packageType", "9"}}, "Shipyard_Commanderships_Train"),
              inVacation);
    EXPECT_EQ(premiumText({{"type", "getProcessesTable"}}, "Dev_Recycling"), "[]") << "reading goes on";

    // Together with the five days above this is seven days and one hour after the start. Only the
    // last hour lies outside the vacation, so exactly one hourly gain may be added.
    at(clock_->now() + 2 * 86400 + 3600);
    EXPECT_EQ(metal(), resting + hourly) << "an hour's production since the vacation ended";
    // The order is incomplete and may well be refused, but no longer because of the vacation.
    EXPECT_NE(premiumText({{"planet_id", planet()}, {"type", "1"}}, "Fleets_Send"), inVacation);
}

TEST_F(StoreMethodsTest, CreditsAreBoughtOnlyWithThePurchaseWordAndTheBuyersName)
{
    struct Case {
        httplib::Params params;
        std::string reply;
    };
    const std::string notValid = R"({"isSystemError":false,"message":"Purchase not valid."})";
    // The balance shows what got through: 500 plus 550 is 1,050, and 1,200 more make 2,250, so the
    // refused cases in between added nothing. The buyer's name is accepted in any case as typed,
    // whereas the purchase word must match exactly; a missing word is answered like a wrong one.
    const Case cases[] = {
        {{{"productId", "2"}, {"purchaseToken", "Quibsar"}, {"buyUserName", "buyer"}},
         R"({"success":true,"credits":1050})"},
        {{{"productId", "2"}, {"purchaseToken", "quibsar"}, {"buyUserName", "Buyer"}}, notValid},
        {{{"productId", "2"}, {"buyUserName", "Buyer"}}, notValid},
        {{{"productId", "2"}, {"purchaseToken", "Quibsar"}, {"buyUserName", "Other"}}, notValid},
        {{{"productId", "4"}, {"purchaseToken", "Quibsar"}, {"buyUserName", "Buyer"}}, notValid},
        {{{"productId", "3"}, {"purchaseToken", "Quibsar"}, {"buyUserName", "Buyer"}},
         R"({"success":true,"credits":2250})"},
    };
    for (const auto& c : cases) {
        httplib::Params params = c.params;
        params.emplace("action", "IAP");
        EXPECT_EQ(premiumText(params, "Dev_IAP"), c.reply);
    }
    EXPECT_EQ(premiumText({{"action", "credits"}}, "Dev_IAP"), R"({"credits":2250})");
    // Six requests were sent, but only the two that credited something leave a purchase and a
    // message.
    EXPECT_EQ(purchases(), 2);
    EXPECT_EQ(payments(), 2);
}

// Adds helpers that plant and count repairable units, on top of the store's buyer and balance. The
// tests of the base class are not run again for this one, since TEST_F ties a test to the class it
// names.
class RepairDockTest : public StoreMethodsTest {
protected:
    // A batch written straight into the database; its id.
    std::int64_t batch(std::int64_t accountId, std::int64_t planetId, const char* kind, int unit, int count, int price,
                       std::int64_t expiresIn)
    {
        // The expiry is relative to the test's clock, so a negative expiresIn makes a batch that
        // has already run out.
        execute(
            "INSERT INTO repair_batches (account_id, planet_id, unit_kind, unit_id, count, credits, created, "
            "expires_at) VALUES (" +
            std::to_string(accountId) + ", " + std::to_string(planetId) + ", '" + kind + "', " + std::to_string(unit) +
            ", " + std::to_string(count) + ", " + std::to_string(price) + ", " + std::to_string(clock_->now()) + ", " +
            std::to_string(clock_->now() + expiresIn) + ")");
        return queryInt("SELECT MAX(id) FROM repair_batches");
    }
    std::int64_t shipsAtHome(int ship)
    {
        // SUM over no rows is NULL; COALESCE turns that into 0 for a planet without such ships.
        return queryInt("SELECT COALESCE(SUM(count), 0) FROM planet_ships WHERE planet_id = " + planet() +
                        " AND ship_id = " + std::to_string(ship));
    }
};

TEST_F(RepairDockTest, ABatchIsListedRepairedOnceAndGoneWhenItExpires)
{
    std::int64_t fighters = batch(buyer.id, buyer.planetId, "ship", 3, 6, 2, 72 * 3600);
    // Priced at 600, above the buyer's 500 credits, so this batch is listed but can't be paid for,
    // and it expires after an hour while the fighters have three days.
    std::int64_t turrets = batch(buyer.id, buyer.planetId, "defence", 1, 3, 600, 3600);
    batch(buyer.id, buyer.planetId, "ship", 1, 1, 1, -1);  // expired
    std::int64_t foreign = batch(other.id, other.planetId, "ship", 3, 9, 1, 3600);

    // The list follows the order in which the batches were made, not their expiry, and leaves out
    // both the expired one and the other player's.
    EXPECT_EQ(premiumText({{"action", "showRepairBatches"}, {"planet_id", planet()}}),
              R"({"status":true,"list":[{"id":)" + std::to_string(fighters) +
                  R"(,"units_name":"Rogue Fighter","units_pop":6,"price":{"credits":2},"planet_id":)" + planet() +
                  R"(},{"id":)" + std::to_string(turrets) +
                  R"(,"units_name":"Ballistic Turret","units_pop":3,"price":{"credits":600},"planet_id":)" + planet() +
                  "}]}");

    const std::string repaired = R"({"status":true,"message":"Successful repair! Your units are ready for action."})";
    const std::string gone = R"({"status":false,"message":"The selected units are not available."})";
    EXPECT_EQ(premiumText({{"action", "repairBatches"}, {"batches", std::to_string(fighters)}}), repaired);
    EXPECT_EQ(shipsAtHome(3), 6) << "the units are back on their planet";
    EXPECT_EQ(credits(), 498);
    EXPECT_EQ(premiumText({{"action", "repairBatches"}, {"batches", std::to_string(fighters)}}), gone) << "once";
    // A stranger's batch and an id that is no number get the same answer as one already repaired,
    // so the client needs to handle a single refusal for all three.
    EXPECT_EQ(premiumText({{"action", "repairBatches"}, {"batches", std::to_string(foreign)}}), gone);
    EXPECT_EQ(premiumText({{"action", "repairBatches"}, {"batches", "x"}}), gone);
    EXPECT_EQ(
        premiumText({{"action", "repairBatches"}, {"batches", std::to_string(turrets)}}),
        R"({"status":false,"message":"You do not have enough Credits in your account. You can purchase Credits in the store."})");
    EXPECT_EQ(purchases(), 1);

    // Lands exactly on the turrets' expires_at, and at that second the batch already counts as
    // expired.
    clock_->advance(3600);
    EXPECT_EQ(premiumText({{"action", "repairBatches"}, {"batches", std::to_string(turrets)}}), gone) << "expired";
    // The fighters' row went with the repair; the other two were removed when their time was up.
    // The stranger's batch is not counted.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM repair_batches WHERE account_id = " + std::to_string(buyer.id)), 0)
        << "the settlement removed the expired batches";
}

TEST_F(RepairDockTest, ABattlesLossesLeaveThirtyPercentForRepair)
{
    auto db = kvs::Database::open(options_.dbPath);
    ASSERT_TRUE(db);
    {
        // The inner block commits and releases the transaction before the request below asks the
        // server for the result.
        kvs::Transaction write(*db, kvs::Transaction::Kind::Write);
        kvs::RepairBatches repairs(*db);
        // 30 percent of 20 ships is 6. For 3 turrets it is 0.9, which rounds down to no batch and
        // still counts as success, while ship 77 is refused with false and does not keep the
        // others from being committed.
        EXPECT_TRUE(repairs.fromLosses(buyer.id, buyer.planetId, "ship", 3, 20, clock_->now()));
        EXPECT_TRUE(repairs.fromLosses(buyer.id, buyer.planetId, "defence", 1, 3, clock_->now())) << "too few: none";
        EXPECT_FALSE(repairs.fromLosses(buyer.id, buyer.planetId, "ship", 77, 20, clock_->now()));
        EXPECT_TRUE(write.commit());
    }
    auto list =
        post("andromeda", "Dev_Premium",
             {{"game_id", "andromeda"}, {"world_id", "1"}, {"action", "showRepairBatches"}, {"planet_id", planet()}},
             buyerToken)
            .at("list");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].at("units_pop"), 6);
    // The price worked out is 2.2, and the fraction is dropped.
    EXPECT_EQ(list[0].at("price").at("credits"), 2) << "1 + 6 × 4,000 ÷ 20,000";
    // No WHERE is needed because the three calls left a single row. It stays repairable for three
    // days.
    EXPECT_EQ(queryInt("SELECT expires_at - created FROM repair_batches"), 72 * 3600);
}

}  // namespace
