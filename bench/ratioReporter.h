// A console reporter that remembers the time per iteration of every benchmark, for the
// ratio line a benchmark program prints against its peer run, under its function's name and,
// for a run with arguments, under its full name ("BM_Draw/1") as well. With repetitions it
// keeps each benchmark's fastest: load on the machine only ever adds time.
#ifndef TARN_BENCH_RATIO_REPORTER_H
#define TARN_BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tarn {
namespace bench {

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            keepFastest(run.run_name.function_name, run.GetAdjustedRealTime());
            if (run.benchmark_name() != run.run_name.function_name)
                keepFastest(run.benchmark_name(), run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "ratio <label>: <time of measured / time of peer>" when both ran.
    void printRatio(const std::string& measured, const std::string& peer, const char* label)
    {
        const double measuredTime = Times[measured];
        const double peerTime = Times[peer];
        if (measuredTime > 0 && peerTime > 0)
            std::printf("ratio %s: %.2f\n", label, measuredTime / peerTime);
    }

    std::map<std::string, double> Times;

private:
    void keepFastest(const std::string& name, double time)
    {
        const auto known = Times.find(name);
        if (known == Times.end() || time < known->second)
            Times[name] = time;
    }
};

// A ratio line: "ratio <Label>: <time of Measured / time of Peer>".
struct SRatioLine
{
    const char* Measured;
    const char* Peer;
    const char* Label;
};

// The main of a benchmark program with ratio lines: runs the benchmarks, then prints the
// lines whose two benchmarks ran.
inline int runWithRatios(int argc, char** argv, const std::vector<SRatioLine>& lines)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const SRatioLine& line : lines)
        reporter.printRatio(line.Measured, line.Peer, line.Label);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_RATIO_REPORTER_H
