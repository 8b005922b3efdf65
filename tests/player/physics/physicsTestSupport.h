// A simulation on a null-driver device whose stopped timer the tests set by hand, floors
// and walls as mesh nodes with their selectors, and scene nodes that follow bodies.
#ifndef TARN_TESTS_PLAYER_PHYSICS_PHYSICS_TEST_SUPPORT_H
#define TARN_TESTS_PLAYER_PHYSICS_PHYSICS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ITimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/physics/CODEPhysicsSimulation.h"
#include "tests/engine/device/DeviceTestSupport.h"
#include "tests/engine/scene/collision/collisionTestSupport.h"

namespace physicstest {

using namespace tarn;

class PhysicsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        params.WindowSize = core::dimension2d<s32>(160, 120);
        params.EventReceiver = &Log;
        Device = createDevice(params);
        ASSERT_NE(Device, nullptr);
        Manager = Device->getSceneManager();
        Device->getTimer()->stop();
        Device->getTimer()->setTime(10000);
        Simulation = static_cast<physics::CODEPhysicsSimulation*>(physics::createODEPhysicsSimulation(Device));
    }

    void TearDown() override
    {
        if (Simulation)
            Simulation->drop();
        Device->getTimer()->start();
        Device->drop();
    }

    // Moves the device's time on and steps once.
    void stepAfter(u32 milliseconds)
    {
        ITimer* timer = Device->getTimer();
        timer->setTime(timer->getTime() + milliseconds);
        Simulation->step();
    }

    // Exactly one step (20 ms at 60 updates per second).
    void stepOnce() { stepAfter(20); }

    // A mesh node for the mesh and its selector, which becomes the simulation's world.
    scene::ITriangleSelector* setWorld(scene::IMesh* mesh)
    {
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
        scene::ITriangleSelector* selector = Manager->createTriangleSelector(mesh, node);
        node->setTriangleSelector(selector);
        Simulation->setWorldCollisionSelector(selector);
        selector->drop();
        mesh->drop();
        return selector;
    }

    // Upward-facing floors at the given heights, 40 units on a side.
    scene::ITriangleSelector* setFloors(std::initializer_list<f32> heights)
    {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
        for (f32 y : heights)
            scenetest::addQuad(buffer, core::vector3df(0, y, 0), core::vector3df(0, 0, 20), core::vector3df(20, 0, 0));
        return setWorld(scenetest::meshOf(buffer));
    }

    // A body made from a unit cube node scaled to the size: the caller's way of turning a
    // node's position, rotation and scaled box into body parameters.
    physics::IBody* addBodyForNode(s32 type, scene::ISceneNode* node, f32 mass = 1.0f)
    {
        physics::SPhysicsBodyParameters parameters;
        parameters.Type = type;
        parameters.Position = node->getPosition();
        parameters.Rotation = node->getRotation();
        parameters.Size = node->getBoundingBox().getExtent() * node->getScale();
        parameters.Mass = mass;
        return Simulation->addBody(parameters);
    }

    static void follow(scene::ISceneNode* node, physics::IBody* body)
    {
        node->setPosition(body->getPosition());
        node->setRotation(body->getRotation());
        node->updateAbsolutePosition();
    }

    physics::IBody* addBody(s32 type, const core::vector3df& position, const core::vector3df& size,
                            const core::vector3df& rotation = core::vector3df(0, 0, 0))
    {
        physics::SPhysicsBodyParameters parameters;
        parameters.Type = type;
        parameters.Position = position;
        parameters.Rotation = rotation;
        parameters.Size = size;
        return Simulation->addBody(parameters);
    }

    // Lines logged through the device.
    test::CRecordingReceiver Log;
    TarnwickDevice* Device = nullptr;
    scene::ISceneManager* Manager = nullptr;
    physics::CODEPhysicsSimulation* Simulation = nullptr;
};

} // namespace physicstest

#endif // TARN_TESTS_PLAYER_PHYSICS_PHYSICS_TEST_SUPPORT_H
