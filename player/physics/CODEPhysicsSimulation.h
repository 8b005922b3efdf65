// The physics simulation over ODE: a world with gravity, a simple space holding the bodies'
// geometries and the static world mesh, and a contact group refilled every step. Each step
// advances ODE by 0.1 s whatever the frame time; at most five steps run per call.
#ifndef TARN_PHYSICS_C_ODE_PHYSICS_SIMULATION_H
#define TARN_PHYSICS_C_ODE_PHYSICS_SIMULATION_H

#include <ode/ode.h>

#include <vector>

#include "engine/core/aabbox3d.h"
#include "engine/core/tarnArray.h"
#include "engine/core/triangle3d.h"
#include "player/physics/IPhysicsSimulation.h"

namespace tarn {
namespace physics {

class CODEBody;

class CODEPhysicsSimulation : public IPhysicsSimulation
{
public:
    // The device is grabbed; it may be null (then time stands still at 0).
    explicit CODEPhysicsSimulation(TarnwickDevice* device);
    ~CODEPhysicsSimulation() override;

    void setWorldCollisionSelector(scene::ITriangleSelector* selector) override;
    scene::ITriangleSelector* getWorldCollisionSelector() override { return Selector; }
    void buildWorldCollisionMesh(f32, f32, f32, f32) override;
    void step() override;
    IBody* addBody(SPhysicsBodyParameters parameters) override;
    s32 getBodyCount() override { return static_cast<s32>(Bodies.size()); }
    void reservedOperation(s32) override {}
    IBody* getBody(s32 index) override;
    s32 getUpdatesPerSecond() override { return UpdatesPerSecond; }
    void setUpdatesPerSecond(s32 updatesPerSecond) override { UpdatesPerSecond = updatesPerSecond; }
    s32 reservedQuery() override { return 0; }
    bool getCollisionPointWithWorld(const core::vector3df& start, const core::vector3df& end,
                                    core::vector3df& outPoint) override;

    TarnwickDevice* getDevice() const { return Device; }
    dWorldID getODEWorld() const { return World; }
    dSpaceID getODESpace() const { return Space; }

    // Steps run since construction.
    u32 getStepCount() const { return StepCount; }

private:
    // ODE is initialised before the first simulation's world and closed after the last
    // simulation's; declared first, so it outlives every other member.
    struct SODELibraryUse
    {
        SODELibraryUse();
        ~SODELibraryUse();
    };

    bool isWorldMeshRequested() const;
    void destroyWorldMesh();
    void createWorldMesh(s32 triangleCount);
    void destroyBodies();
    s32 dueSteps(u32 now) const;
    void runStep(u32 now);
    static void nearCallback(void* data, dGeomID first, dGeomID second);
    void collide(dGeomID first, dGeomID second);

    SODELibraryUse LibraryUse;
    scene::ITriangleSelector* Selector;
    core::array<CODEBody*> Bodies;
    TarnwickDevice* Device;
    dJointGroupID ContactGroup;
    dWorldID World;
    dSpaceID Space;
    dTriMeshDataID WorldMeshData;
    dGeomID WorldMesh;
    std::vector<core::triangle3df> WorldTriangles;
    std::vector<dTriIndex> WorldIndices;
    // A box of zero extent asks for the world mesh to be rebuilt.
    core::aabbox3df WorldBox;
    u32 StepCount;
    s32 UpdatesPerSecond;
    u32 LastStepTime;
    f32 GravityY;
};

} // namespace physics
} // namespace tarn

#endif // TARN_PHYSICS_C_ODE_PHYSICS_SIMULATION_H
