// The fleet views on the real screen layout and behaviours: the fleet activity list rebuilt from a
// reply of 100 fleets (what it does once a second), a galaxy system reply drawing its sun and 24
// positions, and a steady frame of the galaxy view drawn whole offscreen at 1080 x 1920. Each figure is
// printed beside its goal.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "bench/support/BenchClient.h"
#include "bench/support/FleetReplies.h"
#include "bench/support/MedianReporter.h"
#include "fleet/FleetActivity_Parent.h"
#include "fleet/SearchWindow_Parent.h"
#include "platform/FrameLoop.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"

namespace {

constexpr int kFleets = 100;

std::string fleetsText(int second = 0, int firstId = 500) { return kvbench::fleetsText(kFleets, second, firstId); }

// A system of 24 drawn positions: planets, asteroids and renegade bases.
std::string systemText()
{
    nlohmann::ordered_json positions;
    for (int p = 1; p <= 24; ++p) {
        if (p % 6 == 0)
            positions[std::to_string(p)] = {
                {"empty", false}, {"name", p % 12 ? "Asteroid" : "Renegade"}, {"images", ""}};
        else
            positions[std::to_string(p)] = {{"empty", false},
                                            {"name", "World " + std::to_string(p)},
                                            {"images", "planets/planet_" + std::to_string(1 + p % 20) + ".png"},
                                            {"player", "Commander " + std::to_string(p)},
                                            {"planet_id", 100 + p}};
    }
    return nlohmann::ordered_json{{"sun", {{"picture", 3}}}, {"items", {{"positions", positions}}}}.dump();
}

using Client = kvbench::BenchClient;

// The handler of one reply and the frame after it, alternating between two replies.
void rebuild(benchmark::State& state, const std::string& first, const std::string& second)
{
    Client client;
    auto* list = client.show("fleetActivityView").behaviour<FleetActivity_Parent>();
    auto a = kv::JsonValue::parse(first), b = kv::JsonValue::parse(second);
    if (!list || !a || !b) return state.SkipWithError("no fleet activity");
    list->fleetActivityFeedback(*a);
    client.loop.runFrame();
    bool odd = false;
    for (auto _ : state) {
        // The reply's handler, then the frame that drops the rows that went and starts new ones.
        list->fleetActivityFeedback(odd ? *a : *b);
        client.loop.runFrame();
        odd = !odd;
    }
    state.counters["rows"] = static_cast<double>(list->fleetList.size());
}

// The refresh once a second: the same 100 fleets, a second nearer.
void BM_FleetActivityRebuild(benchmark::State& state) { rebuild(state, fleetsText(0), fleetsText(1)); }

// The worst case: every fleet of the reply is new, so every row is made anew.
void BM_FleetActivityAllNew(benchmark::State& state) { rebuild(state, fleetsText(0, 500), fleetsText(0, 900)); }

void BM_GalaxySystemReply(benchmark::State& state)
{
    Client client;
    auto* search = client.show("searchView").behaviour<SearchWindow_Parent>();
    auto reply = kv::JsonValue::parse(systemText());
    if (!search || !reply) return state.SkipWithError("no galaxy search");
    for (auto _ : state) search->searchCall(search->systemRequest(), *reply);
}

void BM_GalaxySteadyFrame(benchmark::State& state)
{
    Client client;
    auto* search = client.show("searchView").behaviour<SearchWindow_Parent>();
    auto target = kv::SdlOffscreenTarget::create(client.headless.test.resources);
    auto reply = kv::JsonValue::parse(systemText());
    if (!search || !target || !reply) return state.SkipWithError("no galaxy search or offscreen target");
    search->searchCall(search->systemRequest(), *reply);
    client.loop.runFrame();
    target->draw(client.scene);
    for (auto _ : state) {
        client.headless.test.clock.advance(1.0 / 60);
        client.loop.runFrame();
        // All of it drawn again, as when the system has just changed: the frame's whole cost.
        target->invalidate();
        target->draw(client.scene);
    }
}

}  // namespace

BENCHMARK(BM_FleetActivityAllNew)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });
BENCHMARK(BM_FleetActivityRebuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });
BENCHMARK(BM_GalaxySystemReply)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });
BENCHMARK(BM_GalaxySteadyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });

int main(int argc, char** argv)
{
    // The galaxy writes every picture it draws to the log: not part of what is measured here.
    spdlog::set_level(spdlog::level::warn);
    auto figures = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(figures, "BM_FleetActivityRebuild", "fleet activity, 100 fleets, one rebuild", 1, "ms");
    kvbench::printAgainstGoal(figures, "BM_FleetActivityAllNew", "fleet activity, 100 new fleets (worst case)", 1,
                              "ms");
    kvbench::printAgainstGoal(figures, "BM_GalaxySystemReply", "galaxy system reply, 24 positions drawn", 1, "ms");
    kvbench::printAgainstGoal(figures, "BM_GalaxySteadyFrame", "galaxy view, steady frame drawn whole at 1080 x 1920",
                              8, "ms");
    return 0;
}
