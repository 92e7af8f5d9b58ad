#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kvbench {

// The lowest, the median and the highest of a benchmark's repetitions, in its own time unit.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// Adds the lowest and the highest repetition to a benchmark's aggregates, beside the median.
inline benchmark::internal::Benchmark* withSpread(benchmark::internal::Benchmark* b)
{
    return b
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// The usual console table, keeping each benchmark's median (and, with withSpread, its lowest and
// highest repetition) so a program can print its figures against their targets after it.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so piped output stays plain.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Aggregate) continue;
            const std::string& name = run.run_name.function_name;
            double value = run.GetAdjustedRealTime();
            Spread& spread = spreads[name];
            if (run.aggregate_name == "median") spread.median = value;
            if (run.aggregate_name == "min") spread.min = value;
            if (run.aggregate_name == "max") spread.max = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Spread> spreads;
};

// Runs the program's benchmarks with the usual console table and returns the lowest, median and
// highest repetition of each by name.
inline std::map<std::string, Spread> runAndKeepSpreads(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.spreads;
}

// The same, keeping only the medians.
inline std::map<std::string, double> runAndKeepMedians(int* argc, char** argv)
{
    std::map<std::string, double> medians;
    for (const auto& [name, spread] : runAndKeepSpreads(argc, argv)) medians[name] = spread.median;
    return medians;
}

// The lowest, the median and the highest of some measurements.
inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// One figure against its goal (a most, or with `below` a strict bound): "what: min / median / max
// unit (goal <= N unit): met" or "missed by X%".
inline void printAgainstGoal(const Spread& s, const char* what, double goal, const char* unit, bool below = false)
{
    bool met = below ? s.median < goal : s.median <= goal;
    std::printf("%s: min %.3g / median %.3g / max %.3g %s (goal %s %g %s): ", what, s.min, s.median, s.max, unit,
                below ? "<" : "<=", goal, unit);
    if (met)
        std::printf("met\n");
    else
        std::printf("missed by %.0f%%\n", (s.median / goal - 1) * 100);
}

inline void printAgainstGoal(const std::map<std::string, Spread>& spreads, const std::string& name, const char* what,
                             double goal, const char* unit, bool below = false)
{
    auto found = spreads.find(name);
    if (found != spreads.end()) printAgainstGoal(found->second, what, goal, unit, below);
}

}  // namespace kvbench
