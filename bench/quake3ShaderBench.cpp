// The Quake 3 shader node's frame on the null driver against a plain loop of the same
// per-vertex work: a 64 x 64 vertex surface under a shader whose own block waves the
// vertices along their normals and whose two stages scroll and colour the texture and lay
// the lightmap over it, so every frame rewrites positions, colours and texture coordinates.
// Then a level's lookups of shaders it has loaded, through the file system, from a script
// for each of 1,000 or 8,000 texture folders (as a level looks each texture up again after
// its first lookups loaded the scripts), against lookups of the same names in a plain sorted
// set; a lookup's cost with 8,000 loaded against 1,000. The last lines give the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/nullDriverScene.h"
#include "bench/programFolder.h"
#include "bench/ratioReporter.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/effects/CQ3LevelMesh.h"
#include "engine/scene/effects/CQuake3ShaderSceneNode.h"

using namespace tarn;

namespace {

const s32 Side = 64;
const u32 VertexCount = Side * Side;
const u32 FrameMs = 16;

const char* const WaterShader = "textures/bench/water\n{\ndeformvertexes wave 64 sin 0 2 0 0.5\n{\nmap water.tga\n"
                                "tcmod scroll 0.1 0.05\nrgbgen wave sin 0.5 0.5 0 1\n}\n{\nmap $lightmap\n"
                                "tcgen lightmap\nblendfunc gl_dst_color gl_zero\n}\n}\n";

scene::SMeshBufferLightMap* surface()
{
    scene::SMeshBufferLightMap* buffer = new scene::SMeshBufferLightMap;
    for (s32 row = 0; row < Side; ++row)
        for (s32 column = 0; column < Side; ++column) {
            video::S3DVertex2TCoords v;
            v.Pos.set(column * 4.0f, 0, row * 4.0f);
            v.Normal.set(0, 1, 0);
            v.Color = video::SColor(0xFFFFFFFF);
            v.TCoords = core::vector2df(column / 8.0f, row / 8.0f);
            v.TCoords2 = core::vector2df(column / 64.0f, row / 64.0f);
            buffer->Vertices.push_back(v);
        }
    for (s32 row = 0; row + 1 < Side; ++row)
        for (s32 column = 0; column + 1 < Side; ++column) {
            const u16 a = static_cast<u16>(row * Side + column);
            const u16 b = static_cast<u16>(a + Side);
            for (u16 index : {a, b, static_cast<u16>(b + 1), a, static_cast<u16>(b + 1), static_cast<u16>(a + 1)})
                buffer->Indices.push_back(index);
        }
    return buffer;
}

void reportVertices(benchmark::State& state)
{
    state.counters["vertices_per_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * VertexCount / 1000.0,
                                                           benchmark::Counter::kIsRate);
}

void BM_ShaderNodeFrame(benchmark::State& state)
{
    bench::CNullDriverScene world;
    scene::ISceneManager* manager = world.Manager;
    scene::CQ3LevelMesh* parser = new scene::CQ3LevelMesh(world.FileSystem, manager);
    scene::quake3::SShader shader;
    parser->parseScript(WaterShader, static_cast<u32>(std::strlen(WaterShader)),
                        [&shader](scene::quake3::SVarGroupList* blocks) {
                            blocks->grab();
                            shader.Name = blocks->Groups[0].Entries[0].Key;
                            shader.Blocks = blocks;
                        });
    scene::SMeshBufferLightMap* buffer = surface();
    scene::ISceneNode* node = manager->addQuake3SceneNode(buffer, &shader);

    u32 time = 1000;
    for (auto _ : state) {
        node->onAnimate(time += FrameMs);
        node->render();
    }
    reportVertices(state);

    buffer->drop();
    shader.Blocks->drop();
    parser->drop();
}
BENCHMARK(BM_ShaderNodeFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same per-vertex work by hand: texture coordinates for each of the four groups, the
// wave along the normals, and one colour for all.
void BM_PlainStageLoop(benchmark::State& state)
{
    scene::SMeshBufferLightMap* source = surface();
    std::vector<video::S3DVertex2TCoords> work(VertexCount);
    u32 time = 1000;
    for (auto _ : state) {
        const f32 t = (time += FrameMs) * 0.001f;
        for (u32 group = 0; group < 4; ++group)
            for (u32 i = 0; i < VertexCount; ++i)
                work[i].TCoords = group == 3 ? source->Vertices[i].TCoords2 : source->Vertices[i].TCoords;
        for (u32 i = 0; i < VertexCount; ++i) {
            const video::S3DVertex2TCoords& v = source->Vertices[i];
            f32 x = ((v.Pos.X + v.Pos.Y + v.Pos.Z) / 64.0f + t) * 0.5f;
            x -= std::floor(x);
            work[i].Pos = v.Pos + v.Normal * static_cast<f32>(2.0 * std::sin(6.283185307179586 * x));
        }
        f32 x = t - std::floor(t);
        const u32 c = static_cast<u32>(core::clamp((0.5 + 0.5 * std::sin(6.283185307179586 * x)) * 255.0, 0.0, 255.0));
        for (u32 i = 0; i < VertexCount; ++i)
            work[i].Color = video::SColor(c, c, c, c);
        benchmark::DoNotOptimize(work.data());
    }
    reportVertices(state);
    source->drop();
}
BENCHMARK(BM_PlainStageLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

const u32 MostShaders = 8000;
const u32 LookupsPerIteration = 8000;

std::string textureName(u32 folder)
{
    return "textures/folder" + std::to_string(100000 + folder) + "/wall";
}

// Levels whose shaders were loaded through the file system from script files in the
// program's folder, one script for each texture folder, as a level's first lookups load them;
// kept for the program's run.
class CLoadedLevels
{
public:
    CLoadedLevels() : Folder(bench::CProgramFolder::ofProgram())
    {
        std::error_code ignored;
        std::filesystem::create_directory(Folder / "scripts", ignored);
        for (u32 i = 0; i < MostShaders; ++i)
            std::ofstream(Folder / "scripts" / ("folder" + std::to_string(100000 + i) + ".shader"))
                << textureName(i) << "\n{\n{\nmap " << textureName(i) << ".tga\n}\n}\n";
    }

    ~CLoadedLevels()
    {
        for (const auto& level : Levels)
            if (level.second)
                level.second->drop();
    }

    // A level with the shaders of the first count folders loaded; null when one of them
    // did not load.
    scene::CQ3LevelMesh* withShaders(u32 count)
    {
        scene::CQ3LevelMesh*& level = Levels[count];
        if (!level)
            level = loadLevel(count);
        return level;
    }

private:
    scene::CQ3LevelMesh* loadLevel(u32 count) const
    {
        io::IFileSystem* fileSystem = io::createFileSystem();
        fileSystem->addFolderFileArchive(Folder.string().c_str());
        scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(fileSystem, nullptr);
        fileSystem->drop();
        for (u32 i = 0; i < count; ++i) {
            if (!level->getShader(textureName(i).c_str(), false)) {
                level->drop();
                return nullptr;
            }
        }
        return level;
    }

    std::filesystem::path Folder;
    std::map<u32, scene::CQ3LevelMesh*> Levels;
};

CLoadedLevels& loadedLevels()
{
    static CLoadedLevels levels;
    return levels;
}

// The names looked up in an iteration: the loaded shaders' names in turn.
std::vector<std::string> lookedUpNames(u32 loaded)
{
    std::vector<std::string> names;
    for (u32 i = 0; i < LookupsPerIteration; ++i)
        names.push_back(textureName(i % loaded));
    return names;
}

// 8,000 lookups of shaders already loaded, with 1,000 or 8,000 shaders loaded.
void BM_LoadedShaderLookups(benchmark::State& state)
{
    const u32 loaded = static_cast<u32>(state.range(0));
    scene::CQ3LevelMesh* level = loadedLevels().withShaders(loaded);
    if (!level) {
        state.SkipWithError("the shader scripts did not load");
        return;
    }
    const std::vector<std::string> names = lookedUpNames(loaded);
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(level->getShader(name.c_str(), false));
}
BENCHMARK(BM_LoadedShaderLookups)->Arg(1000)->Arg(MostShaders)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same names with forward slashes, each looked up in a sorted set of the 8,000 names.
void BM_PlainSortedShaderNames(benchmark::State& state)
{
    std::set<std::string> loaded;
    for (u32 i = 0; i < MostShaders; ++i)
        loaded.insert(textureName(i));
    const std::vector<std::string> names = lookedUpNames(MostShaders);
    for (auto _ : state)
        for (std::string name : names) {
            std::replace(name.begin(), name.end(), '\\', '/');
            benchmark::DoNotOptimize(loaded.find(name) != loaded.end());
        }
}
BENCHMARK(BM_PlainSortedShaderNames)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::CProgramFolder folder("tarn_quake3_shader_bench");
    if (!folder.made())
        return 1;
    return bench::runWithRatios(argc, argv,
                                {{"BM_ShaderNodeFrame", "BM_PlainStageLoop", "shader node frame / plain stage loop"},
                                 {"BM_LoadedShaderLookups/8000", "BM_PlainSortedShaderNames",
                                  "shader lookups with 8,000 shaders loaded / plain sorted set"},
                                 {"BM_LoadedShaderLookups/8000", "BM_LoadedShaderLookups/1000",
                                  "a shader lookup with 8,000 shaders loaded / with 1,000 (flat: 1)"}},
        bench::ManyShortRepetitions);
}
