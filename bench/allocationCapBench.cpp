// A malloc and free pair through the allocation cap's replacements, as the script library makes
// it while a run's budget is open, against the same pair of the C allocator, which the library
// makes as loaded: on the budget's thread alone, and with a second thread making pairs beside it
// (as the library's helper threads do). Beside them, operator new and delete on a thread whose
// blocks count for a document, and the same while the document's account refuses blocks past its
// bound, against the C allocator's pair. Each pair takes a block of 64 bytes.
//
// The pairs' times swing with the state of the cores they share, over spans far longer than a
// few thousand pairs: so each benchmark times its peer itself. An iteration makes a span of pairs
// of each side in turn (the first side alternating), each timed on the wall clock together with
// the pairs that the second thread made in it, which makes the same side's pairs as the first;
// the iteration's ratio is that of the two spans' times per pair, and a repetition's (its paired
// ratio) the median of its iterations'. Run it pinned to one core (taskset -c N): on two cores the
// second thread's pairs run beside the first's rather than in turn with them.
#include <benchmark/benchmark.h>

#include "bench/ratioReporter.h"
#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/cappedAllocations.h"
#include "player/memory/libraryAllocationCap.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace tarn;

namespace {

const std::size_t BlockBytes = 64;
// A span takes some hundred microseconds: the clock's reading is lost in it.
const int SpanPairs = 20000;
// The second thread looks at which side to make pairs of, and counts them, in batches.
const int BatchPairs = 100;

// Where blocks go, so that the pairs are not left out.
void* volatile Block = nullptr;
void* volatile BesideBlock = nullptr;

using Allocate = void* (*)(std::size_t);
using Free = void (*)(void*);

struct SSide
{
    Allocate Allocated;
    Free Freed;
};

const SSide Plain = {std::malloc, std::free};
const SSide Capped = {cappedAllocations::cappedMalloc, cappedAllocations::cappedFree};
// Operator new and delete themselves, called as the C allocator's pair is.
const SSide Counted = {static_cast<Allocate>(::operator new), static_cast<void (*)(void*) noexcept>(::operator delete)};

void makePairs(const SSide& side, void* volatile& block, int pairs)
{
    for (int pair = 0; pair < pairs; ++pair) {
        block = side.Allocated(BlockBytes);
        side.Freed(block);
    }
}

// What the second thread is told, and the pairs it made.
struct SBeside
{
    std::atomic<const SSide*> Side;
    std::atomic<bool> Stopping{false};
    std::atomic<long> Pairs{0};
};

void makePairsBeside(SBeside& beside)
{
    while (!beside.Stopping.load(std::memory_order_relaxed)) {
        makePairs(*beside.Side.load(std::memory_order_relaxed), BesideBlock, BatchPairs);
        beside.Pairs.fetch_add(BatchPairs, std::memory_order_relaxed);
    }
}

// Seconds per pair of a span of the side's pairs, the second thread's included.
double timedSpan(const SSide& side, SBeside& beside)
{
    beside.Side.store(&side, std::memory_order_relaxed);
    const long besideBefore = beside.Pairs.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    makePairs(side, Block, SpanPairs);
    const auto end = std::chrono::steady_clock::now();
    const long pairs = SpanPairs + beside.Pairs.load(std::memory_order_relaxed) - besideBefore;
    return std::chrono::duration<double>(end - start).count() / static_cast<double>(pairs);
}

// With state.range(0) == 2 a second thread makes pairs for the time of the loop.
void runAgainstPlain(benchmark::State& state, const SSide& measured)
{
    SBeside beside;
    beside.Side.store(&measured);
    std::thread second;
    if (state.range(0) == 2)
        second = std::thread(makePairsBeside, std::ref(beside));
    std::vector<double> ratios;
    ratios.reserve(1024);
    bool measuredFirst = true;
    for (auto _ : state) {
        const double first = timedSpan(measuredFirst ? measured : Plain, beside);
        const double then = timedSpan(measuredFirst ? Plain : measured, beside);
        ratios.push_back(measuredFirst ? first / then : then / first);
        measuredFirst = !measuredFirst;
    }
    beside.Stopping.store(true);
    if (second.joinable())
        second.join();
    state.counters[bench::PairedRatioCounter] = bench::medianOf(ratios);
}

// The budget is opened on the benchmark's thread, far beyond what the pairs hold.
void BM_CappedPairs(benchmark::State& state)
{
    openAllocationBudget(1ull << 40, nullptr, nullptr);
    runAgainstPlain(state, Capped);
    closeAllocationBudget();
}
BENCHMARK(BM_CappedPairs)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Operator new and delete on a thread whose allocations count for a document's account.
void BM_CountedPairs(benchmark::State& state)
{
    CDocumentMemory memory;
    const core::CAllocationOwner owner(memory.account());
    runAgainstPlain(state, Counted);
}
BENCHMARK(BM_CountedPairs)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same while the account refuses blocks past its bound, as it does while a native runs.
void BM_RefusingPairs(benchmark::State& state)
{
    CDocumentMemory memory;
    const core::CAllocationOwner owner(memory.account());
    const CBoundRefusal refusing(memory.account());
    runAgainstPlain(state, Counted);
}
BENCHMARK(BM_RefusingPairs)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_CappedPairs/1", nullptr,
          "malloc and free through the cap with the budget open / the C allocator's, one thread"},
         {"BM_CappedPairs/2", nullptr,
          "malloc and free through the cap with the budget open / the C allocator's, two threads"},
         {"BM_CountedPairs/1", nullptr,
          "operator new and delete counted for a document / the C allocator's malloc and free, one thread"},
         {"BM_RefusingPairs/1", nullptr,
          "operator new and delete counted for a document refusing past its bound / the C allocator's malloc and "
          "free, one thread"}},
        bench::ManyShortRepetitions);
}
