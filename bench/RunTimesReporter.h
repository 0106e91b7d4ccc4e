#pragma once

// What the benchmarks that compare the game with the raw library share: the
// console report as usual, with each benchmark's mean real time per
// iteration and its counters kept, so that main can print the ratios after
// the runs; and that main itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

class RunTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            // With manual timing this is the time each iteration reported.
            Figures& figures = m_runs[keyOf(run)];
            figures.ms = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
            figures.cpuMs = run.cpu_accumulated_time * 1e3 / static_cast<double>(run.iterations);
            for (const auto& [name, counter] : run.counters)
                figures.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Milliseconds per iteration of the benchmark "BM_Name" (or
    // "BM_Name/arg" for one with arguments); 0 when it did not run.
    double ms(const std::string& name) const
    {
        const auto found = m_runs.find(name);
        return found == m_runs.end() ? 0.0 : found->second.ms;
    }
    // Processor milliseconds per iteration of the thread that ran it, which
    // a busy machine does not inflate; 0 when it did not run.
    double cpuMs(const std::string& name) const
    {
        const auto found = m_runs.find(name);
        return found == m_runs.end() ? 0.0 : found->second.cpuMs;
    }
    // A counter of that benchmark; `absent` when it did not run or has none.
    double counter(const std::string& name, const std::string& counter, double absent) const
    {
        const auto found = m_runs.find(name);
        if (found == m_runs.end())
            return absent;
        const auto value = found->second.counters.find(counter);
        return value == found->second.counters.end() ? absent : value->second;
    }

private:
    struct Figures {
        double ms = 0.0;
        double cpuMs = 0.0;
        std::map<std::string, double> counters;
    };

    static std::string keyOf(const Run& run)
    {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }

    std::map<std::string, Figures> m_runs;
};

// "what: a ms / b ms = ratio (target <= t)", when both figures are there.
inline void printRatio(const char* what, double numerator, double denominator, double target, const char* indent = "")
{
    if (numerator > 0 && denominator > 0)
        std::printf("%s%s: %.3f ms / %.3f ms = %.2f (target <= %.2f)\n", indent, what, numerator, denominator,
                    numerator / denominator, target);
}

// Runs the benchmarks the command line selects, then prints what
// printRatios makes of their figures.
inline int runBenchmarks(int argc, char** argv, const std::function<void(const RunTimesReporter&)>& printRatios)
{
    benchmark::Initialize(&argc, argv);
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
