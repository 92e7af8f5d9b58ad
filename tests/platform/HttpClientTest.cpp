/*
 * Runs a real curl-backed client against an in-process scripted server, and checks the URL, form
 * and failure-text helpers without any network. A request passed to send() only moves forward
 * while poll() is called, and its callback runs inside poll(), so the fixture tests keep polling
 * through pollUntil() or fetch(). The server handles requests on other threads. Tests that need a
 * reply to stay pending block those handlers on the shared gate, then open it or leave that to the
 * fixture's destructor.
 */
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/CurlHttpClient.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"
#include "support/ScriptedHttpServer.h"

namespace {

using kvtest::RecordedRequest;
using kvtest::ScriptedHttpServer;
using kvtest::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Polls like the frame loop until `done` holds; false when five real seconds pass first.
bool pollUntil(kv::HttpClient& client, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;  // only reached when something is wrong
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The callbacks run in here, on the test's own thread, so the locals they capture need no
        // lock. The condition is tested before the first poll, so one that already holds causes no
        // polling.
        client.poll();
        std::this_thread::sleep_for(1ms);  // the server answers on other threads
    }
    return true;
}

// Holds server handlers until the test lets them go.
class Gate {
public:
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        // Wakes every waiter, because several handlers can be held at once, as with "/held/1" and
        // "/held/2". Nothing closes the gate again, so later waits return at once.
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        // The predicate covers a gate opened before the wait began as well as spurious wakeups.
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Blocked handlers must finish before the server can stop.
    ~HttpClientTest() override { gate.open(); }

    kv::HttpRequest get(const std::string& path) const
    {
        kv::HttpRequest request;
        request.url = server.url() + path;
        return request;
    }

    // Turns the asynchronous send into a blocking call: the callback stores a copy of the
    // response, and polling goes on until that copy exists.
    kv::HttpResponse fetch(kv::HttpRequest request)
    {
        std::optional<kv::HttpResponse> response;
        client.send(std::move(request), [&](const kv::HttpResponse& r) { response = r; });
        if (!pollUntil(client, [&] { return response.has_value(); })) {
            ADD_FAILURE() << "no callback within five seconds";
            return {};
        }
        return *response;
    }

    // Requests to "/held..." wait at the server until the gate opens; others get 200 "{}".
    void holdRequestsToHeld()
    {
        server.setHandler([this](const RecordedRequest& request) {
            if (request.path.starts_with("/held")) gate.wait();
            return ScriptedReply{};
        });
    }

    bool serverHasSeen(std::size_t count)
    {
        // Waiting has to poll the client too, since an unpolled request would not get to the
        // server.
        return pollUntil(client, [&] { return server.requests().size() >= count; });
    }

    // Members are destroyed in reverse order: the client first, then the server, and last the gate
    // that the server's handlers may be waiting on. Keep the gate declared before the server.
    Gate gate;
    ScriptedHttpServer server;
    kv::CurlHttpClient client;
};

TEST(UrlEncode, PassesUnreservedAndEscapesEveryOtherByte)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Escaping works on bytes, not characters: "é" is two bytes in UTF-8 and becomes "%C3%A9". The
    // last case passes its length of 3 because a plain literal would end at the zero byte.
    const std::vector<Case> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"two words", "two%20words"},
        {"&=+?/#%", "%26%3D%2B%3F%2F%23%25"},
        {"a:b;c,d@e!f*g'h(i)j", "a%3Ab%3Bc%2Cd%40e%21f%2Ag%27h%28i%29j"},
        {"é", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::urlEncode(c.text), c.encoded) << c.text;
}

TEST(FormEncode, JoinsEncodedPairsInOrder)
{
    EXPECT_EQ(kv::formEncode({}), "");
    // Pairs keep the order given, so "b" stays ahead of "a". An empty value still gets its "=",
    // and a space becomes "%20", not "+".
    EXPECT_EQ(kv::formEncode({{"b", "2"}, {"a", ""}, {"key word", "x&y=z"}}), "b=2&a=&key%20word=x%26y%3Dz");
}

TEST(HttpResponseFailureText, NamesTheTransportErrorOrTheStatus)
{
    auto reply = [](long status, std::string reason) {
        kv::HttpResponse response;
        response.transportOk = true;
        response.status = status;
        response.reason = std::move(reason);
        return response;
    };
    // A default response has transportOk false, so setting the error is enough to make this a
    // transport failure.
    kv::HttpResponse refused;
    refused.error = "Couldn't connect to server";
    struct Case {
        kv::HttpResponse response;
        std::string text;
    };
    // An empty text means success. A redirect that reaches the caller counts as a failure, and an
    // empty reason leaves the bare number, "404", with no trailing space.
    const std::vector<Case> cases = {
        {reply(200, "OK"), ""},
        {reply(204, ""), ""},
        {reply(500, "Internal Server Error"), "500 Internal Server Error"},
        {reply(302, "Found"), "302 Found"},
        {reply(404, ""), "404"},
        {refused, "Couldn't connect to server"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.response.failureText(), c.text) << c.response.status;
    EXPECT_FALSE(kv::HttpResponse{}.failureText().empty()) << "a response that never came is a failure";
}

TEST_F(HttpClientTest, GetSendsTheHeaderMapAndQuery)
{
    kv::HttpRequest request = get("/status?lang=" + kv::urlEncode("en GB") + "&v=2");
    request.headers = {{"X-Session", "abc123"}, {"Accept", "application/json"}};
    const kv::HttpResponse response = fetch(request);

    EXPECT_TRUE(response.httpOk());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.reason, "OK");
    EXPECT_EQ(response.body, "{}");
    EXPECT_EQ(response.failureText(), "");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& seen = requests[0];
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/status");
    // The server records decoded fields, so "en%20GB" is back to "en GB" here.
    EXPECT_EQ(seen.query, (kv::FormFields{{"lang", "en GB"}, {"v", "2"}}));
    // The header was sent as "X-Session"; the lookup ignores case.
    EXPECT_EQ(seen.header("x-session"), "abc123");
    EXPECT_EQ(seen.header("Accept"), "application/json");
}

TEST_F(HttpClientTest, PostBodyArrivesAsTheSameFields)
{
    // Each value holds characters that would break the form if sent raw: an unescaped "&" would
    // split a field, and a raw "+" would be read back as a space. "a&b=c d" has to travel as
    // "a%26b%3Dc%20d".
    const kv::FormFields fields = {{"user", "a&b=c d"}, {"pass", "p=q&r s+t%"}, {"empty", ""}, {"naïve key", "ç/?#"}};
    kv::HttpRequest request = get("/login");
    request.method = "POST";
    request.body = kv::formEncode(fields);
    request.headers = {{"X-Client", "karvost"}};
    const kv::HttpResponse response = fetch(request);

    EXPECT_TRUE(response.httpOk()) << response.failureText();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The request names no content type, so this one comes from the client.
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].header("X-Client"), "karvost");
    EXPECT_EQ(requests[0].form, fields);
    EXPECT_TRUE(requests[0].query.empty());
}

TEST_F(HttpClientTest, ErrorStatusKeepsItsReasonAndBody)
{
    struct Case {
        int status;
        std::string failure;
    };
    const std::vector<Case> cases = {{404, "404 Not Found"}, {500, "500 Internal Server Error"}};
    for (const auto& c : cases) {
        server.setHandler([&](const RecordedRequest&) {
            return ScriptedReply{c.status, "body of " + std::to_string(c.status), "text/plain"};
        });
        const kv::HttpResponse response = fetch(get("/fails"));
        // An error status is still a completed exchange: transportOk stays true and only httpOk()
        // turns false. The handler supplies no reason, so the phrase comes from the server's
        // status line.
        EXPECT_TRUE(response.transportOk) << c.status;
        EXPECT_FALSE(response.httpOk()) << c.status;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, "body of " + std::to_string(c.status));
        EXPECT_EQ(response.failureText(), c.failure);
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure)
{
    std::string deadUrl;
    {
        // Lives just long enough to yield a URL whose port had a listener. Once the scope ends
        // nobody listens there, and connecting is refused.
        ScriptedHttpServer gone;
        deadUrl = gone.url();
    }
    kv::HttpRequest request;
    request.url = deadUrl + "/status";
    const kv::HttpResponse response = fetch(request);

    EXPECT_FALSE(response.transportOk);
    EXPECT_THAT(response.error, HasSubstr("Couldn't connect to server"));
    EXPECT_EQ(response.failureText(), response.error);
    EXPECT_EQ(response.status, 0);
}

TEST_F(HttpClientTest, SlowReplyTimesOut)
{
    holdRequestsToHeld();
    kv::HttpRequest request = get("/held");
    // The gate stays shut for the whole test, so only this limit can end the transfer.
    request.timeoutSeconds = 0.2;
    const kv::HttpResponse response = fetch(request);

    EXPECT_FALSE(response.transportOk);
    EXPECT_THAT(response.error, HasSubstr("Timeout was reached"));
}

TEST_F(HttpClientTest, BodyOverTheLimitFailsWithAClearText)
{
    struct Case {
        std::size_t bodyBytes;
        bool fits;
    };
    // The limit is inclusive: 1000 bytes pass, 1001 fail. An oversized reply is reported as a
    // transport failure with an empty body, even though the server answered 200.
    for (const auto& c : std::vector<Case>{{1000, true}, {1001, false}, {300000, false}}) {
        server.setHandler([&](const RecordedRequest&) {
            return ScriptedReply{200, std::string(c.bodyBytes, 'x'), "application/octet-stream"};
        });
        kv::HttpRequest request = get("/big");
        request.maxBodyBytes = 1000;
        const kv::HttpResponse response = fetch(request);

        EXPECT_EQ(response.transportOk, c.fits) << c.bodyBytes;
        if (c.fits) {
            EXPECT_EQ(response.body.size(), c.bodyBytes);
        } else {
            EXPECT_EQ(response.error, "Reply larger than 1000 bytes");
            EXPECT_TRUE(response.body.empty());
        }
    }
}

TEST_F(HttpClientTest, LargeBodyArrivesWhole)
{
    std::string image(3 * 1024 * 1024, '\0');
    // The pattern repeats every 251 bytes, a prime, so a lost or repeated block of a power-of-two
    // size shifts it and shows up in the comparison. It also contains zero bytes.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 31 % 251);
    server.setHandler([&](const RecordedRequest&) { return ScriptedReply{200, image, "image/png"}; });
    const kv::HttpResponse response = fetch(get("/picture.png"));

    EXPECT_TRUE(response.httpOk()) << response.failureText();
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not three megabytes of
    // data.
    EXPECT_TRUE(response.body == image) << "got " << response.body.size() << " bytes";
}

TEST_F(HttpClientTest, CallbacksRunInCompletionOrder)
{
    holdRequestsToHeld();
    std::vector<std::string> order;
    client.send(get("/held"), [&](const kv::HttpResponse&) { order.push_back("held"); });
    client.send(get("/quick"), [&](const kv::HttpResponse&) { order.push_back("quick"); });
    ASSERT_TRUE(pollUntil(client, [&] { return order.size() == 1; }));
    // The held request was sent first and is still counted while the later one has already
    // finished, so transfers do not queue behind each other.
    EXPECT_EQ(client.active(), 1u);

    gate.open();
    ASSERT_TRUE(pollUntil(client, [&] { return order.size() == 2; }));
    EXPECT_THAT(order, ElementsAre("quick", "held"));
    EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, CancelledTransferNeverCallsBack)
{
    holdRequestsToHeld();
    int cancelledCalls = 0;
    auto beforeStart = client.send(get("/quick"), [&](const kv::HttpResponse&) { ++cancelledCalls; });
    // No poll has happened yet, so this request never leaves the client. The server count of 1
    // awaited below can therefore only be the held request.
    beforeStart->cancel();
    EXPECT_TRUE(beforeStart->finished());

    kv::TaskRunner runner;
    runner.add(client.send(get("/held"), [&](const kv::HttpResponse&) { ++cancelledCalls; }));
    ASSERT_TRUE(serverHasSeen(1)) << "the held request should reach the server";
    runner.stopAll();
    EXPECT_EQ(client.active(), 0u);
    gate.open();

    bool laterDone = false;
    // A full round trip after the gate opens gives a reply to the cancelled request time to turn
    // up, if it were still going to be delivered.
    client.send(get("/later"), [&](const kv::HttpResponse&) { laterDone = true; });
    ASSERT_TRUE(pollUntil(client, [&] { return laterDone; }));
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, CallbackMaySendAndCancelFromInsidePoll)
{
    holdRequestsToHeld();
    int heldCalls = 0;
    std::optional<kv::HttpResponse> followUp;
    auto held = client.send(get("/held"), [&](const kv::HttpResponse&) { ++heldCalls; });
    // Runs while poll() is handling finished transfers, so the client has to cope with one being
    // removed and another added in the middle of that.
    auto first = client.send(get("/first"), [&](const kv::HttpResponse&) {
        held->cancel();
        client.send(get("/second"), [&](const kv::HttpResponse& r) { followUp = r; });
    });
    ASSERT_TRUE(pollUntil(client, [&] { return followUp.has_value(); }));
    EXPECT_TRUE(followUp->httpOk());
    EXPECT_TRUE(first->finished());
    EXPECT_TRUE(held->finished());

    gate.open();
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_EQ(heldCalls, 0);
    EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, CallbackCancelsATransferThatEndedInTheSamePoll)
{
    holdRequestsToHeld();
    int calls = 0;
    // Both are declared before either send so that each callback can name the other's task. They
    // are set by the time a poll can run a callback.
    std::shared_ptr<kv::Task> one;
    std::shared_ptr<kv::Task> two;
    one = client.send(get("/held/1"), [&](const kv::HttpResponse&) {
        ++calls;
        two->cancel();
    });
    two = client.send(get("/held/2"), [&](const kv::HttpResponse&) {
        ++calls;
        one->cancel();
    });
    ASSERT_TRUE(serverHasSeen(2));
    gate.open();
    // Both replies are on the client's sockets before its next poll: written, on loopback.
    ASSERT_TRUE(server.waitForReplies(2, 20s));

    // Waits for both transfers to be gone, not for the first call, so a wrong second call would be
    // counted. Whichever callback runs first cancels the other, even if that one's reply has
    // already arrived.
    ASSERT_TRUE(pollUntil(client, [&] { return client.active() == 0; }));
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ThrowingCallbackStopsOnlyItself)
{
    bool threw = false;
    client.send(get("/a"), [&](const kv::HttpResponse&) {
        // Set before the throw, so the wait ends after the very poll that had to swallow the
        // exception.
        threw = true;
        throw std::runtime_error("reply handler failed");
    });
    EXPECT_NO_THROW(EXPECT_TRUE(pollUntil(client, [&] { return threw; })));

    const kv::HttpResponse next = fetch(get("/b"));
    EXPECT_TRUE(next.httpOk()) << "polling goes on after a callback threw";
    EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, TaskOutlivingTheClientIsInert)
{
    holdRequestsToHeld();
    int calls = 0;
    std::shared_ptr<kv::Task> task;
    {
        kv::CurlHttpClient shortLived;
        task = shortLived.send(get("/held"), [&](const kv::HttpResponse&) { ++calls; });
        // Polls the short-lived client, not the fixture's, until its request is at the server, so
        // the client is destroyed with a transfer under way.
        EXPECT_TRUE(pollUntil(shortLived, [&] { return !server.requests().empty(); }));
        EXPECT_FALSE(task->finished());
    }
    // Destroying the client finishes the task without running its callback, and cancelling it
    // afterwards does nothing.
    EXPECT_TRUE(task->finished());
    task->cancel();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, UnsupportedMethodFailsFromPollNotFromSend)
{
    kv::HttpRequest request = get("/x");
    request.method = "DELETE";
    bool called = false;
    kv::HttpResponse response;
    client.send(request, [&](const kv::HttpResponse& r) {
        called = true;
        response = r;
    });
    EXPECT_FALSE(called);
    // The rejected request counts as active until a poll reports it, so callers get this error
    // through the callback like any other. One poll is enough, as no network is involved.
    EXPECT_EQ(client.active(), 1u);
    client.poll();
    EXPECT_TRUE(called);
    EXPECT_FALSE(response.transportOk);
    EXPECT_EQ(response.error, "Unsupported method DELETE");
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
