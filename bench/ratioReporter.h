// Ratio lines: a benchmark program compares benchmarks in pairs, a measured one against its
// peer, by their time per iteration. Each side is timed in CPU time of the whole process (every
// thread, so work a library hands to a thread of its own counts; register every benchmark with
// MeasureProcessCPUTime()), which load on other cores does not stretch as it stretches wall time.
// The repetitions of all benchmarks run interleaved, so that load there is falls on both sides
// alike, and each side's fastest repetition counts: load only ever adds time. A benchmark whose
// calls take nanoseconds may time its peer itself instead, in alternation with its own work, and
// give a paired ratio (PairedRatioCounter).
#ifndef TARN_BENCH_RATIO_REPORTER_H
#define TARN_BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tarn {
namespace bench {

// The counter in which a benchmark that times its peer itself, in alternation with its own work,
// gives each repetition's ratio (measured time / peer's time).
const char* const PairedRatioCounter = "ratio";

// The median of the values (none: 0).
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// A console reporter that remembers the fastest time per iteration (process CPU time) of every
// benchmark, under its function's name and, for a run with arguments, under "<function>/<args>"
// ("BM_Draw/1") as well. Prints without colour, so that its lines and the ratio lines after
// them read the same in a terminal, a pipe or a log.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    CRatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            Failed = Failed || run.error_occurred;
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            if (run.run_name.time_type != "process_time")
                std::fprintf(stderr, "%s is not timed in process CPU time: its ratios leave out other threads\n",
                             run.benchmark_name().c_str());
            keepFastest(run.run_name.function_name, run.GetAdjustedCPUTime());
            if (!run.run_name.args.empty())
                keepFastest(run.run_name.function_name + "/" + run.run_name.args, run.GetAdjustedCPUTime());
            const auto paired = run.counters.find(PairedRatioCounter);
            if (paired != run.counters.end())
                PairedRatios[run.run_name.args.empty() ? run.run_name.function_name
                                                       : run.run_name.function_name + "/" + run.run_name.args]
                    .push_back(paired->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "ratio <label>: <time of measured / time of peer>" when both ran, to three
    // significant digits below 1 (0.0412) and two decimals above.
    void printRatio(const std::string& measured, const std::string& peer, const char* label)
    {
        const double measuredTime = Times[measured];
        const double peerTime = Times[peer];
        if (measuredTime <= 0 || peerTime <= 0)
            return;
        printRatioValue(label, measuredTime / peerTime);
    }

    // Prints "ratio <label>: <median of the measured benchmark's repetitions' paired ratios>" when it
    // ran, as printRatio does.
    void printPairedRatio(const std::string& measured, const char* label)
    {
        const std::vector<double>& ratios = PairedRatios[measured];
        if (!ratios.empty())
            printRatioValue(label, medianOf(ratios));
    }

    // The fastest time per iteration of each benchmark, in the unit of its report.
    std::map<std::string, double> Times;
    // Each repetition's paired ratio of the benchmarks that give one, by their names as in Times.
    std::map<std::string, std::vector<double>> PairedRatios;
    // Whether a benchmark ended with an error (its set-up failed).
    bool Failed = false;

private:
    static void printRatioValue(const char* label, double ratio)
    {
        std::printf(ratio < 1 ? "ratio %s: %.3g\n" : "ratio %s: %.2f\n", label, ratio);
    }

    void keepFastest(const std::string& name, double time)
    {
        const auto known = Times.find(name);
        if (known == Times.end() || time < known->second)
            Times[name] = time;
    }
};

// How to read the ratio lines; printed before them.
inline void printRatioReading()
{
    std::printf("ratio lines: time of the first / time of the second (CPU time of the whole process, "
                "fastest of the interleaved repetitions); below 1 the first is faster\n");
}

// How many repetitions of each benchmark a program runs, and the least time of one.
struct SRepetitions
{
    int Count;
    double MinimumSeconds;
};

// 12 short repetitions: on a busy machine a short repetition has a better chance of running
// undisturbed.
const SRepetitions ShortRepetitions = {12, 0.1};

// Three times as many of a third of the time, for programs whose times swing most with the
// machine's state (the processor's speed and the caches and memory it shares with other work
// change for spans of a few tenths of a second): twelve repetitions may all fall into slow
// spans for one side, thirty-six rarely do.
const SRepetitions ManyShortRepetitions = {36, 1.0 / 30};

// For a benchmark whose set-up, made anew at every repetition, takes far longer than its
// repetition in a program of ManyShortRepetitions: ShortRepetitions of its own
// (->Apply(withShortRepetitions)).
inline void withShortRepetitions(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Repetitions(ShortRepetitions.Count)->MinTime(ShortRepetitions.MinimumSeconds);
}

// Runs the benchmarks the arguments select into reporter, in the given repetitions of each,
// interleaved. --benchmark_repetitions, --benchmark_min_time and
// --benchmark_enable_random_interleaving override that. False, with Google Benchmark's
// error, when an argument is not one of its flags.
inline bool runInterleaved(int argc, char** argv, CRatioReporter& reporter,
                           const SRepetitions& repeated = ShortRepetitions)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(repeated.Count);
    std::string minimumTime = "--benchmark_min_time=" + std::to_string(repeated.MinimumSeconds);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), {&repetitions[0], &minimumTime[0], interleaved});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

// A ratio line: "ratio <Label>: <time of Measured / time of Peer>"; with no Peer (null), the
// median of Measured's paired ratios.
struct SRatioLine
{
    const char* Measured;
    const char* Peer;
    const char* Label;
};

// The main of a benchmark program with ratio lines: runs the benchmarks interleaved, then
// prints the lines whose two benchmarks ran. 1 when a benchmark ended with an error.
inline int runWithRatios(int argc, char** argv, const std::vector<SRatioLine>& lines,
                         const SRepetitions& repeated = ShortRepetitions)
{
    CRatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter, repeated))
        return 1;
    printRatioReading();
    if (std::any_of(lines.begin(), lines.end(), [](const SRatioLine& line) { return !line.Peer; }))
        std::printf("paired ratio lines: the median of the repetitions' ratios of a benchmark that times its peer in "
                    "alternation with itself\n");
    for (const SRatioLine& line : lines) {
        if (line.Peer)
            reporter.printRatio(line.Measured, line.Peer, line.Label);
        else
            reporter.printPairedRatio(line.Measured, line.Label);
    }
    benchmark::Shutdown();
    return reporter.Failed ? 1 : 0;
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_RATIO_REPORTER_H
