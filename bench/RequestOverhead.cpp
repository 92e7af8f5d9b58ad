// What the request layer adds to a reply of 20 KB, from the completed transfer to the end of the
// callback, beyond parsing the same bytes: the failure rules, the reply-text tests (no row matches,
// so every test scans the whole text) and the guarded callback. The bare parse (with freeing the
// document) and the handling are timed in the same iteration, so they see the same caches;
// overhead_us is the difference per reply.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ClientConfig.h"
#include "api/NetworkManager.h"
#include "api/RequestTask.h"
#include "platform/HttpClient.h"
#include "platform/JsonValue.h"
#include "shell/ShellGameLink.h"

namespace {

// A building list of about 20 KB that holds none of the known error texts.
std::string listReply()
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; items.dump().size() < 20 * 1024; ++i) {
        nlohmann::ordered_json item;
        item["id"] = std::to_string(i);
        item["name"] = "Deep Metal Extractor " + std::to_string(i);
        item["level"] = std::to_string(i % 40);
        item["metal"] = std::to_string(1200 + 37 * i);
        item["crystal"] = std::to_string(800 + 11 * i);
        item["gas"] = 300 * i;
        item["energy"] = -15 - i % 7;
        item["time"] = 125.5 + i * 0.25;
        item["enabled"] = i % 3 != 0;
        item["requirements"] = nlohmann::ordered_json::array({1, 4, i % 9});
        item["picture"] = "building_" + std::to_string(i % 12);
        items.push_back(std::move(item));
    }
    nlohmann::ordered_json reply;
    reply["error"] = false;
    reply["buildings"] = std::move(items);
    return reply.dump();
}

kv::HttpResponse completedTransfer()
{
    kv::HttpResponse response;
    response.transportOk = true;
    response.status = 200;
    response.reason = "OK";
    response.body = listReply();
    return response;
}

void BareParse(benchmark::State& state)
{
    const kv::HttpResponse response = completedTransfer();
    for (auto _ : state) {
        auto parsed = kv::JsonValue::parse(response.body);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * response.body.size()));
}

void ReplyHandling(benchmark::State& state, RequestTask::Form form)
{
    using Clock = std::chrono::steady_clock;
    ClientConfig config;
    ShellGameLink link;  // no shell in the scene: a matched row would only be logged
    NetworkManager network(config, link);
    const kv::HttpResponse response = completedTransfer();
    auto task = std::make_shared<RequestTask>();
    task->form = form;
    task->action = "?method=Building_Fetch";
    std::size_t seen = 0;
    task->callback = [&seen](const kv::JsonValue& reply) { seen += reply.count(); };

    Clock::duration parsing{}, handling{};
    for (auto _ : state) {
        auto start = Clock::now();
        {
            // Freed inside the timed part, as the request layer frees its document after the callback.
            auto parsed = kv::JsonValue::parse(response.body);
            benchmark::DoNotOptimize(parsed);
        }
        auto parsedAt = Clock::now();
        task->onReply(network, response);
        auto handledAt = Clock::now();
        parsing += parsedAt - start;
        handling += handledAt - parsedAt;
    }
    benchmark::DoNotOptimize(seen);
    auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    using benchmark::Counter;
    state.counters["parse_us"] = Counter(micros(parsing), Counter::kAvgIterations);
    state.counters["handling_us"] = Counter(micros(handling), Counter::kAvgIterations);
    state.counters["overhead_us"] = Counter(micros(handling - parsing), Counter::kAvgIterations);
    state.counters["reply_bytes"] = static_cast<double>(response.body.size());
}

}  // namespace

BENCHMARK(BareParse);
BENCHMARK_CAPTURE(ReplyHandling, PlainUrlCall, RequestTask::Form::PlainUrl);
BENCHMARK_CAPTURE(ReplyHandling, AuthorisedUrlCall, RequestTask::Form::AuthorisedUrl);
BENCHMARK_CAPTURE(ReplyHandling, FormCall, RequestTask::Form::Form);

BENCHMARK_MAIN();
