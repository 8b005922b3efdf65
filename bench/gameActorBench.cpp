// 200 game actors in two teams far apart, patrolling around their homes without pause and
// looking for the other team about once a second, one frame a step; in actor updates per ms.
// The peer walks as many boxes the same way in a plain loop: the same random goals, arrival
// at the turned box's radius, the search for the other team when idle, and each step turned
// smoothly towards the goal with the same quaternion blend; what the behaviour adds around
// that work. Both start from the same random seed and report where their actors are after the
// same frames before the timed ones. The last line gives the ratio of the two frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/tarnRandom.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"

using namespace tarn;

namespace {

using bench::FrameMs;

const u32 Actors = 200;
const f32 Speed = 50.f;
const f32 PatrolRadius = 300.f;
const f32 TeamDistance = 2000.f;
const s32 TurnMs = 500;
const f32 ActivationRadius = 100.f;
// Frames before the timed ones, after which both runs report where their actors are.
const u32 WarmUpFrames = 200;

// Where an actor of the team starts: on a grid around its team's home.
core::vector3df home(u32 n)
{
    const f32 team = n % 2 ? TeamDistance * 0.5f : -TeamDistance * 0.5f;
    return core::vector3df(team + static_cast<f32>(n / 2 % 10) * 20.f, 0.f, static_cast<f32>(n / 20) * 20.f);
}

// The mean of the actors' positions, the same on both runs when they walk the same paths.
void reportMeanPosition(benchmark::State& state, const core::vector3df& sum)
{
    state.counters["mean_x"] = sum.X / Actors;
    state.counters["mean_z"] = sum.Z / Actors;
}

void reportUpdates(benchmark::State& state)
{
    state.counters["updates_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Actors / 1000.0, benchmark::Counter::kIsRate);
}

void BM_PatrollingGameActors(benchmark::State& state)
{
    setRandomSeed(RANDOM_START_SEED);
    bench::CNullDriverScene scene;
    setVirtualTime(scene.Time);
    std::vector<scene::ISceneNode*> nodes;
    for (u32 n = 0; n < Actors; ++n) {
        scene::ISceneNode* node = scene.Manager->addCubeSceneNode(4.f, nullptr, -1, home(n));
        nodes.push_back(node);
        auto* actor = new scene::CQueltAnimatorGameAI(scene.Manager);
        actor->MovementSpeed = Speed;
        actor->PatrolRadius = PatrolRadius;
        actor->PatrolWaitTimeMs = 0;
        actor->Tags = n % 2 ? "blue" : "red";
        actor->AttacksActorsWithTags = n % 2 ? "red" : "blue";
        actor->ActivationRadius = ActivationRadius;
        node->addAnimator(actor);
        actor->drop();
    }
    auto animate = [&scene] {
        setVirtualTime(scene.Time += FrameMs);
        scene.Manager->getRootSceneNode()->onAnimate(scene.Time);
    };
    animate();
    for (u32 frame = 0; frame < WarmUpFrames; ++frame)
        animate();
    core::vector3df sum;
    for (scene::ISceneNode* node : nodes)
        sum += node->getPosition();
    reportMeanPosition(state, sum);
    for (auto _ : state)
        animate();
    reportUpdates(state);
}
BENCHMARK(BM_PatrollingGameActors)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

core::quaternion quaternionOfDegrees(const core::vector3df& degrees)
{
    const core::vector3df radians = degrees * core::DEGTORAD;
    return core::quaternion(radians.X, radians.Y, radians.Z);
}

// An actor of the plain loop: a box walking to its goal or idle for a frame between goals.
struct SWalker
{
    core::vector3df Home;
    core::vector3df Position;
    core::vector3df Rotation;
    bool Blue;
    bool Moving;
    core::vector3df Goal;
    core::vector3df Origin;
    u32 Start;
    u32 Walked;
    u32 NextSearch;
    u32 LastPatrol;
};

class CPlainPatrol
{
public:
    explicit CPlainPatrol(const core::aabbox3df& box) : Box(box)
    {
        for (u32 n = 0; n < Actors; ++n)
            Walkers.push_back({home(n), home(n), core::vector3df(), n % 2 != 0, false, {}, {}, 0, 0, 0, 0});
    }

    void frame(u32 now)
    {
        for (SWalker& walker : Walkers) {
            if (walker.Moving)
                move(walker, now);
            else
                idle(walker, now);
        }
    }

    core::vector3df positionSum() const
    {
        return std::accumulate(Walkers.begin(), Walkers.end(), core::vector3df(),
                               [](const core::vector3df& sum, const SWalker& walker) { return sum + walker.Position; });
    }

private:
    // The turned box's extent across the ground.
    f32 arrivalRadius(const SWalker& walker) const
    {
        core::matrix4 placed;
        placed.setEulerRotationRadians(walker.Rotation * core::DEGTORAD);
        placed.setTranslation(walker.Position);
        core::aabbox3df box = Box;
        placed.transformBoxEx(box);
        const core::vector3df extent = box.getExtent();
        return std::sqrt(extent.X * extent.X + extent.Z * extent.Z);
    }

    void move(SWalker& walker, u32 now)
    {
        const core::vector3df toGoal = walker.Goal - walker.Position;
        if (toGoal.getLength() < arrivalRadius(walker)) {
            walker.Moving = false;
            return;
        }
        const f32 speedPerMs = Speed / 1000.f;
        if (walker.Walked > 2 && speedPerMs * walker.Walked > 2.f * walker.Origin.getDistanceTo(walker.Position)) {
            walker.Moving = false;
            turn(walker, now - walker.Start, toGoal);
            return;
        }
        walker.Walked += FrameMs;
        core::vector3df step = toGoal;
        walker.Position += step.setLength(speedPerMs * FrameMs);
        turn(walker, now - walker.Start, toGoal);
    }

    // Goals lie on the ground and beyond the arrival radius, so the direction is level and
    // never zero.
    void turn(SWalker& walker, u32 elapsedMs, const core::vector3df& direction)
    {
        core::matrix4 facing;
        facing.setEulerRotationDegrees(direction.getRotationTowards());
        const f32 fraction = core::clamp(static_cast<f32>(std::min<u32>(elapsedMs, TurnMs)) / TurnMs, 0.f, 1.f);
        core::quaternion turned;
        turned.slerp(quaternionOfDegrees(walker.Rotation), quaternionOfDegrees(facing.getRotationDegrees()), fraction);
        core::vector3df radians;
        turned.toEulerRadians(radians);
        walker.Rotation = radians * static_cast<f32>(core::RADTODEG64);
    }

    void idle(SWalker& walker, u32 now)
    {
        search(walker, now);
        if (walker.LastPatrol != 0 && now <= walker.LastPatrol)
            return;
        walker.LastPatrol = now;
        f32 offsets[3];
        for (f32& offset : offsets)
            offset = (static_cast<f32>(nextRandom() % 1000) / 1000.f - 0.5f) * PatrolRadius;
        core::vector3df destination = walker.Home + core::vector3df(offsets[0], offsets[1], offsets[2]);
        destination.Y = walker.Home.Y;
        if (destination.getDistanceTo(walker.Position) < arrivalRadius(walker))
            return;
        walker.Moving = true;
        walker.Goal = destination;
        walker.Origin = walker.Position;
        walker.Start = now;
        walker.Walked = 0;
    }

    // The nearest actor of the other team within reach, looked for every 0.5 to 1.5 s.
    const SWalker* search(SWalker& walker, u32 now) const
    {
        if (walker.NextSearch != 0 && now <= walker.NextSearch)
            return nullptr;
        f32 best = ActivationRadius;
        const SWalker* found = nullptr;
        for (const SWalker& other : Walkers) {
            const f32 distance = walker.Position.getDistanceTo(other.Position);
            if (distance < best && other.Blue != walker.Blue) {
                found = &other;
                best = distance;
            }
        }
        walker.NextSearch = now + 500 + static_cast<u32>(nextRandom() % 1000);
        return found;
    }

    core::aabbox3df Box;
    std::vector<SWalker> Walkers;
};

void BM_PlainWalkingPoints(benchmark::State& state)
{
    setRandomSeed(RANDOM_START_SEED);
    bench::CNullDriverScene scene;
    CPlainPatrol patrol(scene.Manager->addCubeSceneNode(4.f)->getBoundingBox());
    u32 now = scene.Time;
    patrol.frame(now);
    for (u32 frame = 0; frame < WarmUpFrames; ++frame)
        patrol.frame(now += FrameMs);
    reportMeanPosition(state, patrol.positionSum());
    for (auto _ : state)
        patrol.frame(now += FrameMs);
    reportUpdates(state);
}
BENCHMARK(BM_PlainWalkingPoints)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_PatrollingGameActors", "BM_PlainWalkingPoints",
                                  "patrolling game actors / the same patrol in a plain loop"}});
}
