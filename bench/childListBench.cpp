// A node's children at 10,000 and 100,000: a script listing the root's children by index
// (vqbGetChildSceneNode for every index), the same through the engine (getChild), a script and
// the engine removing every child, the first each time, and dropping a scene manager holding
// the nodes as siblings or as one chain of nested nodes. Each ratio line divides the time at
// 100,000 by the time at 10,000: work linear in the children reads 10. Freeing 100,000 nodes
// costs more than ten times 10,000 also in a plain loop (its blocks no longer fit the caches,
// and the allocator merges what is freed), so the drops are also compared with a plain loop
// freeing blocks of a node's size and of a child list's link at each count.
#include <benchmark/benchmark.h>

#include "bench/nullDevice.h"
#include "bench/plainFreeLoop.h"
#include "bench/ratioReporter.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/CEmptySceneNode.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/script/CSpidermonkeyScriptEngine.h"

using namespace tarn;

namespace {

const c8* const SCRIPT = "var root = vqbGetRootSceneNode();\n"
                         "function listChildren() {\n"
                         "    var count = vqbGetSceneNodeChildCount(root);\n"
                         "    for (var i = 0; i < count; ++i)\n"
                         "        if (!vqbGetChildSceneNode(root, i)) throw i;\n"
                         "}\n"
                         "function removeChildren() {\n"
                         "    for (var count = vqbGetSceneNodeChildCount(root); count > 0; --count)\n"
                         "        vqbRemoveSceneNode(vqbGetChildSceneNode(root, 0));\n"
                         "}\n";

void addSiblings(scene::ISceneManager* manager, s64 count)
{
    for (s64 i = 0; i < count; ++i)
        manager->addEmptySceneNode();
}

void addChain(scene::ISceneManager* manager, s64 count)
{
    scene::ISceneNode* parent = manager->getRootSceneNode();
    for (s64 i = 0; i < count; ++i)
        parent = manager->addEmptySceneNode(parent);
}

void setNodeCount(benchmark::State& state)
{
    state.counters["nodes"] = static_cast<double>(state.range(0));
}

// Runs a script function over the device's scene, the scene filled anew before each run.
void scriptLoop(benchmark::State& state, const c8* function, bool refill)
{
    bench::CNullDevice null;
    scene::ISceneManager* manager = null.Device->getSceneManager();
    CSpidermonkeyScriptEngine* engine = new CSpidermonkeyScriptEngine(null.Device, nullptr, true, true, false);
    if (!engine->executeCode(SCRIPT))
        state.SkipWithError("the script failed");
    addSiblings(manager, state.range(0));
    for (auto _ : state) {
        if (!engine->callFunction(function))
            state.SkipWithError("the script failed");
        if (refill) {
            state.PauseTiming();
            addSiblings(manager, state.range(0));
            state.ResumeTiming();
        }
    }
    setNodeCount(state);
    engine->drop();
}

void BM_ScriptListChildren(benchmark::State& state)
{
    scriptLoop(state, "listChildren", false);
}
BENCHMARK(BM_ScriptListChildren)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ScriptRemoveChildren(benchmark::State& state)
{
    scriptLoop(state, "removeChildren", true);
}
BENCHMARK(BM_ScriptRemoveChildren)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_EngineListChildren(benchmark::State& state)
{
    bench::CNullDevice null;
    scene::ISceneManager* manager = null.Device->getSceneManager();
    addSiblings(manager, state.range(0));
    const scene::ISceneNode* root = manager->getRootSceneNode();
    const u32 count = root->getChildren().size();
    for (auto _ : state)
        for (u32 i = 0; i < count; ++i)
            benchmark::DoNotOptimize(root->getChild(i));
    setNodeCount(state);
}
BENCHMARK(BM_EngineListChildren)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_EngineRemoveChildren(benchmark::State& state)
{
    bench::CNullDevice null;
    scene::ISceneManager* manager = null.Device->getSceneManager();
    scene::ISceneNode* root = manager->getRootSceneNode();
    for (auto _ : state) {
        state.PauseTiming();
        addSiblings(manager, state.range(0));
        state.ResumeTiming();
        while (!root->getChildren().empty())
            (*root->getChildren().begin())->remove();
    }
    setNodeCount(state);
}
BENCHMARK(BM_EngineRemoveChildren)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Dropping a scene manager made by the device's with nodes added by add.
void dropLoop(benchmark::State& state, void (*add)(scene::ISceneManager*, s64))
{
    bench::CNullDevice null;
    for (auto _ : state) {
        state.PauseTiming();
        scene::ISceneManager* manager = null.Device->getSceneManager()->createNewSceneManager(false);
        add(manager, state.range(0));
        state.ResumeTiming();
        manager->drop();
    }
    setNodeCount(state);
}

void BM_DropSiblings(benchmark::State& state)
{
    dropLoop(state, addSiblings);
}
BENCHMARK(BM_DropSiblings)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_DropChain(benchmark::State& state)
{
    dropLoop(state, addChain);
}
BENCHMARK(BM_DropChain)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// An empty node and the link that holds it in its parent's list of children.
class CNodeBlocks
{
public:
    void make()
    {
        Node = bench::makeBlock<scene::CEmptySceneNode>();
        Link = bench::makeBlock<bench::SLink>();
    }
    void freeFirst() { delete Node; }
    void freeLast() { delete Link; }

private:
    bench::SBlock<scene::CEmptySceneNode>* Node = nullptr;
    bench::SBlock<bench::SLink>* Link = nullptr;
};

void BM_FreePlainNodes(benchmark::State& state)
{
    bench::freeGroupsLoop<CNodeBlocks>(state);
}
BENCHMARK(BM_FreePlainNodes)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_ScriptListChildren/100000", "BM_ScriptListChildren/10000",
          "a script listing 100,000 children by index / 10,000 (linear: 10)"},
         {"BM_EngineListChildren/100000", "BM_EngineListChildren/10000",
          "getChild of every index, 100,000 children / 10,000 (linear: 10)"},
         {"BM_ScriptRemoveChildren/100000", "BM_ScriptRemoveChildren/10000",
          "a script removing 100,000 siblings, the first each time / 10,000 (linear: 10)"},
         {"BM_EngineRemoveChildren/100000", "BM_EngineRemoveChildren/10000",
          "removing 100,000 siblings, the first each time / 10,000 (linear: 10)"},
         {"BM_DropSiblings/100000", "BM_DropSiblings/10000",
          "dropping a scene of 100,000 sibling nodes / 10,000 (linear: 10)"},
         {"BM_DropChain/100000", "BM_DropChain/10000",
          "dropping a scene of a chain of 100,000 nested nodes / 10,000 (linear: 10)"},
         {"BM_FreePlainNodes/100000", "BM_FreePlainNodes/10000",
          "a plain loop freeing the blocks of 100,000 nodes / 10,000 (what the heap itself costs)"},
         {"BM_DropSiblings/10000", "BM_FreePlainNodes/10000", "dropping 10,000 siblings / the plain loop's 10,000"},
         {"BM_DropSiblings/100000", "BM_FreePlainNodes/100000",
          "dropping 100,000 siblings / the plain loop's 100,000 (in proportion: as at 10,000)"},
         {"BM_DropChain/10000", "BM_FreePlainNodes/10000", "dropping a chain of 10,000 / the plain loop's 10,000"},
         {"BM_DropChain/100000", "BM_FreePlainNodes/100000",
          "dropping a chain of 100,000 / the plain loop's 100,000 (in proportion: as at 10,000)"}});
}
