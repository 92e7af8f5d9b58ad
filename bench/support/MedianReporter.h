#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kvbench {

// The usual console table, keeping each benchmark's median so a program can print its figures
// against their targets after it.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so piped output stays plain.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Aggregate) continue;
            Figures& figures = byName[run.run_name.function_name];
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                figures.median = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "min") {
                figures.min = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "max") {
                figures.max = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The fastest, middle and slowest repetition, in the benchmark's time unit.
    struct Figures {
        double min = 0, median = 0, max = 0;
    };
    std::map<std::string, double> medians;
    std::map<std::string, Figures> byName;
};

// Adds the fastest and the slowest repetition to a benchmark's aggregates, beside the median:
// BENCHMARK(Name)->Repetitions(9)->Apply(kvbench::withRange).
inline void withRange(benchmark::internal::Benchmark* benchmark)
{
    benchmark
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// Runs the program's benchmarks with the usual console table and returns their figures by name.
inline std::map<std::string, MedianReporter::Figures> runAndKeepFigures(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.byName;
}

// One line per goal: min / median / max beside it, and whether the median meets it (a goal of 0:
// the figures alone, for comparison).
inline void printAgainstGoal(const std::map<std::string, MedianReporter::Figures>& figures, const std::string& name,
                             const char* what, double goal, const char* unit)
{
    auto found = figures.find(name);
    if (found == figures.end()) return;
    const auto& f = found->second;
    if (goal <= 0) {
        std::printf("%s: min %.3f / median %.3f / max %.3f %s\n", what, f.min, f.median, f.max, unit);
        return;
    }
    std::printf("%s: min %.3f / median %.3f / max %.3f %s (goal: median <= %.0f %s) %s\n", what, f.min, f.median, f.max,
                unit, goal, unit, f.median <= goal ? "met" : "MISSED");
}

// Runs the program's benchmarks with the usual console table and returns their medians by name.
inline std::map<std::string, double> runAndKeepMedians(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}

}  // namespace kvbench
