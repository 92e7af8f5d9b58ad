// The HTTP client's share of a frame: poll() with nothing to do, with one reply still pending, and
// the poll that reads one finished reply and runs its callback.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/CurlHttpClient.h"

namespace {

using namespace std::chrono_literals;

// A loopback server whose handler waits until the benchmark lets each reply go.
class HeldServer {
public:
    HeldServer()
    {
        m_server.set_tcp_nodelay(true);
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++arrived;
            m_release.acquire();
            response.set_content(std::string(200, 'x'), "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~HeldServer()
    {
        m_release.release(64);  // no handler may still be waiting when the server stops
        m_server.stop();
        m_thread.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/status"; }
    void releaseOne() { m_release.release(); }

    std::atomic<int> arrived = 0;

private:
    httplib::Server m_server;
    std::counting_semaphore<1024> m_release{0};
    int m_port = -1;
    std::thread m_thread;
};

kv::HttpRequest request(const HeldServer& server)
{
    kv::HttpRequest request;
    request.url = server.url();
    return request;
}

// Polls until the request is waiting in the server's handler.
void pollUntilArrived(kv::HttpClient& client, HeldServer& server, int count)
{
    while (server.arrived < count) {
        client.poll();
        std::this_thread::sleep_for(50us);
    }
}

void IdlePoll(benchmark::State& state)
{
    kv::CurlHttpClient client;
    for (auto _ : state) client.poll();
}

void PollWithOneReplyPending(benchmark::State& state)
{
    HeldServer server;
    kv::CurlHttpClient client;
    bool done = false;
    client.send(request(server), [&](const kv::HttpResponse&) { done = true; });
    pollUntilArrived(client, server, 1);
    for (auto _ : state) client.poll();
    if (done) state.SkipWithError("the reply came before it was let go");
    server.releaseOne();
    while (!done) client.poll();
}

// Each iteration times the single poll() that finds one reply already in the socket: reading it,
// ending the transfer and running the callback. The connection is reused, as in the game.
void PollDeliveringOneReply(benchmark::State& state)
{
    HeldServer server;
    kv::CurlHttpClient client;
    int delivered = 0;
    int missed = 0;
    for (auto _ : state) {
        bool done = false;
        client.send(request(server), [&](const kv::HttpResponse& response) { done = response.httpOk(); });
        pollUntilArrived(client, server, server.arrived + 1);
        server.releaseOne();
        std::this_thread::sleep_for(2ms);  // time for the reply to cross the loopback
        const auto start = std::chrono::steady_clock::now();
        client.poll();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (done) {
            ++delivered;
        } else {
            ++missed;
            while (!done) client.poll();
        }
    }
    state.counters["delivered_in_one_poll"] = delivered;
    state.counters["missed"] = missed;
}

BENCHMARK(IdlePoll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PollWithOneReplyPending)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PollDeliveringOneReply)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
