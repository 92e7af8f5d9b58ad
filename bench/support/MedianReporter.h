#pragma once

#include <unistd.h>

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
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
};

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
