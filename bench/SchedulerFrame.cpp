// One frame's runDue with many invocations waiting, and with many repeating ones due every frame.
#include <benchmark/benchmark.h>

#include "support/MedianReporter.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/Clock.h"
#include "platform/Scheduler.h"

namespace {

constexpr int invocations = 1000;

void NotDue(benchmark::State& state)
{
    kv::ManualClock clock;
    kv::Scheduler scheduler(clock);
    int owners[10] = {};
    long long runs = 0;
    // With i % 10 choosing the owner and i % 2 the kind, each owner gets 100 invocations of a
    // single kind: even-numbered owners one-shot ones, odd-numbered owners repeating ones.
    for (int i = 0; i < invocations; ++i) {
        if (i % 2 == 0) {
            // The shortest delay is 1,000,000 and a frame advances the clock by 0.016, so about
            // 62.5 million frames would pass before the first one fell due.
            scheduler.invoke(&owners[i % 10], 1e6 + i, [&runs] { ++runs; });
        } else {
            scheduler.invokeRepeating(&owners[i % 10], 1e6 + i, 3, [&runs] { ++runs; });
        }
    }
    for (auto _ : state) {
        clock.advance(0.016);
        scheduler.runDue();
    }
    if (runs != 0) state.SkipWithError("an invocation ran before it was due");
}

void AllDueRepeating(benchmark::State& state)
{
    kv::ManualClock clock;
    kv::Scheduler scheduler(clock);
    int owners[10] = {};
    long long runs = 0;
    for (int i = 0; i < invocations; ++i) scheduler.invokeRepeating(&owners[i % 10], 0, 0, [&runs] { ++runs; });
    for (auto _ : state) {
        clock.advance(0.016);
        scheduler.runDue();
    }
    benchmark::DoNotOptimize(runs);
    // The count must match exactly: 3 frames need 3,000 runs. Fewer means an invocation missed a
    // frame, more that one with its zero interval ran again within the same frame.
    if (runs != static_cast<long long>(state.iterations()) * invocations)
        state.SkipWithError("not every repeating invocation ran each frame");
}

BENCHMARK(NotDue)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(AllDueRepeating)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    auto medians = kvbench::runAndKeepMedians(&argc, argv);
    auto notDue = medians.find("NotDue");
    auto due = medians.find("AllDueRepeating");
    // The summary line needs both medians, so a run filtered to one benchmark ends here without
    // it.
    if (notDue == medians.end() || due == medians.end()) return 0;
    std::printf("%d invocations: median frame not due %.2f us (target <= 200), all due repeating %.2f us\n",
                invocations, notDue->second, due->second);
    return 0;
}
