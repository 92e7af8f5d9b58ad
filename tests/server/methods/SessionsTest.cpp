#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "server/rules/SessionLife.h"
#include "server/support/GameServerFixture.h"

namespace {

using nlohmann::ordered_json;
class SessionsTest : public kvstest::GameServerFixture {
protected:
    // `count` logins of the demo player at once, each on its own connection. Each waits for the
    // answer longer than the server lets a login wait for its turn at the hashes (the library's
    // own 5 s is shorter, and a busy machine takes that long for a dozen hashes).
    std::vector<httplib::Result> loginsAtOnce(int count)
    {
        std::vector<std::future<httplib::Result>> logins;
        for (int i = 0; i < count; ++i) {
            logins.push_back(std::async(std::launch::async, [this] {
                httplib::Client client(server_->baseUrl());
                client.set_read_timeout(options_.limits.hashWait + std::chrono::seconds(30));
                httplib::Params params = {{"user", options_.demoUser},
                                          {"pass", options_.demoPassword},
                                          {"game_id", "andromeda"},
                                          {"world_id", "1"}};
                return client.Get("/api/andromeda/?method=auth_login", params, {});
            }));
        }
        std::vector<httplib::Result> results;
        for (auto& login : logins) results.push_back(login.get());
        return results;
    }
    // A server like the fixture's, with other limits on the hashes.
    void restartWithHashes(std::size_t concurrent, std::chrono::milliseconds wait)
    {
        server_->stop();
        options_.limits.concurrentHashes = concurrent;
        options_.limits.hashWait = wait;
        server_ = std::make_unique<kvs::DemoServer>(options_);
        ASSERT_TRUE(server_->start());
    }
};

TEST_F(SessionsTest, ASessionLivesWhileUsedAndEndsWhenLeftAlone)
{
    const std::int64_t idle = options_.limits.sessionIdle.count();
    std::string ace = demoToken();
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};
    for (int use = 0; use < 3; ++use) {
        clock_->advance(idle - 60);
        getText("andromeda", "Player_Planets_Fetch", world, ace, 200);
    }
    clock_->advance(idle);
    EXPECT_EQ(getText("andromeda", "Player_Planets_Fetch", world, ace, 401),
              R"({"success":false,"message":"Not logged in"})");
    // Its stored use is up to a minute older than its last call: the row stays that much longer.
    clock_->advance(kvs::SessionLife::touchInterval);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM sessions"), 1) << "until the next sweep";
    std::string again = demoToken();
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM sessions"), 1) << "the login swept the ended session's row";
    getText("andromeda", "Player_Planets_Fetch", world, again, 200);
}

// The database keeps a session's last use only to within a minute; a session in use lives on all
// the same, and ends the idle time after its last call, to the second.
TEST_F(SessionsTest, ASessionEndsTheIdleTimeAfterItsLastCallAndNotBefore)
{
    server_->stop();
    options_.limits.sessionIdle = std::chrono::seconds(60);
    server_ = std::make_unique<kvs::DemoServer>(options_);
    ASSERT_TRUE(server_->start());
    client_ = std::make_unique<httplib::Client>(server_->baseUrl());
    const httplib::Params world = {{"game_id", "andromeda"}, {"world_id", "1"}};
    std::string ace = demoToken();
    for (int call = 1; call <= 15; ++call) {
        clock_->advance(20);
        getText("andromeda", "Player_Planets_Fetch", world, ace, 200);
    }
    clock_->advance(59);
    getText("andromeda", "Player_Planets_Fetch", world, ace, 200);
    clock_->advance(59);
    getText("andromeda", "Player_Planets_Fetch", world, ace, 200);
    clock_->advance(60);
    EXPECT_EQ(getText("andromeda", "Player_Planets_Fetch", world, ace, 401),
              R"({"success":false,"message":"Not logged in"})");
}

TEST_F(SessionsTest, ConcurrentLoginsAllSucceedTakingTurnsAtTheHashes)
{
    // Six turns of two hashes each: the wait for a turn is long enough for a busy machine too.
    restartWithHashes(2, std::chrono::minutes(2));
    std::set<std::string> tokens;
    for (const auto& result : loginsAtOnce(12))
        tokens.insert(result ? ordered_json::parse(result->body).value("token", "") : std::string());
    EXPECT_EQ(tokens.size(), 12u);
    EXPECT_FALSE(tokens.count(""));
}

TEST_F(SessionsTest, ALoginThatGetsNoTurnAtTheHashesIsAskedToRetry)
{
    restartWithHashes(1, std::chrono::milliseconds(0));
    int busy = 0;
    int succeeded = 0;
    for (const auto& result : loginsAtOnce(8)) {
        ASSERT_TRUE(result);
        if (result->status == 503) {
            ++busy;
            EXPECT_EQ(result->get_header_value("Retry-After"), "2");
            EXPECT_EQ(result->body, R"({"error":true,"message":"The server is busy. Try again in a few seconds."})");
        } else {
            EXPECT_EQ(result->status, 200);
            ++succeeded;
        }
    }
    EXPECT_GT(busy, 0);
    EXPECT_GT(succeeded, 0);
}

}  // namespace
