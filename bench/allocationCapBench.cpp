// A malloc and free pair through the allocation cap's replacements, as the script library makes
// it while a run's budget is open, against the same pair of the C allocator, which the library
// makes as loaded: on the budget's thread alone, and with a second thread making pairs beside it
// (as the library's helper threads do); the time is the process's. Each pair takes a block of
// 64 bytes. The pairs' times swing with the state of the cores they share, so each side runs
// many short repetitions; run it pinned to one core (taskset -c N) for the two threads' ratio to
// read steadily: on two cores it shows what the threads cost each other, but how many pairs the
// second thread makes per iteration then swings with the machine's load. Beside them, operator
// new and delete on a thread whose blocks count for a document, and the same while the
// document's account refuses blocks past its bound, against the C allocator's pair.
#include <benchmark/benchmark.h>

#include "bench/ratioReporter.h"
#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/cappedAllocations.h"
#include "player/memory/libraryAllocationCap.h"

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace tarn;

namespace {

const std::size_t BlockBytes = 64;
const int PairsPerIteration = 1000;

// Where blocks go, so that the pairs are not left out.
void* volatile Block = nullptr;
void* volatile BesideBlock = nullptr;

using Allocate = void* (*)(std::size_t);
using Free = void (*)(void*);

void makePairs(Allocate allocate, Free release, void* volatile& block, int pairs)
{
    for (int pair = 0; pair < pairs; ++pair) {
        block = allocate(BlockBytes);
        release(block);
    }
}

// With state.range(0) == 2 a second thread makes pairs for the time of the loop.
void runPairs(benchmark::State& state, Allocate allocate, Free release)
{
    std::atomic<bool> stopping{false};
    std::thread beside;
    if (state.range(0) == 2)
        beside = std::thread([&] {
            while (!stopping.load(std::memory_order_relaxed))
                makePairs(allocate, release, BesideBlock, PairsPerIteration);
        });
    for (auto _ : state)
        makePairs(allocate, release, Block, PairsPerIteration);
    stopping.store(true);
    if (beside.joinable())
        beside.join();
}

// The budget is opened on the benchmark's thread, far beyond what the pairs hold.
void BM_CappedPairs(benchmark::State& state)
{
    openAllocationBudget(1ull << 40, nullptr, nullptr);
    runPairs(state, cappedAllocations::cappedMalloc, cappedAllocations::cappedFree);
    closeAllocationBudget();
}
BENCHMARK(BM_CappedPairs)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Operator new and delete themselves, called as the C allocator's pair is.
const Allocate NewBlock = static_cast<Allocate>(::operator new);
const Free DeleteBlock = static_cast<void (*)(void*) noexcept>(::operator delete);

// Operator new and delete on a thread whose allocations count for a document's account.
void BM_CountedPairs(benchmark::State& state)
{
    CDocumentMemory memory;
    const core::CAllocationOwner owner(memory.account());
    runPairs(state, NewBlock, DeleteBlock);
}
BENCHMARK(BM_CountedPairs)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same while the account refuses blocks past its bound, as it does while a native runs.
void BM_RefusingPairs(benchmark::State& state)
{
    CDocumentMemory memory;
    const core::CAllocationOwner owner(memory.account());
    const CBoundRefusal refusing(memory.account());
    runPairs(state, NewBlock, DeleteBlock);
}
BENCHMARK(BM_RefusingPairs)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_PlainPairs(benchmark::State& state)
{
    runPairs(state, std::malloc, std::free);
}
BENCHMARK(BM_PlainPairs)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_CappedPairs/1", "BM_PlainPairs/1",
                                  "malloc and free through the cap with the budget open / the C allocator's, one "
                                  "thread"},
                                 {"BM_CappedPairs/2", "BM_PlainPairs/2",
                                  "malloc and free through the cap with the budget open / the C allocator's, two "
                                  "threads"},
                                 {"BM_CountedPairs/1", "BM_PlainPairs/1",
                                  "operator new and delete counted for a document / the C allocator's malloc and "
                                  "free, one thread"},
                                 {"BM_RefusingPairs/1", "BM_PlainPairs/1",
                                  "operator new and delete counted for a document refusing past its bound / the C "
                                  "allocator's malloc and free, one thread"}},
                                bench::ManyShortRepetitions);
}
