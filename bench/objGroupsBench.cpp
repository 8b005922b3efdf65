// Loading OBJ files of 1,000 and of 16,000 groups, each group one face of its own copy of the
// material; the ratio line divides the time of the larger file by the smaller one's: a load
// that costs the same per group reads 16.
#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/loaders/COBJMeshFileLoader.h"

#include <string>

using namespace tarn;

namespace {

std::string groupsOBJ(s64 groups)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (s64 group = 0; group < groups; ++group)
        text += "g group" + std::to_string(group) + "\nusemtl\nf 1 2 3\n";
    return text;
}

void BM_LoadGroups(benchmark::State& state)
{
    const bench::CNullDriverFixture fixture(core::dimension2d<s32>(64, 64));
    scene::ISceneManager* manager = scene::createSceneManager(fixture.Driver, fixture.FileSystem, nullptr, nullptr);
    scene::COBJMeshFileLoader loader(manager, fixture.FileSystem);
    std::string text = groupsOBJ(state.range(0));
    for (auto _ : state) {
        io::IReadFile* file = io::createMemoryReadFile(text.data(), static_cast<s32>(text.size()), "groups.obj", false);
        scene::IAnimatedMesh* mesh = loader.createMesh(file);
        file->drop();
        if (!mesh || mesh->getMeshBufferCount() != static_cast<u32>(state.range(0))) {
            state.SkipWithError("the groups were not loaded");
            break;
        }
        mesh->drop();
    }
    manager->drop();
}
BENCHMARK(BM_LoadGroups)->Arg(1000)->Arg(16000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_LoadGroups/16000", "BM_LoadGroups/1000",
                                  "an OBJ file of 16,000 groups / of 1,000 (in proportion: 16)"}});
}
