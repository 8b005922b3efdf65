// The physics simulation over ODE. Time comes from the device's virtual timer; each step
// advances ODE by 0.1 s (six times real time at 60 updates per second), a rate published
// documents are tuned to.
#include "player/physics/CODEPhysicsSimulation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "engine/core/CMatrix4.h"
#include "engine/core/ITimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/physics/CODEBody.h"
#include "player/physics/ODEConversion.h"

namespace tarn {
namespace physics {

namespace {

const dReal StepSeconds = 0.1;
const s32 MaxStepsPerCall = 5;
const s32 DefaultUpdatesPerSecond = 60;
const f32 Gravity = -10.5f;
const int MaxContactsPerPair = 30;

// Friction between two bodies; against the world it stays infinite.
const dReal BodyPairFriction = 1000;
// A character grips floors and slides along walls.
const dReal CharacterFloorFriction = 30000;
const dReal CharacterWallFriction = 0;

// ODE takes triangle counts as int, three indices per triangle.
const s32 MaxWorldTriangles = INT_MAX / 3;

// Vertices are read straight from the selector's triangles.
static_assert(sizeof(core::triangle3df) == 9 * sizeof(f32), "a triangle is three packed float vertices");

// The process-wide count of simulations alive, which keeps ODE initialised.
u32 SimulationsAlive = 0;

bool isCharacter(const CODEBody* body)
{
    return body && body->getType() == EPBT_CHARACTER;
}

CODEBody* bodyOf(dGeomID geometry)
{
    const dBodyID body = dGeomGetBody(geometry);
    return body ? static_cast<CODEBody*>(dBodyGetData(body)) : nullptr;
}

bool isFloorLike(const dReal* normal)
{
    const dReal y = std::fabs(normal[1]);
    return y > std::fabs(normal[0]) && y > std::fabs(normal[2]);
}

dReal contactFriction(const CODEBody* first, const CODEBody* second, const dContactGeom& contact)
{
    if (isCharacter(first) || isCharacter(second))
        return isFloorLike(contact.normal) ? CharacterFloorFriction : CharacterWallFriction;
    if (first && second)
        return BodyPairFriction;
    return dInfinity;
}

void recordFriction(CODEBody* body, dReal friction)
{
    if (body)
        body->setLastContactFriction(static_cast<f32>(friction));
}

} // namespace

CODEPhysicsSimulation::SODELibraryUse::SODELibraryUse()
{
    if (SimulationsAlive++ == 0)
        dInitODE2(0);
}

CODEPhysicsSimulation::SODELibraryUse::~SODELibraryUse()
{
    if (--SimulationsAlive == 0)
        dCloseODE();
}

IPhysicsSimulation* createODEPhysicsSimulation(TarnwickDevice* device)
{
    return new CODEPhysicsSimulation(device);
}

CODEPhysicsSimulation::CODEPhysicsSimulation(TarnwickDevice* device)
    : Selector(nullptr), Device(device), ContactGroup(nullptr), World(nullptr), Space(nullptr),
      WorldMeshData(nullptr), WorldMesh(nullptr), WorldBox(0, 0, 0, 0, 0, 0), StepCount(0),
      UpdatesPerSecond(DefaultUpdatesPerSecond), LastStepTime(0), GravityY(Gravity)
{
    if (Device)
        Device->grab();
    World = dWorldCreate();
    dWorldSetGravity(World, 0, GravityY, 0);
    ContactGroup = dJointGroupCreate(0);
    Space = dSimpleSpaceCreate(nullptr);
    buildWorldCollisionMesh(0, 0, 0, 1000000);
    dWorldSetERP(World, 0.2);
    dWorldSetContactSurfaceLayer(World, 0.0001);
    dWorldSetContactMaxCorrectingVel(World, 10);
    dWorldSetCFM(World, 1e-9);
}

CODEPhysicsSimulation::~CODEPhysicsSimulation()
{
    destroyBodies();
    destroyWorldMesh();
    if (Selector)
        Selector->drop();
    dSpaceDestroy(Space);
    dJointGroupDestroy(ContactGroup);
    dWorldDestroy(World);
    if (Device)
        Device->drop();
}

// [World mesh]

void CODEPhysicsSimulation::setWorldCollisionSelector(scene::ITriangleSelector* selector)
{
    if (selector)
        selector->grab();
    if (Selector)
        Selector->drop();
    Selector = selector;
    WorldBox.reset(0, 0, 0);
    buildWorldCollisionMesh(0, 0, 0, 1000000);
}

bool CODEPhysicsSimulation::isWorldMeshRequested() const
{
    return WorldBox.getExtent().equals(core::vector3df(0, 0, 0));
}

void CODEPhysicsSimulation::buildWorldCollisionMesh(f32, f32, f32, f32)
{
    if (!isWorldMeshRequested())
        return;
    WorldBox.addInternalPoint(1, 1, 1);
    destroyWorldMesh();
    if (!Selector)
        return;
    const s32 count = Selector->getTriangleCount();
    if (count > 0 && count <= MaxWorldTriangles)
        createWorldMesh(count);
}

void CODEPhysicsSimulation::createWorldMesh(s32 triangleCount)
{
    WorldTriangles.assign(static_cast<size_t>(triangleCount), core::triangle3df());
    s32 written = 0;
    const core::matrix4 identity;
    Selector->getTriangles(WorldTriangles.data(), triangleCount, written, &identity);
    written = std::clamp(written, 0, triangleCount);
    if (written == 0)
        return;
    const int indexCount = written * 3;
    WorldIndices.resize(static_cast<size_t>(indexCount));
    std::iota(WorldIndices.begin(), WorldIndices.end(), 0u);

    WorldMeshData = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(WorldMeshData, WorldTriangles.data(), 3 * sizeof(f32), indexCount,
                                WorldIndices.data(), indexCount, 3 * sizeof(dTriIndex));
    WorldMesh = dCreateTriMesh(Space, WorldMeshData, nullptr, nullptr, nullptr);
    dGeomSetPosition(WorldMesh, 0, 0, 0);
    dGeomSetBody(WorldMesh, nullptr);
}

// ODE reads the arrays through the data, and the data through the geometry: they go in
// that order.
void CODEPhysicsSimulation::destroyWorldMesh()
{
    if (WorldMesh)
        dGeomDestroy(WorldMesh);
    if (WorldMeshData)
        dGeomTriMeshDataDestroy(WorldMeshData);
    WorldMesh = nullptr;
    WorldMeshData = nullptr;
    std::vector<core::triangle3df>().swap(WorldTriangles);
    std::vector<dTriIndex>().swap(WorldIndices);
}

bool CODEPhysicsSimulation::getCollisionPointWithWorld(const core::vector3df& start, const core::vector3df& end,
                                                       core::vector3df& outPoint)
{
    core::vector3df direction = end - start;
    const f32 length = direction.getLength();
    // ODE aborts on a ray without direction.
    if (!WorldMesh || !std::isfinite(length) || length <= 0.0f)
        return false;
    const dGeomID ray = dCreateRay(Space, length);
    direction /= length;
    dGeomRaySet(ray, start.X, start.Y, start.Z, direction.X, direction.Y, direction.Z);
    dGeomRaySetClosestHit(ray, 1);
    dContactGeom contact;
    const bool hit = dCollide(WorldMesh, ray, 1, &contact, sizeof(dContactGeom)) > 0;
    if (hit)
        outPoint = toVector(contact.pos);
    dGeomDestroy(ray);
    return hit;
}

// [Bodies]

IBody* CODEPhysicsSimulation::addBody(SPhysicsBodyParameters parameters)
{
    CODEBody* body = new CODEBody(this, parameters);
    Bodies.push_back(body);
    return body;
}

IBody* CODEPhysicsSimulation::getBody(s32 index)
{
    if (index < 0 || index >= getBodyCount())
        return nullptr;
    return Bodies[static_cast<u32>(index)];
}

// A body that somebody still holds keeps its last values but loses its ODE objects, which
// die with the world.
void CODEPhysicsSimulation::destroyBodies()
{
    for (u32 i = 0; i < Bodies.size(); ++i) {
        Bodies[i]->destroyODEObjects();
        Bodies[i]->drop();
    }
    Bodies.clear();
}

// [Stepping]

void CODEPhysicsSimulation::step()
{
    if (Bodies.size() == 0)
        return;
    const u32 now = Device ? Device->getTimer()->getTime() : 0;
    const s32 steps = dueSteps(now);
    for (s32 i = 0; i < steps; ++i)
        runStep(now);
}

// Whole update intervals since the last step, at most five (one before the first step).
s32 CODEPhysicsSimulation::dueSteps(u32 now) const
{
    if (UpdatesPerSecond <= 0)
        return 0;
    const f32 elapsed = static_cast<f32>(static_cast<s64>(now) - static_cast<s64>(LastStepTime));
    const f32 interval = 1000.0f / static_cast<f32>(UpdatesPerSecond);
    if (interval >= elapsed)
        return 0;
    const s32 limit = StepCount == 0 ? 1 : MaxStepsPerCall;
    return static_cast<s32>(std::min(elapsed / interval, static_cast<f32>(limit)));
}

// The time left over beyond whole steps is dropped: the last step time becomes now.
void CODEPhysicsSimulation::runStep(u32 now)
{
    LastStepTime = now;
    for (u32 i = 0; i < Bodies.size(); ++i)
        Bodies[i]->preStep();
    dSpaceCollide(Space, this, &CODEPhysicsSimulation::nearCallback);
    dWorldQuickStep(World, StepSeconds);
    dJointGroupEmpty(ContactGroup);
    ++StepCount;
}

void CODEPhysicsSimulation::nearCallback(void* data, dGeomID first, dGeomID second)
{
    static_cast<CODEPhysicsSimulation*>(data)->collide(first, second);
}

void CODEPhysicsSimulation::collide(dGeomID first, dGeomID second)
{
    CODEBody* firstBody = bodyOf(first);
    CODEBody* secondBody = bodyOf(second);
    dContact contacts[MaxContactsPerPair] = {};
    for (dContact& contact : contacts) {
        contact.surface.mode = 0;
        contact.surface.mu = dInfinity;
        contact.surface.mu2 = 0;
    }
    const int found = dCollide(first, second, MaxContactsPerPair, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < found; ++i) {
        const dReal friction = contactFriction(firstBody, secondBody, contacts[i].geom);
        contacts[i].surface.mu = friction;
        recordFriction(firstBody, friction);
        recordFriction(secondBody, friction);
        const dJointID joint = dJointCreateContact(World, ContactGroup, &contacts[i]);
        dJointAttach(joint, dGeomGetBody(first), dGeomGetBody(second));
    }
}

} // namespace physics
} // namespace tarn
