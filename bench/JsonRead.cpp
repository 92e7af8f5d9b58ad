// Reading one list reply: bare parsing against parsing plus reading every member's text form.
#include <benchmark/benchmark.h>

#include "support/MedianReporter.h"

#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/JsonValue.h"

namespace {

// About 50 KB shaped like a server's item list: an array of objects of ~15 mixed members.
std::string listReply()
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // The condition serialises the whole array again before each item, so the building cost grows
    // with the square of the item count; reply() pays it once. The loop stops after the item that
    // brings the compact text to 51,200 bytes or more.
    for (int i = 0; items.dump().size() < 50 * 1024; ++i) {
        nlohmann::ordered_json item;
        item["id"] = i;
        item["name"] = "Deep Metal Extractor " + std::to_string(i);
        item["level"] = std::to_string(i % 40);
        item["metal"] = std::to_string(1200 + 37 * i);
        item["crystal"] = std::to_string(800 + 11 * i);
        item["deuterium"] = 300 * i;
        item["energy"] = -15 - i % 7;
        item["time"] = 125.5 + i * 0.25;
        item["factor"] = 1.5;
        item["enabled"] = i % 3 != 0;
        item["queued"] = false;
        item["requirements"] = nlohmann::ordered_json::array({1, 4, i % 9});
        item["planet_id"] = "7734";
        item["picture"] = "building_" + std::to_string(i % 12) + ".png";
        item["finish"] = nullptr;
        items.push_back(std::move(item));
    }
    nlohmann::ordered_json reply;
    reply["error"] = false;
    reply["buildings"] = std::move(items);
    return reply.dump();
}

const std::string& reply()
{
    // Built on the first call and kept for the process, so both benchmarks parse identical bytes
    // and their medians can be divided in main.
    static const std::string text = listReply();
    return text;
}

void BareParse(benchmark::State& state)
{
    for (auto _ : state) {
        // The document is local to the iteration, so the time includes freeing it as well as
        // parsing.
        auto document = nlohmann::ordered_json::parse(reply());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply().size()));
}

void ParseAndReadEveryText(benchmark::State& state)
{
    for (auto _ : state) {
        auto value = kv::JsonValue::parse(reply());
        std::size_t length = 0;
        for (const auto& item : (*value)["buildings"].elements()) {
            // Adding up the lengths gives every text a use, so the work cannot be optimised away;
            // the null and array members are read this way too.
            for (const auto& [key, member] : item.members()) length += member.text().size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply().size()));
}

BENCHMARK(BareParse)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(ParseAndReadEveryText)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    auto medians = kvbench::runAndKeepMedians(&argc, argv);
    auto bare = medians.find("BareParse");
    auto full = medians.find("ParseAndReadEveryText");
    // The keys are the benchmarks' function names, so a rename must be repeated here or the
    // summary disappears while the exit status stays 0.
    if (bare == medians.end() || full == medians.end()) return 0;
    // Medians of 400 us bare and 700 us full give a ratio of 1.75, inside the target; it is only
    // printed and does not change the exit status.
    std::printf("reply %zu bytes; median bare parse %.1f us, parse + every text %.1f us, ratio %.2f (target <= 2)\n",
                reply().size(), bare->second, full->second, full->second / bare->second);
    return 0;
}
