// Loading one skinned character of 10,201 vertices and 20,000 triangles (see meshLoadFiles.h)
// from memory with the engine's loaders and with assimp, this benchmark's peer, in the text and
// binary STL, OBJ, B3D and text .x forms. Each iteration makes a whole mesh of the same bytes:
// the engine's loader through a memory file, assimp through ReadFileFromMemory with only the
// steps that give the same mesh (the "vertices" counters match). The closing lines give the
// engine's time over assimp's for each form; run it pinned to one core (taskset -c 2 ...) to
// compare like with like.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include "bench/meshLoadFiles.h"
#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/CB3DMeshFileLoader.h"
#include "engine/scene/loaders/COBJMeshFileLoader.h"
#include "engine/scene/loaders/CSTLMeshFileLoader.h"
#include "engine/scene/loaders/CXMeshFileLoader.h"

using namespace tarn;

namespace {

struct SFormat
{
    const char* Extension;
    bench::FileBytes Bytes;
    // assimp's steps that make the mesh the engine makes: the shared vertices of the
    // indexed forms, which assimp reads apart, joined again.
    unsigned PeerSteps;
};

const bench::SCharacter& character()
{
    static const bench::SCharacter model;
    return model;
}

const SFormat& textSTL()
{
    static const SFormat format{"stl", bench::textSTL(character()), 0};
    return format;
}

const SFormat& binarySTL()
{
    static const SFormat format{"stl", bench::binarySTL(character()), 0};
    return format;
}

const SFormat& obj()
{
    static const SFormat format{"obj", bench::obj(character()), aiProcess_JoinIdenticalVertices};
    return format;
}

const SFormat& b3d()
{
    static const SFormat format{"b3d", bench::b3d(character()), aiProcess_JoinIdenticalVertices};
    return format;
}

const SFormat& textX()
{
    static const SFormat format{"x", bench::textX(character()), aiProcess_JoinIdenticalVertices};
    return format;
}

// The loaders with the scene manager and null driver some of them need.
class CEngineLoaders : public bench::CNullDriverFixture
{
public:
    CEngineLoaders()
        : CNullDriverFixture(core::dimension2d<s32>(64, 64)),
          SceneManager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr)), STL(),
          OBJ(SceneManager, FileSystem), B3D(SceneManager), X(SceneManager, FileSystem)
    {
    }

    ~CEngineLoaders() { SceneManager->drop(); }

    scene::ISceneManager* SceneManager;
    scene::CSTLMeshFileLoader STL;
    scene::COBJMeshFileLoader OBJ;
    scene::CB3DMeshFileLoader B3D;
    scene::CXMeshFileLoader X;
};

void loadWithEngine(benchmark::State& state, scene::IMeshLoader& loader, const SFormat& format)
{
    const std::string name = std::string("character.") + format.Extension;
    u32 vertices = 0;
    for (auto _ : state) {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(format.Bytes.data()),
                                                       static_cast<s32>(format.Bytes.size()), name.c_str(), false);
        scene::IAnimatedMesh* mesh = loader.createMesh(file);
        file->drop();
        if (!mesh) {
            state.SkipWithError("the engine did not load the file");
            return;
        }
        vertices = 0;
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
            vertices += mesh->getMeshBuffer(b)->getVertexCount();
        mesh->drop();
    }
    state.counters["vertices"] = vertices;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * format.Bytes.size()));
}

void loadWithAssimp(benchmark::State& state, const SFormat& format)
{
    Assimp::Importer importer;
    u32 vertices = 0;
    for (auto _ : state) {
        const aiScene* scene = importer.ReadFileFromMemory(format.Bytes.data(), format.Bytes.size(), format.PeerSteps,
                                                            format.Extension);
        if (!scene) {
            state.SkipWithError(importer.GetErrorString());
            return;
        }
        vertices = 0;
        for (u32 m = 0; m < scene->mNumMeshes; ++m)
            vertices += scene->mMeshes[m]->mNumVertices;
        importer.FreeScene();
    }
    state.counters["vertices"] = vertices;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * format.Bytes.size()));
}

CEngineLoaders& engineLoaders()
{
    static CEngineLoaders loaders;
    return loaders;
}

void engineTextSTL(benchmark::State& state)
{
    loadWithEngine(state, engineLoaders().STL, textSTL());
}

void assimpTextSTL(benchmark::State& state)
{
    loadWithAssimp(state, textSTL());
}

void engineBinarySTL(benchmark::State& state)
{
    loadWithEngine(state, engineLoaders().STL, binarySTL());
}

void assimpBinarySTL(benchmark::State& state)
{
    loadWithAssimp(state, binarySTL());
}

void engineOBJ(benchmark::State& state)
{
    loadWithEngine(state, engineLoaders().OBJ, obj());
}

void assimpOBJ(benchmark::State& state)
{
    loadWithAssimp(state, obj());
}

void engineB3D(benchmark::State& state)
{
    loadWithEngine(state, engineLoaders().B3D, b3d());
}

void assimpB3D(benchmark::State& state)
{
    loadWithAssimp(state, b3d());
}

void engineX(benchmark::State& state)
{
    loadWithEngine(state, engineLoaders().X, textX());
}

void assimpX(benchmark::State& state)
{
    loadWithAssimp(state, textX());
}

} // namespace

BENCHMARK(engineTextSTL)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(assimpTextSTL)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(engineBinarySTL)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(assimpBinarySTL)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(engineOBJ)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(assimpOBJ)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(engineB3D)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(assimpB3D)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(engineX)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(assimpX)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"engineTextSTL", "assimpTextSTL", "text STL load (engine / assimp)"},
                                 {"engineBinarySTL", "assimpBinarySTL", "binary STL load (engine / assimp)"},
                                 {"engineOBJ", "assimpOBJ", "OBJ load (engine / assimp)"},
                                 {"engineB3D", "assimpB3D", "B3D load (engine / assimp)"},
                                 {"engineX", "assimpX", "text .x load (engine / assimp)"}},
                                bench::ManyShortRepetitions);
}
