/*
 * Starts a DemoServer on a temporary database and sends it oversized, malformed, slow and numerous
 * requests over raw sockets, next to well-formed ones that must still be served. RawConnection
 * sends bytes exactly as written and can choose its source address, which an HTTP client library
 * would hide. Each test first sets the limits it needs in options_, then calls start(), then
 * judges the server by its status lines, by whether it closed the connection and by how long a
 * normal caller waits.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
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
    // Not done in SetUp(), because the server is built from options_ here: a test has to change
    // its limits before this call, and a later change is not passed on by it.
    void start()
    {
        options_.dbPath = kvtest::makeTempDir("kvs-hostile") + "/demo.sqlite";
        server_ = std::make_unique<kvs::DemoServer>(options_);
        ASSERT_TRUE(server_->start());
    }

    // Each header passed in must bring its own line end, as only the blank line is added here. No
    // length is worked out either, so a case can announce one that its body does not have.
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
    // The text "&pad=" takes 5 characters and limit takes 22, so payloadBytes - 27 letters follow
    // and the whole body is exactly payloadBytes long, the largest still accepted.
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
    // Bodies that are announced but not sent show that the refusal rests on the headers alone: a
    // server that waited for the gigabyte would give no status in time. Too long a length gives
    // 413, no stated length 411, and an encoded body 415 even though its length is small and
    // correct.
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
    // A fresh connection for each case, since a refusal ends the one it came on.
    for (const auto& test : cases) {
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected() && connection.send(test.request)) << test.what;
        std::string reply = connection.receive(3s, "\r\n\r\n");
        // Checked with ASSERT because the next line cuts the status out by position: "HTTP/1.1 "
        // has 9 characters, so characters 9 to 11 of "HTTP/1.1 413" are "413". On an empty reply
        // substr() would throw.
        ASSERT_EQ(reply.rfind("HTTP/1.1 ", 0), 0u) << test.what << ": " << reply;
        EXPECT_EQ(std::stoi(reply.substr(9, 3)), test.status) << test.what << ": " << reply;
        if (test.status != 200) {
            // Reads on after the headers so that the server's close can be noticed.
            connection.receive(3s);
            EXPECT_TRUE(connection.closedByServer()) << test.what << ": a refused request ends its connection";
        }
    }
}

// Counts without overlap, going on behind each match. The part must not be empty: it would match
// at the same place again and the loop would not end.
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
    // Each request is sent only after the reply to the one before, so this tests reuse of the
    // connection and not requests sent ahead.
    for (std::size_t i = 1; i <= requests; ++i) {
        ASSERT_TRUE(connection.send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << "request " << i;
        auto deadline = std::chrono::steady_clock::now() + 3s;
        // receive() hands back all that has arrived so far, which is why replies is assigned and
        // compared with i. The blank line followed by "ok" marks one complete reply: after the
        // third request it must be found 3 times.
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
    // Must be shorter than the 2 seconds of dripping below, or no connection would be cut during
    // it.
    options_.limits.requestTimeout = 1s;
    start();
    // 64 clients that send a header line every 300 ms and never finish their request.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
        // Only the request line, without the blank line that would end the headers, so the server
        // has to keep waiting for the rest.
        slow.back()->send("GET /probe HTTP/1.1\r\n");
    }
    auto began = std::chrono::steady_clock::now();
    auto answered = std::async(std::launch::async, [this] {
        // Lets the slow connections get going first. The pause lies before the start time is
        // taken, so it does not count towards the measured call.
        std::this_thread::sleep_for(300ms);
        auto start = std::chrono::steady_clock::now();
        httplib::Client client(server_->baseUrl());
        auto result = client.Get("/probe");
        return std::make_pair(result && result->status == 200, std::chrono::steady_clock::now() - start);
    });
    // Lines keep coming every 300 ms, well within the 1 second allowed. A limit that began anew
    // with each line would therefore not run out; the cut expected below needs one that covers the
    // whole request.
    while (std::chrono::steady_clock::now() - began < 2s) {
        for (auto& connection : slow) connection->send("X-Slow: 1\r\n");
        std::this_thread::sleep_for(300ms);
    }
    auto [served, took] = answered.get();
    EXPECT_TRUE(served) << "another client is answered while the slow ones hold their connections";
    EXPECT_LT(took, 500ms);
    int cut = 0;
    for (auto& connection : slow) {
        // Gives the close time to arrive, and takes in whatever the server sent before it, ahead
        // of the question whether it closed.
        connection->receive(1s);
        if (connection->closedByServer()) ++cut;
    }
    EXPECT_EQ(cut, 64) << "a request that does not arrive within its time is dropped";
}

TEST_F(HostileClientsTest, WaitingConnectionsAreBoundedAsAWholeTheOldestClosedFirst)
{
    options_.limits.waitingConnections = 4;
    start();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0." + std::to_string(2 + i)));
        ASSERT_TRUE(held.back()->send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_NE(held.back()->receive(3s, "\r\n\r\nok").find("200 OK"), std::string::npos) << "kept alive, idle";
        // The worker gives the connection back just after the reply: wait for it, so that the
        // connections wait in the order they were made.
        auto deadline = std::chrono::steady_clock::now() + 3s;
        while (server_->waitingConnections() < held.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(server_->waitingConnections(), held.size());
    }
    // One more from the same address as the first: it is served, and the first, idle longest, goes.
    RawConnection newest(server_->port(), "127.0.0.2");
    ASSERT_TRUE(newest.send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_NE(newest.receive(3s, "\r\n\r\nok").find("200 OK"), std::string::npos);
    // Four connections wait and the limit is 4, so a fifth makes one too many; the read lets the
    // close of the first become visible.
    held[0]->receive(3s);
    EXPECT_TRUE(held[0]->closedByServer()) << "the connection waiting longest is closed under pressure";
    for (std::size_t k = 1; k < held.size(); ++k) {
        ASSERT_TRUE(held[k]->send("GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        auto deadline = std::chrono::steady_clock::now() + 3s;
        std::string replies = held[k]->receive(10ms);
        // The reply from the first round is still part of the received text, so a connection that
        // serves again shows two. A closed one ends the loop early and fails the count.
        while (count(replies, "\r\n\r\nok") < 2 && !held[k]->closedByServer() &&
               std::chrono::steady_clock::now() < deadline)
            replies = held[k]->receive(20ms);
        EXPECT_EQ(count(replies, "\r\n\r\nok"), 2u) << "the others still serve, " << k;
    }
}

// Header and Content-Length forms the library would read loosely: its copy of a header is decoded
// and trimmed, and the first of two counts. Each is refused with 400 and its connection closed, or
// (a token that is not the one sent) answered as a caller without a session.
TEST_F(HostileClientsTest, RequestHeadsAreTakenAsSent)
{
    // A real login comes first: the refusals below mean something only because the same token,
    // sent plainly, is accepted.
    start();
    auto login = httplib::Client(server_->baseUrl())
                     .Get(
                         "/api/andromeda/?method=auth_login&user=commander&pass=demo-pass-2026&game_id=andromeda&"
                         "world_id=1");
    ASSERT_TRUE(login);
    std::string token = nlohmann::json::parse(login->body)["token"].get<std::string>();
    std::string encoded;
    // Writes each character as % and two hex digits, high half first: 'a' is 0x61 and becomes
    // "%61". Decoded it would equal the token, so the 401 expected for it shows that the header is
    // compared as sent.
    for (char c : token)
        encoded += "%" + std::string(1, "0123456789ABCDEF"[(c >> 4) & 15]) + "0123456789ABCDEF"[c & 15];
    // A request without a body goes out as GET, one with a body as POST. As in post(), headers
    // bring their own line ends and no length is added.
    auto planets = [&](const std::string& headers, const std::string& body = "") {
        return std::string(body.empty() ? "GET" : "POST") +
               " /api/andromeda/?method=Player_Planets_Fetch&game_id=andromeda&world_id=1 HTTP/1.1\r\nHost: "
               "127.0.0.1\r\n" +
               headers + "\r\n" + body;
    };
    const std::string basic = "Authorization: Basic: ";
    struct Case {
        const char* what;
        std::string request;
        int status;
        // Whether the reply must hold a "pop" field, so that a refusal is also checked for giving
        // away no planet data.
        bool planetsListed;
    };
    // The two cases with a malformed Content-Length carry no token, yet expect 400 and not 401:
    // the head is judged before the session. The two with doubled lengths carry the right token,
    // so only the lengths decide; 2 and 3 contradict each other and are refused, while 3 twice
    // agrees with the body "a=1" and is served.
    const std::vector<Case> cases = {
        {"the token as it is", planets(basic + token + "\r\n"), 200, true},
        {"the token and an encoded zero byte", planets(basic + token + "%00junk\r\n"), 401, false},
        {"the token percent-encoded", planets(basic + encoded + "\r\n"), 401, false},
        {"the token and a space", planets(basic + token + " \r\n"), 401, false},
        {"the token and a tab", planets(basic + token + "\t\r\n"), 401, false},
        {"two Authorization headers, the first right",
         planets(basic + token + "\r\n" + basic +
                 "0000000000000000000000000000000000000000000000000000000000000000\r\n"),
         400, false},
        {"two Authorization headers alike", planets(basic + token + "\r\n" + basic + token + "\r\n"), 400, false},
        {"a Content-Length of letters", planets("Content-Length: abc\r\n"), 400, false},
        {"a negative Content-Length", planets("Content-Length: -1\r\n"), 400, false},
        {"two different Content-Lengths",
         planets(basic + token + "\r\nContent-Length: 2\r\nContent-Length: 3\r\n", "a=1"), 400, false},
        {"two equal Content-Lengths", planets(basic + token + "\r\nContent-Length: 3\r\nContent-Length: 3\r\n", "a=1"),
         200, true},
    };
    for (const auto& test : cases) {
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected() && connection.send(test.request)) << test.what;
        // Reading ends at the first closing brace, so the field looked for below has to arrive
        // before it.
        std::string reply = connection.receive(3s, "}");
        ASSERT_EQ(reply.rfind("HTTP/1.1 ", 0), 0u) << test.what << ": " << reply;
        EXPECT_EQ(std::stoi(reply.substr(9, 3)), test.status) << test.what << ": " << reply;
        EXPECT_EQ(reply.find("\"pop\"") != std::string::npos, test.planetsListed) << test.what << ": " << reply;
        // Only the 400 replies are expected to end the connection; for 401 nothing is claimed
        // about it.
        if (test.status == 400) {
            connection.receive(3s);
            EXPECT_TRUE(connection.closedByServer()) << test.what << ": a refused request ends its connection";
        }
    }
}

// Every local client comes from 127.0.0.1. 200 connections there drip a header line every 50 ms and
// never finish; 300 from 127.0.0.2-5 stay silent and connect again when closed. Meanwhile a player's
// calls, whole as they are sent, are answered within 100 ms each.
TEST_F(HostileClientsTest, LocalPlayersAreServedWhileOthersHoldConnections)
{
    // Both ends of 500 connections live in this process: more descriptors than the usual 1024.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // A process may raise its soft limit up to the hard one by itself. 500 connections with both
    // ends here take 1000 descriptors, and the database, the player and the test's own files come
    // on top, hence the 1200 asked for below.
    if (files.rlim_cur < 4096) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    ASSERT_GE(files.rlim_cur, 1200u) << "the machine allows too few open files for this test";
    // The 40 calls with their pauses last at least 2 seconds, so limits of 1 second make sure that
    // held connections are cut and opened again while the player is being measured.
    options_.limits.requestTimeout = 1s;
    options_.limits.keepAliveIdle = 1s;
    start();
    const int port = server_->port();
    // The player has played before: the server's first call (its database connections opened,
    // the first worker started) is not the one measured.
    httplib::Client player(server_->baseUrl());
    // The calls share one connection while it lasts; their pauses of 50 ms stay far below the idle
    // limit of 1 second.
    player.set_keep_alive(true);
    const std::string news = "/api/gemini/?method=News_Fetch&game_id=gemini&limit=1";
    ASSERT_TRUE(player.Get(news));
    // Shared by the two threads, hence atomic. The test thread clears attacking, and the other
    // thread alone writes the two counts.
    std::atomic<bool> attacking{true};
    std::atomic<std::size_t> reconnects{0};
    std::atomic<std::size_t> mostWaiting{0};
    std::thread attackers([&] {
        // The connections belong to this thread and are closed when its function ends, which is
        // before join() returns.
        std::vector<std::unique_ptr<RawConnection>> slow, silent;
        for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<RawConnection>(port, "127.0.0.1"));
        for (int i = 0; i < 300; ++i)
            silent.push_back(std::make_unique<RawConnection>(port, "127.0.0." + std::to_string(2 + i % 4)));
        for (auto& connection : slow) connection->send("GET /probe HTTP/1.1\r\n");
        // Bounded in time whatever happens: the player's calls take a few seconds.
        auto end = std::chrono::steady_clock::now() + 30s;
        while (attacking && std::chrono::steady_clock::now() < end) {
            for (auto& connection : slow) {
                // A cut connection is replaced at once and begins a new unfinished request, so the
                // number held stays near 200 however often the server closes them.
                if (connection->closedNow()) {
                    connection = std::make_unique<RawConnection>(port, "127.0.0.1");
                    connection->send("GET /probe HTTP/1.1\r\n");
                    ++reconnects;
                } else {
                    connection->send("X-Slow: 1\r\n");
                }
            }
            for (std::size_t k = 0; k < silent.size(); ++k)
                if (silent[k]->closedNow()) {
                    // The same k gives the same address again, so each of the four keeps its 75
                    // silent connections.
                    silent[k] = std::make_unique<RawConnection>(port, "127.0.0." + std::to_string(2 + k % 4));
                    ++reconnects;
                }
            // Reading and then storing is not one atomic step, which is enough because no other
            // thread writes this value. The type is named since std::max cannot deduce one from an
            // atomic and a plain number.
            mostWaiting = std::max<std::size_t>(mostWaiting, server_->waitingConnections());
            std::this_thread::sleep_for(50ms);
        }
    });
    // Until the attack stands whole.
    auto settled = std::chrono::steady_clock::now() + 10s;
    while (mostWaiting < 450 && std::chrono::steady_clock::now() < settled) std::this_thread::sleep_for(20ms);
    // 450 of the 500 leaves room for connections just cut and not yet replaced. From the thread's
    // start to its join only EXPECT may be used: an ASSERT would return and destroy a running
    // std::thread, which terminates the process.
    EXPECT_GE(mostWaiting, 450u) << "the attackers' connections are held";

    std::chrono::steady_clock::duration slowest{};
    int answered = 0;
    const int calls = 40;
    for (int call = 0; call < calls; ++call) {
        auto began = std::chrono::steady_clock::now();
        auto reply = player.Get(news);
        // Taken before the reply is looked at and before the pause, so only the call itself is
        // timed. A call that fails quickly passes the time check but is missing from answered.
        auto took = std::chrono::steady_clock::now() - began;
        slowest = std::max(slowest, took);
        if (reply && reply->status == 200) ++answered;
        EXPECT_LT(took, 100ms) << "call " << call;
        std::this_thread::sleep_for(50ms);
    }
    // Has to come before join(), which would otherwise wait until the thread's own 30 seconds are
    // over.
    attacking = false;
    attackers.join();
    EXPECT_EQ(answered, calls);
    EXPECT_GT(reconnects.load(), 0u) << "the attackers' connections were cut and came back";
    // Keeps the slowest time in the test report, in whole milliseconds, so that a shrinking margin
    // to the 100 ms bound can be seen while the test still passes.
    RecordProperty("slowest_call_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
}

}  // namespace
