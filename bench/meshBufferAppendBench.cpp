// A script appending 2,000 vertices to a mesh buffer one call at a time
// (vqbAddMeshBufferVertex), the buffer holding no vertex, 2,000 or 40,000 before; the buffer
// is filled anew before each run as appends fill it. The ratio lines divide the time at 2,000
// and at 40,000 by the time on the empty buffer: appends that cost the same per vertex however
// many the buffer holds read 1.
#include <benchmark/benchmark.h>

#include "bench/nullDevice.h"
#include "bench/ratioReporter.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "player/script/CSpidermonkeyScriptEngine.h"

#include <vector>

using namespace tarn;

namespace {

const c8* const SCRIPT = "var mesh = vqbGetSceneNodeFromName('mesh');\n"
                         "function append() {\n"
                         "    for (var i = 0; i < 2000; ++i)\n"
                         "        vqbAddMeshBufferVertex(mesh, 0, new vector3d(i, 0, 0));\n"
                         "}\n";

// Empties the buffer, then gives it the vertices as appends one at a time leave them.
void refill(scene::SMeshBuffer* buffer, const std::vector<video::S3DVertex>& vertices)
{
    buffer->Vertices.clear();
    for (const video::S3DVertex& vertex : vertices)
        buffer->append(&vertex, 1, nullptr, 0);
}

void BM_AppendVertices(benchmark::State& state)
{
    bench::CNullDevice null;
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    null.Device->getSceneManager()->addMeshSceneNode(mesh)->setName("mesh");
    CSpidermonkeyScriptEngine* engine = new CSpidermonkeyScriptEngine(null.Device, nullptr, true, true, false);
    if (!engine->executeCode(SCRIPT))
        state.SkipWithError("the script failed");
    const std::vector<video::S3DVertex> held(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        refill(buffer, held);
        state.ResumeTiming();
        if (!engine->callFunction("append"))
            state.SkipWithError("the script failed");
    }
    if (buffer->getVertexCount() != held.size() + 2000)
        state.SkipWithError("the vertices were not appended");
    state.counters["held"] = static_cast<double>(state.range(0));
    engine->drop();
    mesh->drop();
    buffer->drop();
}
BENCHMARK(BM_AppendVertices)
    ->Arg(0)
    ->Arg(2000)
    ->Arg(40000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_AppendVertices/2000", "BM_AppendVertices/0",
          "2,000 vertices appended by a script to a buffer of 2,000 / to an empty one (in proportion: 1)"},
         {"BM_AppendVertices/40000", "BM_AppendVertices/0",
          "2,000 vertices appended by a script to a buffer of 40,000 / to an empty one (in proportion: 1)"}});
}
