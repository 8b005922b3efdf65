#include "tests/player/physics/physicsTestSupport.h"

#include <cmath>
#include <limits>

#include "player/physics/CODEBody.h"

using namespace tarn;
using namespace physicstest;

namespace {

typedef PhysicsFixture PhysicsSimulation;

TEST_F(PhysicsSimulation, StartsWithTheWorldConstants)
{
    EXPECT_EQ(Simulation->getUpdatesPerSecond(), 60);
    EXPECT_EQ(Simulation->getBodyCount(), 0);
    EXPECT_EQ(Simulation->getWorldCollisionSelector(), nullptr);
    EXPECT_EQ(Simulation->reservedQuery(), 0);
    dVector3 gravity;
    dWorldGetGravity(Simulation->getODEWorld(), gravity);
    EXPECT_DOUBLE_EQ(gravity[1], -10.5);
    EXPECT_DOUBLE_EQ(dWorldGetERP(Simulation->getODEWorld()), 0.2);
    EXPECT_DOUBLE_EQ(dWorldGetCFM(Simulation->getODEWorld()), 1e-9);
    EXPECT_DOUBLE_EQ(dWorldGetContactSurfaceLayer(Simulation->getODEWorld()), 0.0001);
    EXPECT_DOUBLE_EQ(dWorldGetContactMaxCorrectingVel(Simulation->getODEWorld()), 10.0);
}

TEST_F(PhysicsSimulation, BodiesAreListedInOrder)
{
    physics::IBody* first = addBody(physics::EPBT_BOX, {}, core::vector3df(1, 1, 1));
    physics::IBody* second = addBody(physics::EPBT_SPHERE, core::vector3df(5, 0, 0), core::vector3df(1, 1, 1));
    EXPECT_EQ(Simulation->getBodyCount(), 2);
    EXPECT_EQ(Simulation->getBody(0), first);
    EXPECT_EQ(Simulation->getBody(1), second);
    EXPECT_EQ(Simulation->getBody(-1), nullptr);
    EXPECT_EQ(Simulation->getBody(2), nullptr);
}

// The device's time decides how many 0.1 s steps a call runs.
TEST_F(PhysicsSimulation, StepsFollowTheDeviceTime)
{
    struct SCase
    {
        u32 elapsed;
        u32 steps;
    };
    // Time counts from the last step that ran. The first step ever runs one step, however
    // long the time since 0; 33 ms run one step and lose the 16.33 ms left over.
    const SCase timeline[] = {{0, 1}, {50, 3}, {200, 5}, {16, 0}, {17, 1}, {16, 0}, {1, 1}, {100000, 5}};
    addBody(physics::EPBT_SPHERE, core::vector3df(0, 100, 0), core::vector3df(1, 1, 1));
    for (const SCase& c : timeline) {
        const u32 before = Simulation->getStepCount();
        stepAfter(c.elapsed);
        EXPECT_EQ(Simulation->getStepCount() - before, c.steps) << "after " << c.elapsed << " ms";
    }
}

TEST_F(PhysicsSimulation, TimeDoesNotAdvanceWithoutBodies)
{
    stepAfter(5000);
    EXPECT_EQ(Simulation->getStepCount(), 0u);
    // Had the step taken the time, 10 ms would be too little for another step.
    addBody(physics::EPBT_SPHERE, core::vector3df(0, 100, 0), core::vector3df(1, 1, 1));
    stepAfter(10);
    EXPECT_EQ(Simulation->getStepCount(), 1u);
}

TEST_F(PhysicsSimulation, UpdateRateSetsTheInterval)
{
    addBody(physics::EPBT_SPHERE, core::vector3df(0, 100, 0), core::vector3df(1, 1, 1));
    stepAfter(0);
    Simulation->setUpdatesPerSecond(10);
    EXPECT_EQ(Simulation->getUpdatesPerSecond(), 10);
    stepAfter(100);
    EXPECT_EQ(Simulation->getStepCount(), 1u);
    stepAfter(1);
    EXPECT_EQ(Simulation->getStepCount(), 2u);
    // No rate, no steps.
    Simulation->setUpdatesPerSecond(0);
    stepAfter(1000);
    Simulation->setUpdatesPerSecond(-5);
    stepAfter(1000);
    EXPECT_EQ(Simulation->getStepCount(), 2u);
}

TEST_F(PhysicsSimulation, DroppedShapesComeToRestOnTheFloor)
{
    struct SCase
    {
        s32 type;
        core::vector3df size;
        core::vector3df rotation;
        f32 restingHeight;
    };
    // The capsule and the cylinder lie: ODE's axis is their local z axis.
    const SCase cases[] = {
        {physics::EPBT_SPHERE, core::vector3df(2, 2, 2), core::vector3df(0, 0, 0), 1.0f},
        {physics::EPBT_BOX, core::vector3df(1, 1, 1), core::vector3df(0, 0, 0), 0.5f},
        {physics::EPBT_CAPSULE, core::vector3df(1, 3, 1), core::vector3df(0, 0, 0), 0.5f},
        {physics::EPBT_CYLINDER, core::vector3df(1, 4, 1), core::vector3df(0, 0, 0), std::sqrt(2.0f)},
        {physics::EPBT_CHARACTER, core::vector3df(2, 3, 5), core::vector3df(-90, 0, 0), 3.5f},
    };
    setFloors({0.0f});
    std::vector<scene::ISceneNode*> nodes;
    for (u32 i = 0; i < 5; ++i) {
        const core::vector3df position(static_cast<f32>(i) * 7.0f - 14.0f, 5.0f, 0.0f);
        scene::ISceneNode* node = Manager->addCubeSceneNode(1.0f, nullptr, -1, position, cases[i].rotation, cases[i].size);
        addBodyForNode(cases[i].type, node);
        nodes.push_back(node);
    }

    std::vector<core::vector3df> tenStepsAgo(5);
    for (u32 step = 0; step < 200; ++step) {
        if (step == 190)
            for (u32 i = 0; i < 5; ++i)
                tenStepsAgo[i] = Simulation->getBody(static_cast<s32>(i))->getPosition();
        stepOnce();
        for (u32 i = 0; i < 5; ++i)
            follow(nodes[i], Simulation->getBody(static_cast<s32>(i)));
    }
    ASSERT_EQ(Simulation->getStepCount(), 200u);

    for (u32 i = 0; i < 5; ++i) {
        const core::vector3df position = nodes[i]->getAbsolutePosition();
        EXPECT_NEAR(position.Y, cases[i].restingHeight, 0.05) << "type " << cases[i].type;
        EXPECT_LT(position.getDistanceTo(tenStepsAgo[i]), 1e-3) << "type " << cases[i].type;
    }
}

TEST_F(PhysicsSimulation, FrictionDependsOnWhatTouches)
{
    // Two floors far apart: one for the character, one for a plain body; and a wall facing
    // -x at x = 30 high above them.
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    scenetest::addQuad(buffer, core::vector3df(0, 0, 0), core::vector3df(0, 0, 20), core::vector3df(20, 0, 0));
    scenetest::addQuad(buffer, core::vector3df(30, 100, 0), core::vector3df(0, 0, 20), core::vector3df(0, 20, 0));
    setWorld(scenetest::meshOf(buffer));

    physics::CODEBody* standing = static_cast<physics::CODEBody*>(
        addBody(physics::EPBT_CHARACTER, core::vector3df(-10, 3.49f, 0), core::vector3df(2, 3, 5), core::vector3df(-90, 0, 0)));
    physics::CODEBody* leaning = static_cast<physics::CODEBody*>(
        addBody(physics::EPBT_CHARACTER, core::vector3df(29.01f, 100, 0), core::vector3df(2, 3, 5), core::vector3df(-90, 0, 0)));
    physics::CODEBody* resting = static_cast<physics::CODEBody*>(
        addBody(physics::EPBT_BOX, core::vector3df(10, 0.49f, 0), core::vector3df(1, 1, 1)));
    physics::CODEBody* lower = static_cast<physics::CODEBody*>(
        addBody(physics::EPBT_SPHERE, core::vector3df(0, 50, 10), core::vector3df(2, 2, 2)));
    physics::CODEBody* upper = static_cast<physics::CODEBody*>(
        addBody(physics::EPBT_SPHERE, core::vector3df(0, 51.99f, 10), core::vector3df(2, 2, 2)));
    leaning->applyMovementForce(core::vector3df(1, 0, 0), core::vector3df(), 1.0f);
    stepOnce();

    EXPECT_EQ(standing->getLastContactFriction(), 30000.0f);
    EXPECT_EQ(leaning->getLastContactFriction(), 0.0f);
    EXPECT_EQ(resting->getLastContactFriction(), std::numeric_limits<f32>::infinity());
    EXPECT_EQ(lower->getLastContactFriction(), 1000.0f);
    EXPECT_EQ(upper->getLastContactFriction(), 1000.0f);

    // Pressed against the wall, the character slides down it as fast as it would fall.
    for (u32 step = 0; step < 10; ++step) {
        leaning->applyMovementForce(core::vector3df(1, 0, 0), core::vector3df(), 1.0f);
        stepOnce();
    }
    EXPECT_EQ(leaning->getLastContactFriction(), 0.0f);
    EXPECT_LT(leaning->getPosition().Y, 94.0f);
    EXPECT_NEAR(leaning->getPosition().X, 29.0f, 0.1f);
}

TEST_F(PhysicsSimulation, RayFindsTheNearestWorldHit)
{
    core::vector3df hit;
    EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 5, 0), core::vector3df(0, -5, 0), hit));

    setFloors({0.0f, 2.0f});
    ASSERT_TRUE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 5, 0), core::vector3df(0, -5, 0), hit));
    EXPECT_NEAR(hit.Y, 2.0f, 1e-4);
    EXPECT_NEAR(hit.X, 0.0f, 1e-4);
    ASSERT_TRUE(Simulation->getCollisionPointWithWorld(core::vector3df(3, -5, 1), core::vector3df(3, 5, 1), hit));
    EXPECT_NEAR(hit.Y, 0.0f, 1e-4);

    struct SMiss
    {
        core::vector3df start, end;
    };
    const SMiss misses[] = {
        {core::vector3df(0, 5, 0), core::vector3df(0, 3, 0)},      // ends short of the floor
        {core::vector3df(50, 5, 0), core::vector3df(50, -5, 0)},   // beside the floors
        {core::vector3df(0, 5, 0), core::vector3df(0, 5, 0)},      // no length
    };
    for (const SMiss& m : misses)
        EXPECT_FALSE(Simulation->getCollisionPointWithWorld(m.start, m.end, hit)) << m.start.X << " " << m.end.Y;

    Simulation->setWorldCollisionSelector(nullptr);
    EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 5, 0), core::vector3df(0, -5, 0), hit));
}

// Counts how often the world's triangles are fetched.
class CFetchCountingSelector : public scenetest::CCountingSelector
{
public:
    using CCountingSelector::CCountingSelector;

    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override
    {
        ++Fetches;
        CCountingSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
    }

    mutable u32 Fetches = 0;
};

TEST_F(PhysicsSimulation, WorldMeshIsBuiltOncePerSelectorChange)
{
    scene::SMesh* mesh = scenetest::floorMesh(0, 20);
    scene::ITriangleSelector* plain = Manager->createTriangleSelector(mesh, Manager->addMeshSceneNode(mesh));
    CFetchCountingSelector* selector = new CFetchCountingSelector(plain);
    plain->drop();
    mesh->drop();

    Simulation->setWorldCollisionSelector(selector);
    EXPECT_EQ(Simulation->getWorldCollisionSelector(), selector);
    Simulation->buildWorldCollisionMesh(0, 0, 0, 1000000);
    Simulation->buildWorldCollisionMesh(0, 0, 0, 1000000);
    EXPECT_EQ(selector->Fetches, 1u);
    Simulation->setWorldCollisionSelector(selector);
    EXPECT_EQ(selector->Fetches, 2u);
    selector->drop();
}

TEST_F(PhysicsSimulation, SelectorWithoutTrianglesGivesNoFloor)
{
    scene::SMesh* empty = new scene::SMesh;
    setWorld(empty);
    physics::IBody* body = addBody(physics::EPBT_BOX, core::vector3df(0, 1, 0), core::vector3df(1, 1, 1));
    for (u32 step = 0; step < 5; ++step)
        stepOnce();
    EXPECT_LT(body->getPosition().Y, 0.0f);
    core::vector3df hit;
    EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 5, 0), core::vector3df(0, -5, 0), hit));
}

TEST_F(PhysicsSimulation, BodyAndSelectorOutliveTheSimulation)
{
    scene::ITriangleSelector* selector = setFloors({0.0f});
    selector->grab();
    const s32 selectorCount = selector->getReferenceCount();
    physics::IBody* body = addBody(physics::EPBT_SPHERE, core::vector3df(1, 3, 2), core::vector3df(2, 2, 2),
                                   core::vector3df(10, 20, 30));
    body->grab();
    for (u32 step = 0; step < 3; ++step)
        stepOnce();
    const core::vector3df position = body->getPosition();
    const core::vector3df rotation = body->getRotation();

    Simulation->drop();
    Simulation = nullptr;

    EXPECT_EQ(selector->getReferenceCount(), selectorCount - 1);
    EXPECT_EQ(body->getPosition(), position);
    EXPECT_EQ(body->getRotation(), rotation);
    body->applyMovementForce(core::vector3df(1, 0, 0), core::vector3df(), 1.0f);
    EXPECT_EQ(body->getType(), physics::EPBT_SPHERE);
    body->drop();
    selector->drop();
}

} // namespace

namespace {

TEST(PhysicsWithoutDevice, TimeStandsStillAndNothingIsLogged)
{
    physics::IPhysicsSimulation* simulation = physics::createODEPhysicsSimulation(nullptr);
    physics::SPhysicsBodyParameters parameters;
    parameters.Type = 9;
    physics::IBody* body = simulation->addBody(parameters);
    simulation->step();
    simulation->step();
    EXPECT_EQ(static_cast<physics::CODEPhysicsSimulation*>(simulation)->getStepCount(), 0u);
    EXPECT_EQ(body->getType(), 9);
    simulation->drop();
}

} // namespace
