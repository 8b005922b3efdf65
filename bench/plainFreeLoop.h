// The plain loop that a drop of many nodes is measured against: as many groups of heap blocks
// as the scene has nodes, each block of the size and alignment of what a node holds, made in
// turn as the nodes are and freed in the order the drop frees them. Only the freeing is timed.
// The allocator's work and the caches' misses grow with the heap as they do in the drop, so the
// ratio of the drop to this loop shows what the engine itself adds.
#ifndef TARN_BENCH_PLAIN_FREE_LOOP_H
#define TARN_BENCH_PLAIN_FREE_LOOP_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace tarn {
namespace bench {

// A block of T's size and alignment.
template <class T>
struct SBlock
{
    alignas(T) unsigned char Bytes[sizeof(T)];
};

// Three pointers: a link of a list, or an entry of a hash table of pointers.
struct SLink
{
    void* Pointers[3];
};

// A block written whole, as a constructor writes its object.
template <class T>
SBlock<T>* makeBlock()
{
    SBlock<T>* block = new SBlock<T>();
    benchmark::DoNotOptimize(block);
    return block;
}

// TGroup makes its blocks in make(), frees the blocks that a node's drop frees with the node in
// freeFirst() and those freed after every node, such as links of a child list, in freeLast().
// Last goes an array of a pointer per group, as a parent's array of its children goes after
// them: freeing a block that large makes the allocator merge the small blocks freed before it.
template <class TGroup>
void freeGroupsLoop(benchmark::State& state)
{
    std::vector<TGroup> groups(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (TGroup& group : groups)
            group.make();
        std::vector<TGroup*> children(groups.size());
        state.ResumeTiming();
        for (TGroup& group : groups)
            group.freeFirst();
        for (TGroup& group : groups)
            group.freeLast();
        std::vector<TGroup*>().swap(children);
    }
    state.counters["nodes"] = static_cast<double>(state.range(0));
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_PLAIN_FREE_LOOP_H
