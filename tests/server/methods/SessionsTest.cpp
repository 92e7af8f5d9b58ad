#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <vector>

#include "server/support/GameServerFixture.h"

namespace {

using nlohmann::ordered_json;
class SessionsTest : public kvstest::GameServerFixture {
protected:
    // `count` logins of the demo player at once, each on its own connection.
    std::vector<httplib::Result> loginsAtOnce(int count)
    {
        std::vector<std::future<httplib::Result>> logins;
        for (int i = 0; i < count; ++i) {
            logins.push_back(std::async(std::launch::async, [this] {
                httplib::Client client(server_->baseUrl());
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
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM sessions"), 1) << "until the next sweep";
    std::string again = demoToken();
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM sessions"), 1) << "the login swept the ended session's row";
    getText("andromeda", "Player_Planets_Fetch", world, again, 200);
}

TEST_F(SessionsTest, ConcurrentLoginsAllSucceedTakingTurnsAtTheHashes)
{
    std::set<std::string> tokens;
    for (const auto& result : loginsAtOnce(12))
        tokens.insert(result ? ordered_json::parse(result->body).value("token", "") : std::string());
    EXPECT_EQ(tokens.size(), 12u);
    EXPECT_FALSE(tokens.count(""));
}

TEST_F(SessionsTest, ALoginThatGetsNoTurnAtTheHashesIsAskedToRetry)
{
    server_->stop();
    options_.limits.concurrentHashes = 1;
    options_.limits.hashWait = std::chrono::milliseconds(0);
    server_ = std::make_unique<kvs::DemoServer>(options_);
    ASSERT_TRUE(server_->start());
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
