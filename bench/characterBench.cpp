// 100 characters steered by the keyboard behaviour, walking forward and turning, each kept on
// a rolling landscape of 32,768 triangles by the collision behaviour, one frame a step; in
// character updates per ms. The peer moves 100 points over the same ground with the collision
// manager's bare ellipsoid query, the limit of what the two behaviours add around it; they
// walk straight, unsteered, so the ratio is an upper bound. The last line gives the ratio of
// the two frame times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/landscapeMesh.h"
#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/IMeshSceneNode.h"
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

void reportUpdates(benchmark::State& state)
{
    state.counters["updates_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Characters / 1000.0, benchmark::Counter::kIsRate);
}

void BM_SteeredCollidingCharacters(benchmark::State& state)
{
    CCharacterScene scene;
    for (u32 n = 0; n < Characters; ++n) {
        scene::ISceneNode* node = scene.Manager->addEmptySceneNode();
        node->setPosition(CCharacterScene::start(n));
        auto* character = new scene::CQueltAnimatorKeyboardControlled(scene.Manager, nullptr, 30.f, 0.02f, 4.f);
        character->OnEvent(key(KEY_UP));
        character->OnEvent(key(n % 2 ? KEY_LEFT : KEY_RIGHT));
        node->addAnimator(character);
        character->drop();
        auto* collision = new scene::CQueltAnimatorCollisionResponse(scene.Manager, scene.World, nullptr, EllipsoidSize,
                                                                     Gravity, Lift, 0.0005f);
        node->addAnimator(collision);
        collision->drop();
    }
    scene.animate();
    for (auto _ : state)
        scene.animate();
    reportUpdates(state);
}
BENCHMARK(BM_SteeredCollidingCharacters)->Unit(benchmark::kMicrosecond);

// The same ground and steps, each point moved and slid by one bare query a frame.
void BM_BareEllipsoidQueries(benchmark::State& state)
{
    CCharacterScene scene;
    scene::ISceneCollisionManager* collision = scene.Manager->getSceneCollisionManager();
    std::vector<core::vector3df> centres;
    for (u32 n = 0; n < Characters; ++n)
        centres.push_back(CCharacterScene::start(n) - Lift);
    const core::vector3df pull = Gravity * static_cast<f32>(FrameMs) * 0.001f;
    const core::vector3df step(0.f, 0.f, 0.02f * FrameMs);
    // The collision behaviour's sliding speed for this movement.
    const f32 sliding = (step + pull).getLength() * 0.0001f;
    for (auto _ : state) {
        for (core::vector3df& centre : centres) {
            core::triangle3df triangle;
            bool falling = false;
            centre = collision->getCollisionResultPosition(scene.World, centre, EllipsoidSize, step, triangle,
                                                           falling, sliding, pull);
        }
        benchmark::DoNotOptimize(centres.data());
    }
    reportUpdates(state);
}
BENCHMARK(BM_BareEllipsoidQueries)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_SteeredCollidingCharacters", "BM_BareEllipsoidQueries",
          "steered colliding characters / bare ellipsoid queries without steering, upper bound"}});
}
