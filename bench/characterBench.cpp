// 100 characters steered by the keyboard behaviour, walking forward and turning, each kept on
// a rolling landscape of 32,768 triangles by the collision behaviour, one frame a step; in
// character updates per ms. The peer walks 100 points the same way over the same ground in a
// plain loop, turning, stepping and falling as the behaviours do, with the collision manager's
// bare ellipsoid query: what the two behaviours add around that work. Both report where their
// characters are after the same frames before the timed ones. The last line gives the ratio of
// the two frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "bench/landscapeMesh.h"
#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"

using namespace tarn;

namespace {

using bench::FrameMs;

const u32 Characters = 100;
const core::vector3df EllipsoidSize(6.f, 12.f, 6.f);
const core::vector3df Gravity(0.f, -1.f, 0.f);
const core::vector3df Lift(0.f, 3.f, 0.f);
const f32 TurnDegreesPerSecond = 30.f;
const f32 StepPerMs = 0.02f;
// Frames before the timed ones, after which both runs report where their characters are.
const u32 WarmUpFrames = 10;

f32 rolling(f32 x, f32 z)
{
    return 4.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

SEvent key(s32 code)
{
    SEvent event = {};
    event.EventType = EVENT_KEY_INPUT;
    event.KeyInput.Key = code;
    event.KeyInput.PressedDown = true;
    return event;
}

// The landscape, 512 units wide, as the world through an octree selector (as the player
// builds it for large meshes); the characters start on a grid over it, on the ground.
class CCharacterScene : public bench::CNullDriverScene
{
public:
    CCharacterScene()
    {
        scene::SMesh* ground = benchsupport::landscapeMesh(128, 4.f, rolling);
        scene::ISceneNode* groundNode = Manager->addMeshSceneNode(ground);
        World = Manager->createOctTreeTriangleSelector(ground, groundNode, 128);
        ground->drop();
    }

    ~CCharacterScene() { World->drop(); }

    // Animates the nodes one frame later; nothing is drawn.
    void animate()
    {
        setVirtualTime(Time += FrameMs);
        Manager->getRootSceneNode()->onAnimate(Time);
    }

    // A node position standing on the ground.
    static core::vector3df start(u32 n)
    {
        const f32 x = static_cast<f32>(n % 10) * 40.f - 180.f;
        const f32 z = static_cast<f32>(n / 10) * 40.f - 180.f;
        return core::vector3df(x, rolling(x, z) + EllipsoidSize.Y + Lift.Y + 0.05f, z);
    }

    scene::ITriangleSelector* World;
};

// The mean of the characters' centres, the same on both runs when they walk the same paths.
void reportMeanPosition(benchmark::State& state, const core::vector3df& sum)
{
    state.counters["mean_x"] = sum.X / Characters;
    state.counters["mean_y"] = sum.Y / Characters;
    state.counters["mean_z"] = sum.Z / Characters;
}

void reportUpdates(benchmark::State& state)
{
    state.counters["updates_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Characters / 1000.0, benchmark::Counter::kIsRate);
}

void BM_SteeredCollidingCharacters(benchmark::State& state)
{
    CCharacterScene scene;
    std::vector<scene::ISceneNode*> nodes;
    for (u32 n = 0; n < Characters; ++n) {
        scene::ISceneNode* node = scene.Manager->addEmptySceneNode();
        node->setPosition(CCharacterScene::start(n));
        nodes.push_back(node);
        auto* character = new scene::CQueltAnimatorKeyboardControlled(scene.Manager, nullptr, TurnDegreesPerSecond,
                                                                      StepPerMs, 4.f);
        character->OnEvent(key(KEY_UP));
        character->OnEvent(key(n % 2 ? KEY_LEFT : KEY_RIGHT));
        node->addAnimator(character);
        character->drop();
        auto* collision = new scene::CQueltAnimatorCollisionResponse(scene.Manager, scene.World, nullptr, EllipsoidSize,
                                                                     Gravity, Lift, 0.0005f);
        node->addAnimator(collision);
        collision->drop();
    }
    // The first frame meets the nodes; the characters move from the next one.
    scene.animate();
    for (u32 frame = 0; frame < WarmUpFrames; ++frame)
        scene.animate();
    core::vector3df sum;
    for (scene::ISceneNode* node : nodes)
        sum += node->getPosition() - Lift;
    reportMeanPosition(state, sum);
    for (auto _ : state)
        scene.animate();
    reportUpdates(state);
}
BENCHMARK(BM_SteeredCollidingCharacters)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A character of the plain loop: its centre, heading and fall.
struct SWalker
{
    core::vector3df Centre;
    f32 Heading;
    bool Falling;
    u32 FallStart;
};

// The same ground and steps: each point turned, stepped forward along its heading and slid by
// one bare query a frame, pulled down harder the longer it falls.
class CPlainWalk
{
public:
    explicit CPlainWalk(CCharacterScene& scene)
        : Scene(scene), Collision(scene.Manager->getSceneCollisionManager())
    {
        for (u32 n = 0; n < Characters; ++n)
            Walkers.push_back({CCharacterScene::start(n) - Lift, 0.f, false, 0});
    }

    void frame()
    {
        Now += FrameMs;
        for (u32 n = 0; n < Characters; ++n)
            step(Walkers[n], n % 2 ? -1.f : 1.f);
    }

    core::vector3df centreSum() const
    {
        return std::accumulate(Walkers.begin(), Walkers.end(), core::vector3df(),
                               [](const core::vector3df& sum, const SWalker& walker) { return sum + walker.Centre; });
    }

private:
    void step(SWalker& walker, f32 turn)
    {
        walker.Heading += turn * TurnDegreesPerSecond * FrameMs * 0.001f;
        core::matrix4 facing;
        facing.setEulerRotationDegrees(core::vector3df(0.f, walker.Heading, 0.f));
        core::vector3df move(0.f, 0.f, 1.f);
        facing.rotateVector(move);
        move.normalize() *= StepPerMs * FrameMs;
        core::vector3df pull = Gravity * static_cast<f32>(FrameMs);
        pull *= walker.Falling ? std::min(5.f, static_cast<f32>(Now - walker.FallStart) / 1000.f) : 0.001f;
        core::triangle3df triangle;
        bool falling = false;
        walker.Centre = Collision->getCollisionResultPosition(Scene.World, walker.Centre, EllipsoidSize, move,
                                                              triangle, falling, (pull + move).getLength() * 0.0001f,
                                                              pull);
        if (falling && !walker.Falling)
            walker.FallStart = Now;
        walker.Falling = falling;
    }

    CCharacterScene& Scene;
    scene::ISceneCollisionManager* Collision;
    std::vector<SWalker> Walkers;
    u32 Now = 0;
};

void BM_BareEllipsoidQueries(benchmark::State& state)
{
    CCharacterScene scene;
    CPlainWalk walk(scene);
    for (u32 frame = 0; frame < WarmUpFrames; ++frame)
        walk.frame();
    reportMeanPosition(state, walk.centreSum());
    for (auto _ : state) {
        walk.frame();
        benchmark::ClobberMemory();
    }
    reportUpdates(state);
}
BENCHMARK(BM_BareEllipsoidQueries)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_SteeredCollidingCharacters", "BM_BareEllipsoidQueries",
          "steered colliding characters / the same walk with bare ellipsoid queries"}});
}
