/*
 * Starts a demo server in the test's own process and talks to it mostly through raw sockets, so
 * that requests can be malformed, slow or left unfinished. The tests cover the size and form of a
 * request body, reuse of a connection, the time a request may take and the number of connections
 * one address may hold. A test that needs other limits changes options_ before it calls start(),
 * because the server is built from them there.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/DemoServer.h"
#include "server/support/RawConnection.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using kvstest::RawConnection;

class HostileClientsTest : public ::testing::Test {
protected:
    // Called by each test instead of SetUp(), so that limits can be changed first. It returns void
    // because the ASSERT macros need that.
    void start()
    {
        options_.dbPath = kvtest::makeTempDir("kvs-hostile") + "/demo.sqlite";
        server_ = std::make_unique<kvs::DemoServer>(options_);
        ASSERT_TRUE(server_->start());
    }

    // Each header in headers must bring its own CRLF, since only the blank line that ends the head
    // is added here. No Content-Length is worked out, so a case can announce a length its body
    // does not have.
    static std::string post(const std::string& headers, const std::string& body)
    {
        return "POST /api/gemini/?method=News_Fetch HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
    }

    kvs::ServerOptions options_;
    std::unique_ptr<kvs::DemoServer> server_;
};

TEST_F(HostileClientsTest, RequestBodiesMustBeSmallPlainAndOfStatedLength)
{
    start();
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string limit = "limit=1&game_id=gemini";
    // The 5 is the length of "&pad=". With the 22 bytes of limit that leaves payloadBytes - 27 for
    // the filler, and the body is exactly payloadBytes long.
    std::string padded = limit + "&pad=" + std::string(options_.limits.payloadBytes - limit.size() - 5, 'x');
    // gzip of a form that would ask for the news: refused, never decoded.
    const std::string gzipped(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\xc9\xcc\xcd\x2c\xb1\x35\x04\x00\x55\x47"
        "\x60\x3b\x07\x00\x00\x00",
        28);
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // The 413 cases send no body at all, so the answer has to come from the announced length
    // alone.
    const std::vector<Case> cases = {
        {"a body of the largest size", post(form + "Content-Length: " + std::to_string(padded.size()) + "\r\n", padded),
         200},
        {"one byte more, announced and never sent",
         post(form + "Content-Length: " + std::to_string(options_.limits.payloadBytes + 1) + "\r\n", ""), 413},
        {"a gigabyte announced", post(form + "Content-Length: 1073741824\r\n", ""), 413},
        {"asking first with Expect", post(form + "Content-Length: 1073741824\r\nExpect: 100-continue\r\n", ""), 413},
        {"chunked, of no stated length", post(form + "Transfer-Encoding: chunked\r\n", "5\r\nlimit\r\n0\r\n\r\n"), 411},
        {"no length at all", post(form, limit), 411},
        {"gzip", post(form + "Content-Encoding: gzip\r\nContent-Length: 28\r\n", gzipped), 415},
        {"brotli", post(form + "Content-Encoding: br\r\nContent-Length: 7\r\n", "limit=1"), 415},
    };
    for (const auto& test : cases) {
        // A refused request costs its connection, so each case opens its own.
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected() && connection.send(test.request)) << test.what;
        std::string reply = connection.receive(3s, "\r\n\r\n");
        // This prefix is 9 characters long, which is why the status is read at offset 9. Asserting
        // it first keeps substr() from throwing on an empty or cut reply.
        ASSERT_EQ(reply.rfind("HTTP/1.1 ", 0), 0u) << test.what << ": " << reply;
        EXPECT_EQ(std::stoi(reply.substr(9, 3)), test.status) << test.what << ": " << reply;
        if (test.status != 200) {
            // Reads on past the head, so that the end of the connection can be noticed before it
            // is asked about.
            connection.receive(3s);
            EXPECT_TRUE(connection.closedByServer()) << test.what << ": a refused request ends its connection";
        }
    }
}

// Counts without overlap: "aa" is found twice in "aaaa". An empty part would match at the same
// place forever, so callers must pass some text.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

TEST_F(HostileClientsTest, AKeptAliveConnectionCarriesManyRequests)
{
    start();
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.connected());
    const std::size_t requests = 20;
    std::string replies;
    for (std::size_t i = 1; i <= requests; ++i) {
        ASSERT_TRUE(connection.send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << "request " << i;
        auto deadline = std::chrono::steady_clock::now() + 3s;
        // The blank line and "ok" together mark a reply whose body has arrived. The text is
        // replaced and not appended, so the count can reach i only because receive() returns
        // everything read on this connection so far.
        while (count(replies, "\r\n\r\nok") < i && !connection.closedByServer() &&
               std::chrono::steady_clock::now() < deadline)
            replies = connection.receive(20ms);
        ASSERT_EQ(count(replies, "\r\n\r\nok"), i) << "closed after " << i - 1 << " requests";
    }
    EXPECT_EQ(count(replies, "HTTP/1.1 200 OK"), requests);
    EXPECT_FALSE(connection.closedByServer());
}

TEST_F(HostileClientsTest, SlowClientsAreCutOffAndOthersAreServedMeanwhile)
{
    options_.limits.requestTimeout = 1s;
    start();
    // 64 clients that send a header line every 300 ms and never finish their request.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("GET /probe HTTP/1.1\r\n");
    }
    auto began = std::chrono::steady_clock::now();
    // The async policy forces a thread of its own. A deferred task would run only at get(), after
    // the slow connections are gone. The 300 ms pause lets the request fall while they are still
    // held.
    auto answered = std::async(std::launch::async, [this] {
        std::this_thread::sleep_for(300ms);
        auto start = std::chrono::steady_clock::now();
        httplib::Client client(server_->baseUrl());
        auto result = client.Get("/probe");
        return std::make_pair(result && result->status == 200, std::chrono::steady_clock::now() - start);
    });
    // Two seconds is twice the request timeout. A timer restarted by each arriving line would
    // never fire at this pace, so the cut must come from a limit on the whole request. Failed
    // sends are expected once the server has closed, and are ignored.
    while (std::chrono::steady_clock::now() - began < 2s) {
        for (auto& connection : slow) connection->send("X-Slow: 1\r\n");
        std::this_thread::sleep_for(300ms);
    }
    auto [served, took] = answered.get();
    EXPECT_TRUE(served) << "another client is answered while the slow ones hold their connections";
    // The slow requests have up to about 700 ms left when this client asks, so an answer within
    // 500 ms did not wait for them to be cut off.
    EXPECT_LT(took, 500ms);
    int cut = 0;
    for (auto& connection : slow) {
        connection->receive(1s);
        if (connection->closedByServer()) ++cut;
    }
    EXPECT_EQ(cut, 64) << "a request that does not arrive within its time is dropped";
}

TEST_F(HostileClientsTest, OneAddressHoldsABoundedNumberOfConnections)
{
    options_.limits.connectionsPerAddress = 4;
    start();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0.3"));
        ASSERT_TRUE(held.back()->send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        // Waiting for the whole reply makes sure the server has taken this connection in before
        // the next one is opened.
        ASSERT_NE(held.back()->receive(3s, "\r\n\r\nok").find("200 OK"), std::string::npos) << "kept alive, idle";
    }
    RawConnection oneMore(server_->port(), "127.0.0.3");
    ASSERT_TRUE(oneMore.connected());
    // Nothing was sent on this connection: the 503 answers the connection itself, not a request.
    std::string refused = oneMore.receive(3s);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_NE(refused.find("Retry-After: "), std::string::npos);
    EXPECT_TRUE(oneMore.closedByServer());

    auto other = httplib::Client(server_->baseUrl()).Get("/probe");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "another address is served";
    held.pop_back();
    // The server sees the closed connection at once, but gives its place back on its own thread.
    bool servedAgain = false;
    // Twenty tries with 50 ms between them allow about a second of pauses for the place to be
    // given back. Each try closes its own connection at the end of the loop body, so it does not
    // hold a place against the next.
    for (int attempt = 0; attempt < 20 && !servedAgain; ++attempt) {
        RawConnection again(server_->port(), "127.0.0.3");
        again.send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        servedAgain = again.receive(3s, "\r\n\r\n").find("200 OK") != std::string::npos;
        if (!servedAgain) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(servedAgain) << "a place given back serves the next connection";
}

}  // namespace
