// Helpers of the behaviour tests: a scene on the null driver with a camera looking along +Z,
// square meshes facing it, a test clock for the real time, a cursor the tests place, and an
// action that counts its runs.
#ifndef TESTS_PLAYER_BEHAVIOURS_BEHAVIOUR_TEST_SUPPORT_H
#define TESTS_PLAYER_BEHAVIOURS_BEHAVIOUR_TEST_SUPPORT_H

#include <vector>

#include "engine/core/tarnTimer.h"
#include "engine/device/ICursorControl.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/CMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/IVQAction.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/EQueltSceneNodeType.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/documentTestSupport.h"

namespace behaviourtest {

using namespace tarn;

// The real time while a test runs.
inline u32& testClock()
{
    static u32 now = 0;
    return now;
}

inline u32 readTestClock()
{
    return testClock();
}

// Remembers the node of every run; stores nothing in documents.
class CCountingAction : public IVQAction
{
public:
    explicit CCountingAction(std::vector<scene::ISceneNode*>* runs) : Runs(runs) {}

    s32 getType() const override { return EACT_OPEN_WEBPAGE; }
    IVQAction* clone() const override { return new CCountingAction(Runs); }
    void execute(scene::ISceneNode* currentNode, scene::ISceneManager*) override { Runs->push_back(currentNode); }
    void serializeAttributes(io::IAttributes*, scene::ISceneManager*, io::SAttributeExchangeOptions*) const override {}
    void deserializeAttributes(io::IAttributes*, scene::ISceneManager*, io::SAttributeExchangeOptions*) override {}
    void serialize(CQueltSerializer*) override {}
    void deserialize(CQueltDeserializer*) override {}

private:
    std::vector<scene::ISceneNode*>* Runs;
};

// A list of one counting action; the caller drops it.
inline IVQActionHandler* countingList(std::vector<scene::ISceneNode*>& runs)
{
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    IVQAction* action = new CCountingAction(&runs);
    list->addAction(action);
    action->drop();
    return list;
}

// A behaviour of the type from the factory read from the payload, names resolved through
// the device when one is given; readWhole tells whether the whole payload was read.
inline scene::ISceneNodeAnimator* readBehaviour(s32 type, const doctest::Bytes& payload, scene::ISceneManager* manager,
                                                gui::ICursorControl* cursor, TarnwickDevice* device, bool& readWhole)
{
    IQueltSerializationSupport* support = nullptr;
    scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, manager, cursor, &support);
    CQueltDeserializer* reader = doctest::readerOver(payload, "scene.dat", device);
    support->deserialize(reader);
    readWhole = doctest::positionOf(reader) == static_cast<s32>(payload.size());
    reader->drop();
    return behaviour;
}

// What the behaviour writes into a document.
inline doctest::Bytes behaviourPayload(scene::ISceneNodeAnimator* behaviour)
{
    IQueltSerializationSupport* support = dynamic_cast<IQueltSerializationSupport*>(behaviour);
    return doctest::writtenBytes([support](CQueltSerializer& writer) { support->serialize(&writer); });
}

// Places the pointer where the test says.
class CTestCursor : public gui::ICursorControl
{
public:
    void setVisible(bool visible) override { Visible = visible; }
    bool isVisible() const override { return Visible; }
    void setPosition(s32 x, s32 y) override { Position = core::position2d<s32>(x, y); }
    void setPosition(const core::position2d<s32>& position) override { Position = position; }
    void setRelativePosition(f32, f32) override {}
    void setRelativePosition(const core::vector2d<f32>&) override {}
    core::position2d<s32> getPosition() override { return Position; }
    core::position2d<f32> getRelativePosition() override { return core::position2d<f32>(0.f, 0.f); }
    void setReferenceRect(core::rect<s32>*) override {}

    core::position2d<s32> Position{0, 0};
    bool Visible = true;
};

// A mesh node that reads as an authored mesh ("qmsh").
class CAuthoredMeshNode : public scene::CMeshSceneNode
{
public:
    CAuthoredMeshNode(scene::IMesh* mesh, scene::ISceneNode* parent, scene::ISceneManager* manager,
                      const core::vector3df& position)
        : CMeshSceneNode(mesh, parent, manager, -1, position)
    {
    }
    scene::E_SCENE_NODE_TYPE getType() const override
    {
        return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH);
    }
};

// A square from (-half, -half) to (half, half) in the XY plane, facing -Z; with halfOnly,
// only its lower-left triangle.
inline scene::SMesh* squareMesh(f32 half, bool halfOnly = false)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->Vertices.set_used(4);
    buffer->Vertices[0].Pos.set(-half, -half, 0.f);
    buffer->Vertices[1].Pos.set(-half, half, 0.f);
    buffer->Vertices[2].Pos.set(half, -half, 0.f);
    buffer->Vertices[3].Pos.set(half, half, 0.f);
    for (u16 index : {0, 1, 2})
        buffer->Indices.push_back(index);
    if (!halfOnly)
        for (u16 index : {2, 1, 3})
            buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    mesh->recalculateBoundingBox();
    buffer->drop();
    return mesh;
}

// A scene manager of its own on the null driver (800 x 600) with a camera at (0, 0, -50)
// looking at the origin; the real clock is the test clock, starting at 10000 ms.
class BehaviourSceneTest : public doctest::NullDeviceTest
{
protected:
    BehaviourSceneTest() : Manager(Device->getSceneManager()->createNewSceneManager(false))
    {
        testClock() = 10000;
        setRealTimeClock(readTestClock);
        Camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0.f, 0.f, -50.f), core::vector3df(0.f, 0.f, 0.f));
    }

    ~BehaviourSceneTest() override
    {
        setRealTimeClock(nullptr);
        Manager->drop();
    }

    // A square authored mesh at the position, owned by the scene.
    scene::ISceneNode* addSquare(const core::vector3df& position, f32 half = 5.f, bool halfOnly = false)
    {
        scene::SMesh* mesh = squareMesh(half, halfOnly);
        scene::ISceneNode* node = new CAuthoredMeshNode(mesh, Manager->getRootSceneNode(), Manager, position);
        node->drop();
        mesh->drop();
        return node;
    }

    // The trigger on the node, running a counting list; the node holds it.
    template <class TTrigger>
    TTrigger* attach(scene::ISceneNode* node, TTrigger* trigger)
    {
        IVQActionHandler* list = countingList(Runs);
        trigger->setAction(list);
        list->drop();
        node->addAnimator(trigger);
        trigger->drop();
        return trigger;
    }

    // One frame after the clock moved on by the milliseconds.
    void frame(u32 elapsedMs = 16)
    {
        testClock() += elapsedMs;
        Manager->drawAll();
    }

    bool post(const SEvent& event) { return Manager->postEventFromUser(event); }

    scene::ISceneManager* Manager;
    scene::ICameraSceneNode* Camera;
    std::vector<scene::ISceneNode*> Runs;
};

inline SEvent mouseEvent(E_MOUSE_INPUT_EVENT kind, s32 x = 400, s32 y = 300)
{
    SEvent event = {};
    event.EventType = EVENT_MOUSE_INPUT;
    event.MouseInput.Event = kind;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    return event;
}

// The letter keys the tests press.
const s32 KEY_W = 'W';
const s32 KEY_S = 'S';
const s32 KEY_D = 'D';

inline SEvent keyEvent(s32 key, bool pressed)
{
    SEvent event = {};
    event.EventType = EVENT_KEY_INPUT;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = pressed;
    return event;
}

} // namespace behaviourtest

#endif // TESTS_PLAYER_BEHAVIOURS_BEHAVIOUR_TEST_SUPPORT_H
