// 200 game actors in two teams far apart, patrolling around their homes without pause and
// looking for the other team about once a second, one frame a step; in actor updates per ms.
// The peer walks as many points to random goals in a plain loop, each step turning the point
// smoothly towards its goal with the same quaternion blend, the limit of what the behaviour
// adds around that arithmetic; the points never look for the other team and arrive at a fixed
// radius, so the ratio is an upper bound. The last line gives the ratio of the two frame times.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/tarnRandom.h"
#include "engine/scene/IMeshSceneNode.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"

using namespace tarn;

namespace {

using bench::FrameMs;

const u32 Actors = 200;
const f32 Speed = 50.f;
const f32 PatrolRadius = 300.f;
const f32 TeamDistance = 2000.f;
const s32 TurnMs = 500;

// Where an actor of the team starts: on a grid around its team's home.
core::vector3df home(u32 n)
{
    const f32 team = n % 2 ? TeamDistance * 0.5f : -TeamDistance * 0.5f;
    return core::vector3df(team + static_cast<f32>(n / 2 % 10) * 20.f, 0.f, static_cast<f32>(n / 20) * 20.f);
}

void reportUpdates(benchmark::State& state)
{
    state.counters["updates_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Actors / 1000.0, benchmark::Counter::kIsRate);
}

void BM_PatrollingGameActors(benchmark::State& state)
{
    bench::CNullDriverScene scene;
    setVirtualTime(scene.Time);
    for (u32 n = 0; n < Actors; ++n) {
        scene::ISceneNode* node = scene.Manager->addCubeSceneNode(4.f, nullptr, -1, home(n));
        auto* actor = new scene::CQueltAnimatorGameAI(scene.Manager);
        actor->MovementSpeed = Speed;
        actor->PatrolRadius = PatrolRadius;
        actor->PatrolWaitTimeMs = 0;
        actor->Tags = n % 2 ? "blue" : "red";
        actor->AttacksActorsWithTags = n % 2 ? "red" : "blue";
        actor->ActivationRadius = 100.f;
        node->addAnimator(actor);
        actor->drop();
    }
    auto animate = [&scene] {
        setVirtualTime(scene.Time += FrameMs);
        scene.Manager->getRootSceneNode()->onAnimate(scene.Time);
    };
    animate();
    for (auto _ : state)
        animate();
    reportUpdates(state);
}
BENCHMARK(BM_PatrollingGameActors)->Unit(benchmark::kMicrosecond);

struct SWalker
{
    core::vector3df Home;
    core::vector3df Position;
    core::vector3df Goal;
    core::vector3df Rotation;
    u32 Elapsed;
};

core::quaternion quaternionOfDegrees(const core::vector3df& degrees)
{
    const core::vector3df radians = degrees * core::DEGTORAD;
    return core::quaternion(radians.X, radians.Y, radians.Z);
}

core::vector3df randomGoal(const core::vector3df& around)
{
    core::vector3df goal = around;
    goal.X += (static_cast<f32>(nextRandom() % 1000) / 1000.f - 0.5f) * PatrolRadius;
    goal.Z += (static_cast<f32>(nextRandom() % 1000) / 1000.f - 0.5f) * PatrolRadius;
    return goal;
}

// The same walk and turn for bare points: a step towards the goal, a new goal on arrival.
void BM_PlainWalkingPoints(benchmark::State& state)
{
    std::vector<SWalker> walkers;
    for (u32 n = 0; n < Actors; ++n)
        walkers.push_back({home(n), home(n), randomGoal(home(n)), core::vector3df(), 0});
    const core::vector3df noTurn;
    for (auto _ : state) {
        for (SWalker& walker : walkers) {
            core::vector3df toGoal = walker.Goal - walker.Position;
            if (toGoal.getLength() < 5.f) {
                walker.Goal = randomGoal(walker.Home);
                walker.Elapsed = 0;
                continue;
            }
            walker.Elapsed += FrameMs;
            core::vector3df step = toGoal;
            walker.Position += step.setLength(Speed / 1000.f * FrameMs);
            core::matrix4 facing;
            facing.setEulerRotationDegrees(toGoal.getRotationTowards());
            core::matrix4 additional;
            additional.setEulerRotationDegrees(noTurn);
            core::quaternion turned;
            const f32 fraction = walker.Elapsed >= TurnMs ? 1.f : static_cast<f32>(walker.Elapsed) / TurnMs;
            turned.slerp(quaternionOfDegrees(walker.Rotation),
                         quaternionOfDegrees((facing * additional).getRotationDegrees()), fraction);
            core::vector3df radians;
            turned.toEulerRadians(radians);
            walker.Rotation = radians * static_cast<f32>(core::RADTODEG64);
        }
        benchmark::DoNotOptimize(walkers.data());
    }
    reportUpdates(state);
}
BENCHMARK(BM_PlainWalkingPoints)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_PatrollingGameActors", "BM_PlainWalkingPoints",
                                  "patrolling game actors / plain walking points without searches, upper bound"}});
}
