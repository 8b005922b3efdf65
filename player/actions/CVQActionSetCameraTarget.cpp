#include "player/actions/CVQActionSetCameraTarget.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const TARGET_CAMERA_ATTRIBUTE = "Change which Camera";
const u32 TARGET_POSITION_TYPE_COUNT = 3;

} // namespace

void CVQActionSetCameraTarget::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ICameraSceneNode* camera = asCamera(Move.Node.resolve(currentNode, sceneManager));
    if (!camera)
        return;
    const core::vector3df start = camera->getTarget();
    core::vector3df target = start;
    if (Move.PositionType == EPC_SET_FIXED)
        target = Move.Vector;
    else if (Move.PositionType == EPC_MOVE_BY)
        target = camera->getPosition() + Move.Vector;
    else if (Move.PositionType == EPC_SET_RELATIVE_TO_NODE)
        target = Move.relativeTarget(currentNode, sceneManager, start);
    if (Move.takesTime())
        Move.addFlight(camera, start, target, true);
    else
        camera->setTarget(target);
}

void CVQActionSetCameraTarget::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                   io::SAttributeExchangeOptions*) const
{
    Move.Node.serializeAttribute(out, TARGET_CAMERA_ATTRIBUTE, sceneManager);
    Move.serializeTypeAttribute(out, TARGET_POSITION_TYPE_COUNT);
    out->addVector3d(Move.PositionType == EPC_MOVE_BY ? "Vector" : "Position", Move.Vector);
    Move.serializeTimingAttributes(out, sceneManager);
}

void CVQActionSetCameraTarget::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                     io::SAttributeExchangeOptions*)
{
    Move.deserializeTypeAttribute(in, TARGET_POSITION_TYPE_COUNT);
    Move.Node.deserializeAttribute(in, TARGET_CAMERA_ATTRIBUTE, sceneManager);
    if (!Move.deserializeVectorAttribute(in))
        Move.Vector.set(0.f, 0.f, 0.f);
    Move.deserializeTimingAttributes(in, sceneManager);
}

void CVQActionSetCameraTarget::serialize(CQueltSerializer* writer)
{
    writer->writeS32(Move.PositionType);
    Move.Node.write(writer);
    writer->writeVector3df(Move.Vector);
    Move.writeTiming(writer);
}

void CVQActionSetCameraTarget::deserialize(CQueltDeserializer* reader)
{
    Move.PositionType = reader->readS32();
    Move.Node.read(reader);
    reader->readVector3df(Move.Vector);
    Move.readTiming(reader);
}
