// Loading a document whose scene holds many sibling nodes: 10,000 and 100,000 dummy
// transformation nodes under the scene's root, written with the document writer into memory
// and read by the player's document loader with the player's node types. The first ratio line
// compares the two loads: a load linear in its nodes reads 10. The second compares dropping a
// loaded document of 100,000 mesh nodes (each with a mesh of one triangle and, as a player
// leaves them, a selector of its triangles) with one of 10,000. Each load reuses the memory the
// one before it freed: the allocator is told to keep freed memory, so that the line times the
// loader and not the first touches of fresh pages (tens of microseconds each on a virtual
// machine, whose number would follow the allocator's choices rather than the nodes). Freeing
// what 100,000 mesh nodes hold costs more than ten times 10,000 also in a plain loop (the heap
// no longer fits the caches, and the allocator merges the small blocks freed only once a large
// one is freed), so the drop is also compared with a plain loop freeing blocks of the sizes of
// what each mesh node holds, at each count. At 100,000 nodes, whose iterations and set-up take
// seconds, each benchmark runs twelve repetitions; at 10,000 the program's thirty-six.
#include <benchmark/benchmark.h>

#include "bench/plainFreeLoop.h"
#include "bench/ratioReporter.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ISceneManager.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDocument.h"
#include "engine/scene/collision/CTriangleSelector.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "player/nodes/CQueltDummyTransformationSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/shell/playerCreationTable.h"
#include "player/tools/CByteWriteFile.h"
#include "player/tools/documentFile.h"

#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace tarn;

namespace {

TarnwickDevice* createNullDevice()
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    params.WindowSize = {640, 480};
    return createDevice(params);
}

void addDummyNode(scene::ISceneManager* manager, s32 id)
{
    (new CQueltDummyTransformationSceneNode(nullptr, manager->getRootSceneNode(), manager, id))->drop();
}

scene::SMesh* triangleMesh()
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->Vertices.set_used(3);
    for (u16 i = 0; i < 3; ++i)
        buffer->Indices.push_back(i);
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    return mesh;
}

void addMeshNode(scene::ISceneManager* manager, s32 id)
{
    CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, manager->getRootSceneNode(), manager, id);
    scene::SMesh* mesh = triangleMesh();
    node->setGeneratedMesh(mesh);
    mesh->drop();
    node->drop();
}

// The bytes of a document with one scene of nodeCount nodes under its root, made by addNode.
std::vector<u8> siblingDocument(TarnwickDevice* device, s32 nodeCount, void (*addNode)(scene::ISceneManager*, s32))
{
    scene::ISceneManager* manager = device->getSceneManager()->createNewSceneManager(false);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    scene->setName("Siblings");
    for (s32 i = 0; i < nodeCount; ++i)
        addNode(manager, i);
    CByteWriteFile file;
    writeDocumentFile(&file, SDocumentContent{"Siblings", {scene}, 0, nullptr});
    scene->drop();
    manager->drop();
    return file.getBytes();
}

CQueltDocument* loadDocument(benchmark::State& state, TarnwickDevice* device, std::vector<u8>& bytes)
{
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "siblings.qelt",
                                                   false);
    CQueltDocument* document = new CQueltDocument(device, nullptr);
    document->setCreationTable(&getPlayerCreationTable());
    if (document->load(file) != ELR_OK || !document->getStartScene())
        state.SkipWithError("the document did not load");
    file->drop();
    return document;
}

void inMilliseconds(benchmark::internal::Benchmark* benchmark)
{
    benchmark->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

void BM_LoadSiblingNodes(benchmark::State& state)
{
    TarnwickDevice* device = createNullDevice();
    std::vector<u8> bytes = siblingDocument(device, static_cast<s32>(state.range(0)), addDummyNode);
    for (auto _ : state) {
        CQueltDocument* document = loadDocument(state, device, bytes);
        state.PauseTiming();
        document->drop();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(state.range(0));
    device->drop();
}
BENCHMARK(BM_LoadSiblingNodes)->Arg(10000)->Apply(inMilliseconds);
BENCHMARK(BM_LoadSiblingNodes)->Arg(100000)->Apply(bench::withShortRepetitions)->Apply(inMilliseconds);

void BM_DropMeshNodes(benchmark::State& state)
{
    TarnwickDevice* device = createNullDevice();
    std::vector<u8> bytes = siblingDocument(device, static_cast<s32>(state.range(0)), addMeshNode);
    for (auto _ : state) {
        state.PauseTiming();
        CQueltDocument* document = loadDocument(state, device, bytes);
        // As a player leaves it: every mesh node holds a selector of its triangles.
        if (CQueltScene* scene = document->getStartScene())
            scene->createWorldSelector(true)->drop();
        state.ResumeTiming();
        document->drop();
    }
    state.counters["nodes"] = static_cast<double>(state.range(0));
    device->drop();
}
BENCHMARK(BM_DropMeshNodes)->Arg(10000)->Apply(inMilliseconds);
BENCHMARK(BM_DropMeshNodes)->Arg(100000)->Apply(bench::withShortRepetitions)->Apply(inMilliseconds);

// What a mesh node of the document holds: the node, its material, its mesh of one buffer of one
// triangle, its selector with the triangle and the selector's entry in the scene's registry;
// the link in its parent's children last, as the parent frees its list after the nodes.
class CMeshNodeBlocks
{
public:
    void make()
    {
        Node = bench::makeBlock<CQueltMeshSceneNode>();
        Material = bench::makeBlock<video::SMaterial>();
        Mesh = bench::makeBlock<scene::SMesh>();
        BufferList = bench::makeBlock<void*>();
        Buffer = bench::makeBlock<scene::SMeshBuffer>();
        Vertices = bench::makeBlock<video::S3DVertex[3]>();
        Indices = bench::makeBlock<u16[3]>();
        Selector = bench::makeBlock<scene::CTriangleSelector>();
        Triangle = bench::makeBlock<core::triangle3df>();
        SelectorEntry = bench::makeBlock<bench::SLink>();
        Link = bench::makeBlock<bench::SLink>();
    }
    void freeFirst()
    {
        delete SelectorEntry;
        delete Vertices;
        delete Indices;
        delete Buffer;
        delete BufferList;
        delete Mesh;
        delete Material;
        delete Triangle;
        delete Selector;
        delete Node;
    }
    void freeLast() { delete Link; }

private:
    bench::SBlock<CQueltMeshSceneNode>* Node = nullptr;
    bench::SBlock<video::SMaterial>* Material = nullptr;
    bench::SBlock<scene::SMesh>* Mesh = nullptr;
    bench::SBlock<void*>* BufferList = nullptr;
    bench::SBlock<scene::SMeshBuffer>* Buffer = nullptr;
    bench::SBlock<video::S3DVertex[3]>* Vertices = nullptr;
    bench::SBlock<u16[3]>* Indices = nullptr;
    bench::SBlock<scene::CTriangleSelector>* Selector = nullptr;
    bench::SBlock<core::triangle3df>* Triangle = nullptr;
    bench::SBlock<bench::SLink>* SelectorEntry = nullptr;
    bench::SBlock<bench::SLink>* Link = nullptr;
};

void BM_FreePlainMeshNodes(benchmark::State& state)
{
    bench::freeGroupsLoop<CMeshNodeBlocks>(state);
}
BENCHMARK(BM_FreePlainMeshNodes)->Arg(10000)->Apply(inMilliseconds);
BENCHMARK(BM_FreePlainMeshNodes)->Arg(100000)->Apply(bench::withShortRepetitions)->Apply(inMilliseconds);

void keepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemory();
    return tarn::bench::runWithRatios(
        argc, argv,
        {{"BM_LoadSiblingNodes/100000", "BM_LoadSiblingNodes/10000",
          "loading 100,000 sibling nodes / 10,000 (linear in the nodes: 10)"},
         {"BM_DropMeshNodes/100000", "BM_DropMeshNodes/10000",
          "dropping a document of 100,000 mesh nodes / 10,000 (linear in the nodes: 10)"},
         {"BM_FreePlainMeshNodes/100000", "BM_FreePlainMeshNodes/10000",
          "a plain loop freeing the blocks of 100,000 mesh nodes / 10,000 (what the heap itself costs)"},
         {"BM_DropMeshNodes/10000", "BM_FreePlainMeshNodes/10000",
          "dropping a document of 10,000 mesh nodes / the plain loop's 10,000"},
         {"BM_DropMeshNodes/100000", "BM_FreePlainMeshNodes/100000",
          "dropping a document of 100,000 mesh nodes / the plain loop's 100,000 (in proportion: as at 10,000)"}},
        tarn::bench::ManyShortRepetitions);
}
