// The chat's games service against a real chat server on loopback (the demo universe and its
// Prosody, started here): message latency between two clients, 1,000 messages reaching every client
// in order, and the longest main-thread step ("frame") while signing in and joining a room.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/DemoServer.h"
#include "server/chat/ChatServer.h"
#include "support/ChatPeer.h"
#include "support/ChatServerConnection.h"
#include "support/TestPaths.h"

namespace {

using Clock = std::chrono::steady_clock;
using kvtest::ChatPeer;
using kvtest::ChatServerConnection;

// Keeps the fraction: 1,500 microseconds give 1.5. The steady clock does not jump when the system
// time is set.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The demo universe and its chat server, once for the whole program.
class ChatWorld {
public:
    // The static is built on the first call, so the servers start when the first benchmark asks
    // for them, ahead of its timed loop, and stop when the program exits.
    static ChatWorld& get()
    {
        static ChatWorld world;
        return world;
    }

    // m_chat is null when the demo server did not start, and present but not running when the chat
    // server itself failed. Both cases end here as false.
    bool ready() const { return m_chat && m_chat->running(); }

    // A new player, signed in to the game, with the chat service built (not signed in yet).
    std::unique_ptr<ChatPeer> player(const std::string& roomTag)
    {
        std::string name = ChatServerConnection::uniqueName("Bench");
        auto token = m_connection.login(name);
        if (!token) return nullptr;
        std::string scope =
            std::string(ChatServerConnection::kUniverse) + "." + std::to_string(ChatServerConnection::kWorld);
        return std::make_unique<ChatPeer>(m_connection.settings(roomTag), kv::GamesAccount{name, *token, scope});
    }

private:
    ChatWorld()
    {
        std::string dir = kvtest::makeTempDir("kv-bench-chat");
        kvs::ServerOptions options;
        options.dbPath = dir + "/demo.sqlite";
        m_demo = std::make_unique<kvs::DemoServer>(options);
        if (!m_demo->start()) return;
        kvs::ChatServerOptions chat;
        chat.dataDir = dir + "/chat";
        chat.verifyUrl = m_demo->baseUrl() + "/api/";
        chat.verifySecret = m_demo->chatSecret();
        // What is measured is the relay itself, not the flood limit that a player meets.
        chat.linesPerSecond = 1e6;
        chat.lineBurst = 1000000;
        m_chat = std::make_unique<kvs::ChatServer>(chat);
        if (!m_chat->start()) return;
        m_connection.baseUrl = m_demo->baseUrl();
        m_connection.chatPort = m_chat->port();
        m_connection.domain = chat.domain;
        m_connection.roomsDomain = chat.roomsDomain;
    }

    // Declared before m_chat and so destroyed after it: the chat server stops while the demo
    // server it verifies against is still there.
    std::unique_ptr<kvs::DemoServer> m_demo;
    std::unique_ptr<kvs::ChatServer> m_chat;
    ChatServerConnection m_connection;
};

// Pumps as fast as it can (a frame loop with nothing else to do) until `done` or 20 s.
bool spin(const std::vector<ChatPeer*>& peers, const std::function<bool()>& done)
{
    // The condition is tested before the first pump, so one that already holds returns at once.
    // Every peer is pumped on each pass, not only the one waited for, because the others have to
    // handle their own traffic for the exchange to move on.
    auto start = Clock::now();
    while (!done()) {
        for (auto* peer : peers) peer->pump();
        if (msSince(start) > 20000) return false;
        std::this_thread::yield();
    }
    return true;
}

// Signs every peer in and puts them in one quick room.
bool meet(const std::vector<ChatPeer*>& peers)
{
    // Comparing with a filled optional rejects both an empty result and a false one.
    for (auto* peer : peers)
        if (peer->signIn() != std::optional<bool>(true)) return false;
    // The peers ask one after another, each waiting until the one before has shown progress, so
    // that later peers find a room to join and do not all open one at the same moment.
    for (auto* peer : peers) {
        peer->service->createQuickRoom(1, 2, 0, peer->listener);
        if (!spin(peers, [&] { return peer->listener.connected || peer->listener.saw("progress 50"); })) return false;
    }
    // Being connected is not enough: each peer must also count as many participants as there are
    // peers. With three peers all three must see three, otherwise a message sent straight away
    // could miss one of them.
    return spin(peers, [&] {
        return std::all_of(peers.begin(), peers.end(), [&](ChatPeer* p) {
            return p->listener.connected && p->service->connectedParticipants().size() == peers.size();
        });
    });
}

void send(ChatPeer& peer, const std::string& text)
{
    // The bytes are copied without a terminating zero.
    peer.service->sendToAll(true, std::vector<std::uint8_t>(text.begin(), text.end()));
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// Adds two figures to the library's own aggregates. Each lambda receives one value per repetition,
// so these are the extremes between repetitions, not between single iterations.
void addMinMax(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// One message from A until B's listener has it, B's main thread pumping without pause.
void BM_MessageLatency(benchmark::State& state)
{
    auto& world = ChatWorld::get();
    if (!world.ready()) return state.SkipWithError("no chat server (is prosody installed?)");
    std::string tag = ChatServerConnection::uniqueRoomTag();
    auto a = world.player(tag);
    auto b = world.player(tag);
    if (!a || !b || !meet({a.get(), b.get()})) return state.SkipWithError("the two clients did not meet");
    std::vector<double> latencies;
    // Counts the messages sent. Both clients are new and nothing here empties B's list, so message
    // n has arrived when the list holds n entries.
    std::size_t n = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        send(*a, "1," + a->account.userName + ",ping " + std::to_string(++n));
        if (!spin({a.get(), b.get()}, [&] { return b->listener.messages.size() == n; }))
            return state.SkipWithError("a message did not arrive");
        // Read before the vector grows, so that storing the figure is not part of it.
        double ms = msSince(start);
        latencies.push_back(ms);
        // The library expects seconds: 0.8 ms is passed as 0.0008.
        state.SetIterationTime(ms / 1000);
    }
    // These percentiles cover the 500 messages of one repetition.
    state.counters["p50_ms"] = percentile(latencies, 0.5);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = *std::max_element(latencies.begin(), latencies.end());
}
BENCHMARK(BM_MessageLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(500)
    ->Repetitions(5)
    ->Apply(addMinMax);

// 1,000 messages sent at once by A reach B and C, all of them, in the order sent.
void BM_ThousandMessagesInOrder(benchmark::State& state)
{
    auto& world = ChatWorld::get();
    if (!world.ready()) return state.SkipWithError("no chat server (is prosody installed?)");
    constexpr int count = 1000;
    for (auto _ : state) {
        // New players and a new tag for each iteration start the message lists at zero, which the
        // comparison by index below relies on. The meeting itself is not timed.
        std::string tag = ChatServerConnection::uniqueRoomTag();
        auto a = world.player(tag), b = world.player(tag), c = world.player(tag);
        if (!a || !b || !c || !meet({a.get(), b.get(), c.get()}))
            return state.SkipWithError("the three clients did not meet");
        auto start = Clock::now();
        // All messages are handed over without pumping in between, so the clock covers the sending
        // as well as the delivery.
        for (int i = 0; i < count; i++) send(*a, "1," + a->account.userName + "," + std::to_string(i));
        // Waiting for "at least" lets a surplus end the wait too, and the exact comparison below
        // then tells it from a complete delivery.
        bool all = spin({a.get(), b.get(), c.get()},
                        [&] { return b->listener.messages.size() >= count && c->listener.messages.size() >= count; });
        // Set before the contents are checked, so the checking is not counted.
        state.SetIterationTime(msSince(start) / 1000);
        if (!all) return state.SkipWithError("messages were lost");
        for (auto* peer : {b.get(), c.get()}) {
            if (peer->listener.messages.size() != count) return state.SkipWithError("messages arrived twice");
            // The listener stores the sender's name, a colon, a space and the text. Entry i must
            // carry number i, so a swap or a gap shows at the first place it touches.
            for (int i = 0; i < count; i++)
                if (peer->listener.messages[i] !=
                    a->account.userName + ": 1," + a->account.userName + "," + std::to_string(i))
                    return state.SkipWithError("messages arrived out of order");
        }
    }
}
BENCHMARK(BM_ThousandMessagesInOrder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->Apply(addMinMax);

// The longest single main-thread step of two clients from asking to sign in until both are in
// one room: the sign-in call, each frame's delivery, the room request.
void BM_LongestFrameWhileSigningInAndJoining(benchmark::State& state)
{
    auto& world = ChatWorld::get();
    if (!world.ready()) return state.SkipWithError("no chat server (is prosody installed?)");
    double longest = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        std::string tag = ChatServerConnection::uniqueRoomTag();
        auto a = world.player(tag), b = world.player(tag);
        if (!a || !b) return state.SkipWithError("no players");
        std::vector<ChatPeer*> peers{a.get(), b.get()};
        // The longest step of this iteration; `longest` keeps the maximum over all iterations of
        // the run.
        double worst = 0;
        // Runs one step at once and keeps its time if it is the worst so far. `frames` counts
        // these steps, so one pass that pumps both peers adds two.
        auto timed = [&](const std::function<void()>& step) {
            auto start = Clock::now();
            step();
            worst = std::max(worst, msSince(start));
            frames++;
        };
        // The 1 ms sleep between passes lies outside timed() and never counts as a long step. The
        // condition is tested once more at the end, so success on the very last pass still counts.
        auto frameUntil = [&](const std::function<bool()>& done) {
            auto start = Clock::now();
            while (!done() && msSince(start) < 20000) {
                for (auto* peer : peers) timed([&] { peer->pump(); });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        // Only a successful answer raises the count, so a refused sign-in shows as the 20 s limit
        // running out.
        int signedIn = 0;
        for (auto* peer : peers) timed([&] { peer->service->authenticate([&](bool ok) { signedIn += ok ? 1 : 0; }); });
        if (!frameUntil([&] { return signedIn == 2; })) return state.SkipWithError("sign-in failed");
        // As in meet(), B asks only after A has made progress, so that there is a room for it to
        // join.
        timed([&] { a->service->createQuickRoom(1, 2, 0, a->listener); });
        if (!frameUntil([&] { return a->listener.saw("progress 50"); })) return state.SkipWithError("no room");
        timed([&] { b->service->createQuickRoom(1, 2, 0, b->listener); });
        if (!frameUntil([&] { return a->listener.connected && b->listener.connected; }))
            return state.SkipWithError("the room did not connect");
        // The time reported is the worst single step, not the length of the whole sequence. The
        // library averages it over the five iterations, while longest_ms keeps the peak.
        state.SetIterationTime(worst / 1000);
        longest = std::max(longest, worst);
    }
    state.counters["longest_ms"] = longest;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LongestFrameWhileSigningInAndJoining)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->Apply(addMinMax);

}  // namespace

// Unlike the benches with goals, this one uses the library's own main and prints its plain
// results.
BENCHMARK_MAIN();
