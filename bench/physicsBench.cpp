// The physics step: 200 bodies of all five shapes dropped onto a rolling world of 3,200
// triangles (40 x 40 quads) settle over 60 steps. The same drop runs once through the
// simulation and once as a plain loop over ODE's own calls, and the program ends with the
// ratio of their step times (the simulation's own overhead: pre-steps, friction rules and
// the timer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <ode/ode.h>

#include "bench/landscapeMesh.h"
#include "bench/timedTotals.h"
#include "engine/core/ITimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SMesh.h"
#include "player/physics/IPhysicsSimulation.h"

using namespace tarn;

namespace {

const u32 QuadsPerSide = 40;
const f32 QuadSize = 1.5f;
const s32 BodyCount = 200;
const u32 StepsPerDrop = 60;

bench::STimedTotals SimulationTotals;
bench::STimedTotals PlainODETotals;

f32 groundHeight(f32 x, f32 z)
{
    return 0.8f * std::sin(x * 0.3f) * std::cos(z * 0.25f);
}

// Body i: shape i % 5 on a 15 x 14 grid, stacked in two layers.
physics::SPhysicsBodyParameters bodyParameters(s32 i)
{
    physics::SPhysicsBodyParameters parameters;
    parameters.Type = i % 5;
    parameters.Position = core::vector3df(static_cast<f32>(i % 15) * 3.0f - 21.0f, 4.0f + static_cast<f32>(i % 2) * 3.0f,
                                          static_cast<f32>(i / 15) * 3.0f - 20.0f);
    parameters.Rotation = core::vector3df(0, static_cast<f32>(i * 17 % 360), 0);
    parameters.Size = core::vector3df(1.0f, 1.5f, 1.0f);
    return parameters;
}

// A null-driver device whose stopped timer the benchmark moves, and the world's selector.
class CWorld
{
public:
    CWorld()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        Device = createDevice(params);
        Device->getTimer()->stop();
        scene::ISceneManager* manager = Device->getSceneManager();
        Mesh = benchsupport::landscapeMesh(QuadsPerSide, QuadSize, groundHeight);
        Selector = manager->createTriangleSelector(Mesh, manager->addMeshSceneNode(Mesh));
        Triangles.resize(static_cast<size_t>(Selector->getTriangleCount()));
        Selector->getTriangles(Triangles.data(), static_cast<s32>(Triangles.size()), Written, nullptr);
    }

    ~CWorld()
    {
        Selector->drop();
        Mesh->drop();
        Device->getTimer()->start();
        Device->drop();
    }

    TarnwickDevice* Device;
    scene::SMesh* Mesh;
    scene::ITriangleSelector* Selector;
    std::vector<core::triangle3df> Triangles;
    s32 Written = 0;
};

void BM_SimulationSettles(benchmark::State& state)
{
    CWorld world;
    ITimer* timer = world.Device->getTimer();
    for (auto _ : state) {
        state.PauseTiming();
        physics::IPhysicsSimulation* simulation = physics::createODEPhysicsSimulation(world.Device);
        simulation->setWorldCollisionSelector(world.Selector);
        for (s32 i = 0; i < BodyCount; ++i)
            simulation->addBody(bodyParameters(i));
        state.ResumeTiming();
        bench::timeWork(SimulationTotals, StepsPerDrop, [&] {
            for (u32 step = 0; step < StepsPerDrop; ++step) {
                timer->setTime(timer->getTime() + 20);
                simulation->step();
            }
        });
        state.PauseTiming();
        simulation->drop();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations() * StepsPerDrop),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulationSettles)->Unit(benchmark::kMillisecond);

// The peer: the same world and bodies through ODE's calls alone, every contact with
// infinite friction.
struct SPlainODE
{
    dWorldID World;
    dSpaceID Space;
    dJointGroupID Contacts;

    static void nearCallback(void* data, dGeomID first, dGeomID second)
    {
        SPlainODE* ode = static_cast<SPlainODE*>(data);
        dContact contacts[30] = {};
        for (dContact& contact : contacts)
            contact.surface.mu = dInfinity;
        const int found = dCollide(first, second, 30, &contacts[0].geom, sizeof(dContact));
        for (int i = 0; i < found; ++i) {
            dJointID joint = dJointCreateContact(ode->World, ode->Contacts, &contacts[i]);
            dJointAttach(joint, dGeomGetBody(first), dGeomGetBody(second));
        }
    }
};

void addPlainBody(const SPlainODE& ode, const physics::SPhysicsBodyParameters& parameters)
{
    const core::vector3df& s = parameters.Size;
    dBodyID body = dBodyCreate(ode.World);
    dBodySetPosition(body, parameters.Position.X, parameters.Position.Y, parameters.Position.Z);
    dMass mass;
    dGeomID geometry;
    switch (parameters.Type) {
    case 0:
        geometry = dCreateSphere(ode.Space, s.X / 2);
        dMassSetSphere(&mass, 1, s.X / 2);
        break;
    case 2:
        geometry = dCreateCylinder(ode.Space, std::sqrt(2.0 * s.X * s.Z), s.Y);
        dMassSetCylinder(&mass, 1, 3, std::sqrt(2.0 * s.X * s.Z), s.Y);
        break;
    case 3:
        geometry = dCreateCapsule(ode.Space, s.X / 2, s.Y);
        dMassSetCapsule(&mass, 1, 3, s.X / 2, s.Y);
        break;
    case 4:
        geometry = dCreateCapsule(ode.Space, s.X / 2, s.Z);
        dMassSetCapsule(&mass, 1, 3, s.X / 2, s.Z);
        break;
    default:
        geometry = dCreateBox(ode.Space, s.X, s.Y, s.Z);
        dMassSetBox(&mass, 1, s.X, s.Y, s.Z);
        break;
    }
    dGeomSetBody(geometry, body);
    dBodySetMass(body, &mass);
}

void BM_PlainODESettles(benchmark::State& state)
{
    CWorld world;
    std::vector<dTriIndex> indices(static_cast<size_t>(world.Written) * 3);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<dTriIndex>(i);
    dInitODE2(0);
    for (auto _ : state) {
        state.PauseTiming();
        SPlainODE ode = {dWorldCreate(), dSimpleSpaceCreate(nullptr), dJointGroupCreate(0)};
        dWorldSetGravity(ode.World, 0, -10.5, 0);
        dTriMeshDataID data = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(data, world.Triangles.data(), 3 * sizeof(f32), world.Written * 3, indices.data(),
                                    world.Written * 3, 3 * sizeof(dTriIndex));
        dCreateTriMesh(ode.Space, data, nullptr, nullptr, nullptr);
        for (s32 i = 0; i < BodyCount; ++i)
            addPlainBody(ode, bodyParameters(i));
        state.ResumeTiming();
        bench::timeWork(PlainODETotals, StepsPerDrop, [&] {
            for (u32 step = 0; step < StepsPerDrop; ++step) {
                dSpaceCollide(ode.Space, &ode, &SPlainODE::nearCallback);
                dWorldQuickStep(ode.World, 0.1);
                dJointGroupEmpty(ode.Contacts);
            }
        });
        state.PauseTiming();
        dSpaceDestroy(ode.Space);
        dGeomTriMeshDataDestroy(data);
        dJointGroupDestroy(ode.Contacts);
        dWorldDestroy(ode.World);
        state.ResumeTiming();
    }
    dCloseODE();
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations() * StepsPerDrop),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainODESettles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!bench::runBenchmarks(argc, argv))
        return 1;
    if (SimulationTotals.Units && PlainODETotals.Units)
        std::printf("ratio: simulation step / plain ODE step = %.2f (%.0f vs %.0f steps per second)\n",
                    SimulationTotals.secondsPerUnit() / PlainODETotals.secondsPerUnit(),
                    1.0 / SimulationTotals.secondsPerUnit(), 1.0 / PlainODETotals.secondsPerUnit());
    return 0;
}
