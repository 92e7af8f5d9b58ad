// The demo universe settling fleets: one Fleets_Send over HTTP that first settles 100 fleet events
// come due (transports arriving at another planet of the sender), as the first request after a
// while away does. The server runs in this process on a manual clock; the fleets are written
// straight into its database between the timed requests. Prints min / median / max beside the goal.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <spdlog/spdlog.h>

#include "bench/support/DemoUniverse.h"
#include "bench/support/MedianReporter.h"

namespace {

// The number of fleets written per batch, the spread of their arrival times and the final check
// all follow from this value, but the label printed in main spells out 100 and has to be changed
// with it.
constexpr int kEvents = 100;

void BM_SendSettlingDueFleets(benchmark::State& state)
{
    kvbench::DemoUniverse universe;
    if (!universe.ready()) return state.SkipWithError("the demo universe did not start");
    for (auto _ : state) {
        state.PauseTiming();
        if (!universe.dueFleets(kEvents)) return state.SkipWithError("no fleets");
        state.ResumeTiming();
        if (!universe.send()) return state.SkipWithError("the order was refused");
    }
    if (universe.number("SELECT COUNT(*) FROM fleets WHERE state = 'returning'") != kEvents)
        state.SkipWithError("the due fleets were not settled");
}

// The same order with nothing due, for comparison.
void BM_SendWithNothingDue(benchmark::State& state)
{
    kvbench::DemoUniverse universe;
    if (!universe.ready()) return state.SkipWithError("the demo universe did not start");
    for (auto _ : state) {
        state.PauseTiming();
        universe.run("DELETE FROM fleets WHERE account_id IS NOT NULL");
        state.ResumeTiming();
        if (!universe.send()) return state.SkipWithError("the order was refused");
    }
}

}  // namespace

// With a fixed iteration count the function runs once per repetition, without trial runs to find a
// count: 9 universes are started and 9 x 20 = 180 orders timed.
BENCHMARK(BM_SendSettlingDueFleets)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });
BENCHMARK(BM_SendWithNothingDue)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });

int main(int argc, char** argv)
{
    // The server logs in this same process, so messages below warning would otherwise add to the
    // timed work.
    spdlog::set_level(spdlog::level::warn);
    auto figures = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(figures, "BM_SendSettlingDueFleets", "Fleets_Send settling 100 due fleet events", 5,
                              "ms");
    // The entry is absent when this benchmark did not run, for instance when a command-line filter
    // left it out; then no line is printed.
    if (auto none = figures.find("BM_SendWithNothingDue"); none != figures.end())
        std::printf("Fleets_Send with nothing due, for comparison: min %.3g / median %.3g / max %.3g ms\n",
                    none->second.min, none->second.median, none->second.max);
    return 0;
}
