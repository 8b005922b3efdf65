// The physics step: 200 bodies of all five shapes dropped onto a rolling world of 3,200
// triangles (40 x 40 quads) settle over 60 steps. The same drop runs once through the
// simulation and once as a plain loop over ODE's own calls, and the program ends with the
// ratio of their step times (the simulation's own overhead: its bodies, its callbacks and
// the timer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <ode/ode.h>

#include "bench/landscapeMesh.h"
#include "bench/ratioReporter.h"
#include "engine/core/ITimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "player/physics/IPhysicsSimulation.h"

using namespace tarn;

namespace {

const u32 QuadsPerSide = 40;
const f32 QuadSize = 1.5f;
const s32 BodyCount = 200;
const u32 StepsPerDrop = 60;
// ODE's solver takes the constraints in a random order; every drop starts from this seed.
const unsigned long DropSeed = 1;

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

// The bodies' mean height after the last drop: the same on both runs when they simulate
// the same drop.
void reportMeanHeight(benchmark::State& state, f64 heightSum)
{
    state.counters["mean_height"] = heightSum / BodyCount;
}

void BM_SimulationSettles(benchmark::State& state)
{
    CWorld world;
    ITimer* timer = world.Device->getTimer();
    f64 heightSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        physics::IPhysicsSimulation* simulation = physics::createODEPhysicsSimulation(world.Device);
        simulation->setWorldCollisionSelector(world.Selector);
        for (s32 i = 0; i < BodyCount; ++i)
            simulation->addBody(bodyParameters(i));
        dRandSetSeed(DropSeed);
        state.ResumeTiming();
        for (u32 step = 0; step < StepsPerDrop; ++step) {
            timer->setTime(timer->getTime() + 20);
            simulation->step();
        }
        state.PauseTiming();
        heightSum = 0;
        for (s32 i = 0; i < BodyCount; ++i)
            heightSum += simulation->getBody(i)->getPosition().Y;
        simulation->drop();
        state.ResumeTiming();
    }
    reportMeanHeight(state, heightSum);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations() * StepsPerDrop),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulationSettles)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The peer: the same world and bodies through ODE's calls alone, set up and stepped as the
// simulation does it (world settings, masses, orientations, friction rules and the
// characters' upright damping), so that both run the same drop.
struct SPlainODE
{
    dWorldID World;
    dSpaceID Space;
    dJointGroupID Contacts;
    std::vector<dBodyID> Bodies;
    std::vector<dBodyID> Characters;

    static bool isCharacter(dBodyID body)
    {
        return body && dBodyGetData(body) == &CharacterMark;
    }

    static dReal friction(dBodyID first, dBodyID second, const dContactGeom& contact)
    {
        if (isCharacter(first) || isCharacter(second)) {
            const dReal y = std::fabs(contact.normal[1]);
            const bool floorLike = y > std::fabs(contact.normal[0]) && y > std::fabs(contact.normal[2]);
            return floorLike ? 30000 : 0;
        }
        return first && second ? 1000 : dInfinity;
    }

    static void nearCallback(void* data, dGeomID first, dGeomID second)
    {
        SPlainODE* ode = static_cast<SPlainODE*>(data);
        const dBodyID firstBody = dGeomGetBody(first);
        const dBodyID secondBody = dGeomGetBody(second);
        dContact contacts[30] = {};
        const int found = dCollide(first, second, 30, &contacts[0].geom, sizeof(dContact));
        for (int i = 0; i < found; ++i) {
            contacts[i].surface.mu = friction(firstBody, secondBody, contacts[i].geom);
            dJointID joint = dJointCreateContact(ode->World, ode->Contacts, &contacts[i]);
            dJointAttach(joint, firstBody, secondBody);
        }
    }

    // Characters stand upright and lose a part of their horizontal speed every step.
    void preStep() const
    {
        dQuaternion upright;
        dQFromAxisAndAngle(upright, 1, 0, 0, -90 * core::DEGTORAD64);
        for (dBodyID body : Characters) {
            dBodySetAngularVel(body, 0, 0, 0);
            const dReal* velocity = dBodyGetLinearVel(body);
            dBodySetLinearVel(body, velocity[0] * 0.9090909, velocity[1], velocity[2] * 0.9090909);
            dBodySetQuaternion(body, upright);
        }
    }

    static char CharacterMark;
};

char SPlainODE::CharacterMark = 0;

// Mass shapes along x, spheres by their whole size, as the simulation makes them.
void addPlainBody(SPlainODE& ode, const physics::SPhysicsBodyParameters& parameters)
{
    const core::vector3df& s = parameters.Size;
    const dReal density = parameters.Mass;
    dBodyID body = dBodyCreate(ode.World);
    ode.Bodies.push_back(body);
    dQuaternion orientation;
    dQFromAxisAndAngle(orientation, 0, 1, 0, parameters.Rotation.Y * core::DEGTORAD64);
    dBodySetQuaternion(body, orientation);
    dBodySetPosition(body, parameters.Position.X, parameters.Position.Y, parameters.Position.Z);
    dMass mass;
    dGeomID geometry;
    switch (parameters.Type) {
    case physics::EPBT_SPHERE:
        geometry = dCreateSphere(ode.Space, s.X / 2);
        dMassSetSphere(&mass, density, s.X);
        break;
    case physics::EPBT_CYLINDER:
        geometry = dCreateCylinder(ode.Space, std::sqrt(2.0 * s.X * s.Z), s.Y);
        dMassSetCylinder(&mass, density, 1, std::sqrt(2.0 * s.X * s.Z), s.Y);
        break;
    case physics::EPBT_CAPSULE:
        geometry = dCreateCapsule(ode.Space, s.X / 2, s.Y);
        dMassSetCapsule(&mass, density, 1, s.X / 2, s.Y);
        break;
    case physics::EPBT_CHARACTER:
        geometry = dCreateCapsule(ode.Space, s.X / 2, s.Z);
        dMassSetCapsule(&mass, density, 1, s.X / 2, s.Z);
        dBodySetData(body, &SPlainODE::CharacterMark);
        ode.Characters.push_back(body);
        break;
    default:
        geometry = dCreateBox(ode.Space, s.X, s.Y, s.Z);
        dMassSetBox(&mass, density, s.X, s.Y, s.Z);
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
    f64 heightSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SPlainODE ode = {dWorldCreate(), dSimpleSpaceCreate(nullptr), dJointGroupCreate(0), {}, {}};
        dWorldSetGravity(ode.World, 0, -10.5, 0);
        dWorldSetERP(ode.World, 0.2);
        dWorldSetContactSurfaceLayer(ode.World, 0.0001);
        dWorldSetContactMaxCorrectingVel(ode.World, 10);
        dWorldSetCFM(ode.World, 1e-9);
        dTriMeshDataID data = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(data, world.Triangles.data(), 3 * sizeof(f32), world.Written * 3, indices.data(),
                                    world.Written * 3, 3 * sizeof(dTriIndex));
        dCreateTriMesh(ode.Space, data, nullptr, nullptr, nullptr);
        for (s32 i = 0; i < BodyCount; ++i)
            addPlainBody(ode, bodyParameters(i));
        dRandSetSeed(DropSeed);
        state.ResumeTiming();
        for (u32 step = 0; step < StepsPerDrop; ++step) {
            ode.preStep();
            dSpaceCollide(ode.Space, &ode, &SPlainODE::nearCallback);
            dWorldQuickStep(ode.World, 0.1);
            dJointGroupEmpty(ode.Contacts);
        }
        state.PauseTiming();
        heightSum = 0;
        for (dBodyID body : ode.Bodies)
            heightSum += dBodyGetPosition(body)[1];
        dSpaceDestroy(ode.Space);
        dGeomTriMeshDataDestroy(data);
        dJointGroupDestroy(ode.Contacts);
        dWorldDestroy(ode.World);
        state.ResumeTiming();
    }
    dCloseODE();
    reportMeanHeight(state, heightSum);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations() * StepsPerDrop),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainODESettles)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_SimulationSettles", "BM_PlainODESettles", "simulation step / plain ODE step"}});
}
