/*
 * Checks how the server runs method handlers: reads side by side, writes one after the other, and
 * a system error with its writes undone. The fixture adds three test methods to a real server
 * before starting it, and the tests call them over HTTP. Two of the handlers wait in a Meeting,
 * whose answer travels back in the reply as "met" and tells whether the handlers overlapped.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/DemoServer.h"
#include "server/db/Database.h"
#include "server/stores/NewsStore.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::ordered_json;

// Counts the handlers inside at once and lets each wait, up to a time limit, until `expected` have
// been inside together.
class Meeting {
public:
    explicit Meeting(int expected) : expected_(expected) {}

    // Returns true if enough handlers were inside together before patience ran out. The wait
    // releases the mutex, so others can enter meanwhile. met_ is not reset: with four expected,
    // the fourth arrival sets it, and the others still see true even if some have already left and
    // lowered inside_.
    bool attend(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(mutex_);
        if (++inside_ >= expected_) met_ = true;
        cv_.notify_all();
        bool met = cv_.wait_for(lock, patience, [this] { return met_; });
        --inside_;
        return met;
    }

private:
    const int expected_;
    int inside_ = 0;
    bool met_ = false;
    std::mutex mutex_;
    std::condition_variable cv_;
};

class MethodRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options_.dbPath = kvtest::makeTempDir("kvs-runner") + "/demo.sqlite";
        server_ = std::make_unique<kvs::DemoServer>(options_);
        auto& methods = server_->methods();
        methods.add("Test_MeetReading", {.session = false}, [this](kvs::MethodContext&) {
            return kvs::Reply::ok({{"met", readers_.attend(std::chrono::seconds(5))}});
        });
        // Here the wait is expected to run out, so it is short. The first writer waits 300 ms
        // alone and leaves, the second then does the same, and inside_ goes 1, 0, 1, 0 without
        // reaching 2.
        methods.add("Test_MeetWriting", {.session = false, .access = kvs::Access::Write}, [this](kvs::MethodContext&) {
            return kvs::Reply::ok({{"met", writers_.attend(std::chrono::milliseconds(300))}});
        });
        methods.add("Test_WriteThenFail", {.session = false, .access = kvs::Access::Write},
                    [](kvs::MethodContext& ctx) {
                        // The insert is checked inside the handler, so a count of 0 afterwards
                        // means that the row was undone and not that it was never written.
                        EXPECT_TRUE(kvs::NewsStore(ctx.db).publish("", "undone", "<p>undone</p>", ctx.now));
                        return kvs::Reply::systemError();
                    });
        ASSERT_TRUE(server_->start());
    }

    // `count` requests of one method at once, each on its own connection; their replies.
    std::vector<ordered_json> together(const std::string& method, int count)
    {
        std::vector<std::future<ordered_json>> replies;
        for (int i = 0; i < count; ++i) {
            // The async policy forces a thread per request. With the default policy a call may be
            // deferred until get(), and the requests would then run one by one and could not meet.
            replies.push_back(std::async(std::launch::async, [this, method] {
                httplib::Client client(server_->baseUrl());
                auto result = client.Get("/api/gemini/?method=" + method + "&world_id=1");
                EXPECT_TRUE(result && result->status == 200) << method;
                return result ? ordered_json::parse(result->body) : ordered_json();
            }));
        }
        std::vector<ordered_json> answers;
        for (auto& reply : replies) answers.push_back(reply.get());
        return answers;
    }

    kvs::ServerOptions options_;
    std::unique_ptr<kvs::DemoServer> server_;
    Meeting readers_{4};
    Meeting writers_{2};
};

TEST_F(MethodRunnerTest, ReadingMethodsRunAtTheSameTime)
{
    for (const auto& reply : together("Test_MeetReading", 4))
        EXPECT_EQ(reply.value("met", false), true) << "four reads were inside their handlers at once";
}

TEST_F(MethodRunnerTest, WritingMethodsWaitForEachOtherAndAllSucceed)
{
    for (const auto& reply : together("Test_MeetWriting", 2)) {
        // The member met comes from the handler itself, so its presence shows that the writer ran
        // and was not turned away while the other held the database.
        ASSERT_TRUE(reply.contains("met")) << "the second writer waited for the first, and then ran";
        EXPECT_EQ(reply["met"], false) << "two writes were never inside at once";
    }
}

TEST_F(MethodRunnerTest, ASystemErrorUndoesWhatTheMethodWrote)
{
    httplib::Client client(server_->baseUrl());
    auto result = client.Get("/api/gemini/?method=Test_WriteThenFail&world_id=1");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    // A fresh connection sees only what was committed, so it reads the state the failed method
    // left behind.
    auto db = kvs::Database::open(options_.dbPath);
    ASSERT_TRUE(db);
    auto query = db->prepare("SELECT COUNT(*) FROM news WHERE title = 'undone'");
    ASSERT_TRUE(query && query->step() == kvs::Statement::StepResult::Row);
    EXPECT_EQ(query->columnInt(0), 0);
}

}  // namespace
