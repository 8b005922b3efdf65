// Helpers of the camera and movement behaviour tests: a cursor whose window position the test
// sets, quads of any orientation, skinned meshes with named animations, a world selector over
// the scene's collidable quads, authored cameras and a clock the test moves on frame by frame.
#ifndef TESTS_PLAYER_BEHAVIOURS_MOVEMENT_TEST_SUPPORT_H
#define TESTS_PLAYER_BEHAVIOURS_MOVEMENT_TEST_SUPPORT_H

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"
#include "tests/player/behaviours/behaviourTestSupport.h"

namespace behaviourtest {

// A cursor at a window position (fractions) the test chooses; centring puts it at (0.5, 0.5).
class CScriptedCursor : public CTestCursor
{
public:
    void setRelativePosition(f32 x, f32 y) override { Relative = core::position2d<f32>(x, y); }
    void setRelativePosition(const core::vector2d<f32>& position) override
    {
        Relative = core::position2d<f32>(position.X, position.Y);
    }
    core::position2d<f32> getRelativePosition() override { return Relative; }

    core::position2d<f32> Relative{0.5f, 0.5f};
};

// Two triangles over the four corners, front side where a, b, c turn anticlockwise.
inline scene::SMesh* quadMesh(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c,
                              const core::vector3df& d)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->Vertices.set_used(4);
    buffer->Vertices[0].Pos = a;
    buffer->Vertices[1].Pos = b;
    buffer->Vertices[2].Pos = c;
    buffer->Vertices[3].Pos = d;
    for (u16 index : {0, 1, 2, 0, 2, 3})
        buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    mesh->recalculateBoundingBox();
    buffer->drop();
    return mesh;
}

// A square floor of the half size at height y, facing up.
inline scene::SMesh* floorMesh(f32 half, f32 y = 0.f)
{
    return quadMesh(core::vector3df(-half, y, -half), core::vector3df(-half, y, half), core::vector3df(half, y, half),
                    core::vector3df(half, y, -half));
}

// A skinned mesh of 40 frames with the named animations, each at 25 frames per second.
inline scene::CSkinnedMesh* skinnedMesh(std::initializer_list<const c8*> names)
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    scenetest::addSkinBuffer(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    scene::ISkinnedMesh::SJoint* joint = mesh->createJoint();
    scenetest::addPositionKey(mesh, joint, 0, core::vector3df(0, 0, 0));
    scenetest::addPositionKey(mesh, joint, 40, core::vector3df(3, 0, 0));
    scenetest::addWeight(mesh, joint, 0, 0, 1.f);
    mesh->finishSetup();
    f32 begin = 0.f;
    for (const c8* name : names) {
        mesh->addNamedAnimation(name, begin, begin + 9.f)->FramesPerSecond = 25.f;
        begin += 10.f;
    }
    return mesh;
}

inline SEvent wheelEvent(f32 wheel)
{
    SEvent event = mouseEvent(MOUSE_WHEEL);
    event.MouseInput.Wheel = wheel;
    return event;
}

// A scene with a world selector the tests fill with quads, and a clock moved frame by frame.
class MovementSceneTest : public BehaviourSceneTest
{
protected:
    MovementSceneTest() : World(Manager->createMetaTriangleSelector()), Cursor(new CScriptedCursor()), Now(10000)
    {
        setVirtualTime(Now);
    }

    ~MovementSceneTest() override
    {
        World->drop();
        Cursor->drop();
    }

    // A mesh node of the quad whose triangles join the world.
    scene::ISceneNode* addCollidable(scene::SMesh* mesh, const core::vector3df& position = core::vector3df())
    {
        scene::ISceneNode* node = Manager->addMeshSceneNode(mesh, nullptr, -1, position);
        scene::ITriangleSelector* selector = Manager->createTriangleSelector(mesh, node);
        node->setTriangleSelector(selector);
        World->addTriangleSelector(selector);
        selector->drop();
        mesh->drop();
        return node;
    }

    // An authored camera at the position looking at the target, owned by the scene.
    CQueltCameraSceneNode* addCamera(const core::vector3df& position, const core::vector3df& target, bool active)
    {
        CQueltCameraSceneNode* camera =
            new CQueltCameraSceneNode(nullptr, Manager->getRootSceneNode(), Manager, -1, position, target);
        camera->drop();
        camera->updateAbsolutePosition();
        if (active)
            Manager->setActiveCamera(camera);
        return camera;
    }

    // The behaviour on the node, which holds it.
    template <class TBehaviour>
    TBehaviour* give(scene::ISceneNode* node, TBehaviour* behaviour)
    {
        node->addAnimator(behaviour);
        behaviour->drop();
        return behaviour;
    }

    // A collision behaviour in the world with the factory's defaults: size (6, 12, 6), gravity
    // (0, -1, 0), the node 3 above the ellipsoid's centre.
    scene::CQueltAnimatorCollisionResponse* giveCollision(scene::ISceneNode* node)
    {
        return give(node, new scene::CQueltAnimatorCollisionResponse(
                              Manager, World, nullptr, core::vector3df(6.f, 12.f, 6.f), core::vector3df(0.f, -1.f, 0.f),
                              core::vector3df(0.f, 3.f, 0.f), 0.0005f));
    }

    // One frame of the node's animators after the clock moved on by the milliseconds.
    void step(scene::ISceneNode* node, u32 elapsedMs = 16)
    {
        Now += elapsedMs;
        setVirtualTime(Now);
        node->onAnimate(Now);
    }

    scene::IMetaTriangleSelector* World;
    CScriptedCursor* Cursor;
    u32 Now;
};

} // namespace behaviourtest

#endif // TESTS_PLAYER_BEHAVIOURS_MOVEMENT_TEST_SUPPORT_H
