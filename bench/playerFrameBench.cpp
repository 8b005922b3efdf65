// The player's frame with a document on the null driver: the demo document and a document of
// 300 lit sphere nodes (a few hundred nodes with the camera and the light), each published
// into a stand-in program and loaded by the player. One iteration is 1,000 turns of the
// player's loop, every one drawing a frame (the clock moves 16 ms per turn), against the same
// device drawing the same loaded scene through a bare loop of run, beginScene, drawAll and
// endScene. The closing ratio lines say what the player adds to a frame of each document.
#include <benchmark/benchmark.h>

#include "bench/programFolder.h"
#include "bench/ratioReporter.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"
#include "player/document/CQuelt3DScene.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/shell/CPlayer.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/demoDocument.h"
#include "player/tools/documentFile.h"
#include "player/tools/publishPlayer.h"
#include "tests/player/shell/CTestPlayerDevice.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tarn;
using namespace tarn::playertest;

namespace {

const u32 TURNS_PER_ITERATION = 1000;
const u32 CROWD_SIDE = 15;
const u32 CROWD_ROWS = 20;

enum EDocument
{
    DEMO_DOCUMENT,
    CROWD_DOCUMENT
};

// The loop reads the clock twice a turn (the device's tick and the frame check).
u32 advancingClock()
{
    return testClock() += 8;
}

// The stand-in program the player reads its settings and document from.
std::string& playedProgram()
{
    static std::string path;
    return path;
}

bool answerPlayedProgram(std::string& path)
{
    path = playedProgram();
    return true;
}

// 300 spheres of 160 triangles in rows before the camera, under one point light.
bool writeCrowdDocument(const std::string& path)
{
    io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
    if (!file)
        return false;
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, {640, 480});
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    scene->setName("Crowd");
    scene::ISceneNode* root = manager->getRootSceneNode();
    scene::SMesh* sphere = scene::createSphereMesh(1.5f, 10, 8);
    for (u32 i = 0; i < CROWD_SIDE * CROWD_ROWS; ++i) {
        const core::vector3df position(static_cast<f32>(i % CROWD_SIDE) * 5.0f - 35.0f, 0,
                                       static_cast<f32>(i / CROWD_SIDE) * 5.0f + 10.0f);
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, root, manager, 10 + i, position);
        node->setGeneratedMesh(sphere);
        node->drop();
    }
    sphere->drop();
    (new CQueltLightSceneNode(root, manager, 2, core::vector3df(0, 30, 40), video::SColorf(1, 1, 1), 200.f))->drop();
    CQueltCameraSceneNode* camera =
        new CQueltCameraSceneNode(nullptr, root, manager, 4, core::vector3df(0, 12, -10), core::vector3df(0, 0, 50));
    camera->setActive(true);
    camera->drop();
    writeDocumentFile(file, SDocumentContent{"Crowd", {scene}, 0, nullptr});
    scene->drop();
    manager->drop();
    driver->drop();
    fileSystem->drop();
    file->drop();
    return true;
}

// The document published into a stand-in program; empty when it cannot be written.
std::string publishDocument(EDocument kind)
{
    const std::filesystem::path& folder = bench::CProgramFolder::ofProgram();
    const std::string standIn = (folder / "program").string();
    std::ofstream(standIn, std::ios::binary) << std::string(1000, 'x');
    const std::string document = (folder / (kind == DEMO_DOCUMENT ? "demo.qelt" : "crowd.qelt")).string();
    std::string error;
    const bool written = kind == DEMO_DOCUMENT ? writeDemoDocument(document, SDemoDocumentOptions(), error)
                                               : writeCrowdDocument(document);
    SPublishRequest request;
    request.PlayerPath = standIn;
    request.DocumentPath = document;
    request.OutputPath = (folder / "published").string();
    request.Settings = makeDefaultPublishSettings();
    if (!written || !publishPlayer(request, error)) {
        std::fprintf(stderr, "cannot publish %s: %s\n", document.c_str(), error.c_str());
        return std::string();
    }
    return request.OutputPath;
}

// A player on the test device with the document loaded, without sound.
struct SBenchPlayer
{
    explicit SBenchPlayer(EDocument kind)
    {
        setRealTimeClock(advancingClock);
        playedProgram() = publishDocument(kind);
        player::setOwnExecutablePathSource(answerPlayedProgram);
        SPlayerFactories factories;
        factories.CreateDevice = [this](const SDeviceCreationParameters& params) {
            Device = new CTestPlayerDevice(params);
            return Device;
        };
        factories.CreateSoundEngine = [] { return nullptr; };
        Player = new CPlayer(false, false, nullptr, factories);
        Device->Driver->Frames.reserve(TURNS_PER_ITERATION);
    }

    ~SBenchPlayer()
    {
        delete Player;
        player::setOwnExecutablePathSource(nullptr);
        setRealTimeClock(nullptr);
    }

    // Starts the next 1,000 turns. What the driver records is dropped: kept, it would grow
    // through every iteration and move in memory as it grows.
    CTestPlayerDevice* nextTurns()
    {
        Device->Driver->Frames.clear();
        Device->Driver->Rectangles.clear();
        Device->TurnsLeft = TURNS_PER_ITERATION;
        return Device;
    }

    CTestPlayerDevice* Device = nullptr;
    CPlayer* Player = nullptr;
};

void reportTurns(benchmark::State& state, const SBenchPlayer& bench)
{
    state.counters["turns_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * TURNS_PER_ITERATION / 1000.0, benchmark::Counter::kIsRate);
    scene::ISceneManager* scene = bench.Player->getCurrentSceneManager();
    state.counters["nodes"] = scene ? static_cast<double>(scene->getRootSceneNode()->getChildren().size()) : 0;
}

void BM_PlayerFrames(benchmark::State& state)
{
    SBenchPlayer bench(static_cast<EDocument>(state.range(0)));
    if (!bench.Player->getCurrentSceneManager()) {
        state.SkipWithError("the document did not load");
        return;
    }
    for (auto _ : state) {
        bench.nextTurns();
        bench.Player->run();
    }
    reportTurns(state, bench);
}
BENCHMARK(BM_PlayerFrames)->Arg(DEMO_DOCUMENT)->Arg(CROWD_DOCUMENT)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_BareDrawAllFrames(benchmark::State& state)
{
    SBenchPlayer bench(static_cast<EDocument>(state.range(0)));
    scene::ISceneManager* scene = bench.Player->getCurrentSceneManager();
    if (!scene) {
        state.SkipWithError("the document did not load");
        return;
    }
    video::IVideoDriver* driver = bench.Device->getVideoDriver();
    for (auto _ : state) {
        CTestPlayerDevice* device = bench.nextTurns();
        while (device->run()) {
            driver->beginScene(true, true, video::SColor(0xFF000000));
            scene->drawAll();
            driver->endScene();
        }
    }
    reportTurns(state, bench);
}
BENCHMARK(BM_BareDrawAllFrames)->Arg(DEMO_DOCUMENT)->Arg(CROWD_DOCUMENT)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::CProgramFolder folder("tarn_player_frame_bench");
    if (!folder.made())
        return 1;
    return bench::runWithRatios(
        argc, argv,
        {{"BM_PlayerFrames/0", "BM_BareDrawAllFrames/0", "player frame / bare drawAll frame, demo document"},
         {"BM_PlayerFrames/1", "BM_BareDrawAllFrames/1", "player frame / bare drawAll frame, 300-node document"}});
}
