// The wall time of the measured work in a benchmark's iterations, summed with the amount of
// work done in it, for the ratio line a benchmark program prints after its runs with the
// plain console reporter.
#ifndef TARN_BENCH_TIMED_TOTALS_H
#define TARN_BENCH_TIMED_TOTALS_H

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace bench {

struct STimedTotals
{
    f64 Seconds = 0;
    // Steps, vertices or whatever the benchmark counts.
    u64 Units = 0;

    f64 secondsPerUnit() const { return Units ? Seconds / static_cast<f64>(Units) : 0; }
    f64 unitsPerMs() const { return Seconds > 0 ? Units / (Seconds * 1000.0) : 0; }
};

// Runs work and adds its wall time and units to totals.
template <class Work>
void timeWork(STimedTotals& totals, u64 units, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    totals.Seconds += std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
    totals.Units += units;
}

// Runs the benchmarks the arguments select; false, with Google Benchmark's error, when an
// argument is not one of its flags.
inline bool runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_TIMED_TOTALS_H
