#include "player/actions/CVQActionChangeSceneNodePosition.h"

#include "engine/core/aabbox3d.h"
#include "engine/core/tarnRandom.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"

using namespace tarn;

namespace {

const char* const POSITION_NODE_ATTRIBUTE = "Change which SceneNode";
const u32 POSITION_TYPE_LITERAL_COUNT = 6;
const s32 RANDOM_STEPS = 1000;

// A fraction of 0, 0.001 .. 0.999.
f32 randomFraction()
{
    return static_cast<f32>(nextRandom() % RANDOM_STEPS) / RANDOM_STEPS;
}

} // namespace

void CVQActionChangeSceneNodePosition::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Move.Node.resolve(currentNode, sceneManager);
    if (!node)
        return;
    const core::vector3df target = targetOf(node, currentNode, sceneManager);
    if (Move.takesTime())
        Move.addFlight(node, node->getPosition(), target, false);
    else
        node->setPosition(target);
}

core::vector3df CVQActionChangeSceneNodePosition::targetOf(scene::ISceneNode* node, scene::ISceneNode* currentNode,
                                                           scene::ISceneManager* sceneManager) const
{
    const core::vector3df position = node->getPosition();
    switch (Move.PositionType) {
    case EPC_SET_FIXED:
        return Move.Vector;
    case EPC_MOVE_BY:
        return position + Move.Vector;
    case EPC_SET_RELATIVE_TO_NODE:
        return Move.relativeTarget(currentNode, sceneManager, position);
    case EPC_MOVE_FACING:
        return position + facingMove(node);
    case EPC_SET_RANDOM_IN_AREA:
        return randomInArea();
    case EPC_SET_RELATIVE_TO_IMPACT: {
        io::IAttributes* parameters = sceneManager->getParameters();
        const s32 impact = parameters->findAttribute(BULLET_IMPACT_PARAMETER);
        return impact < 0 ? position : parameters->getAttributeAsVector3d(impact) + Move.Vector;
    }
    default:
        return position;
    }
}

// The vector's length along where the node faces: an authored camera toward its target,
// any other node along its turned +X axis.
core::vector3df CVQActionChangeSceneNodePosition::facingMove(scene::ISceneNode* node) const
{
    core::vector3df direction(1.f, 0.f, 0.f);
    if (hasTypeCode(node, ESNT_AUTHORED_CAMERA))
        direction = static_cast<scene::ICameraSceneNode*>(node)->getTarget() - node->getPosition();
    else
        node->getAbsoluteTransformation().rotateVector(direction);
    return direction.setLength(Move.Vector.getLength());
}

core::vector3df CVQActionChangeSceneNodePosition::randomInArea() const
{
    core::aabbox3df area(Move.Vector);
    area.addInternalPoint(SecondVector);
    const core::vector3df size = area.MaxEdge - area.MinEdge;
    const f32 x = randomFraction();
    const f32 y = randomFraction();
    const f32 z = randomFraction();
    return area.MinEdge + core::vector3df(size.X * x, size.Y * y, size.Z * z);
}

void CVQActionChangeSceneNodePosition::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                           io::SAttributeExchangeOptions*) const
{
    Move.serializeTypeAttribute(out, POSITION_TYPE_LITERAL_COUNT);
    Move.Node.serializeAttribute(out, POSITION_NODE_ATTRIBUTE, sceneManager);
    switch (Move.PositionType) {
    case EPC_SET_FIXED:
    case EPC_SET_RELATIVE_TO_NODE:
        out->addVector3d("Position", Move.Vector);
        break;
    case EPC_MOVE_BY:
    case EPC_MOVE_FACING:
    case EPC_SET_RELATIVE_TO_IMPACT:
        out->addVector3d("Vector", Move.Vector);
        break;
    case EPC_SET_RANDOM_IN_AREA:
        out->addVector3d("MinPosition", Move.Vector);
        out->addVector3d("MaxPosition", SecondVector);
        break;
    default:
        break;
    }
    Move.serializeTimingAttributes(out, sceneManager);
}

void CVQActionChangeSceneNodePosition::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                             io::SAttributeExchangeOptions*)
{
    Move.deserializeTypeAttribute(in, POSITION_TYPE_LITERAL_COUNT);
    Move.Node.deserializeAttribute(in, POSITION_NODE_ATTRIBUTE, sceneManager);
    Move.deserializeVectorAttribute(in);
    if (Move.PositionType == EPC_SET_RANDOM_IN_AREA) {
        Move.Vector = in->getAttributeAsVector3d("MinPosition");
        SecondVector = in->getAttributeAsVector3d("MaxPosition");
    }
    Move.deserializeTimingAttributes(in, sceneManager);
}

void CVQActionChangeSceneNodePosition::serialize(CQueltSerializer* writer)
{
    writer->writeS32(Move.PositionType);
    Move.Node.write(writer);
    writer->writeVector3df(Move.Vector);
    if (Move.PositionType == EPC_SET_RANDOM_IN_AREA)
        writer->writeVector3df(SecondVector);
    Move.writeTiming(writer);
}

void CVQActionChangeSceneNodePosition::deserialize(CQueltDeserializer* reader)
{
    Move.PositionType = reader->readS32();
    Move.Node.read(reader);
    reader->readVector3df(Move.Vector);
    if (Move.PositionType == EPC_SET_RANDOM_IN_AREA)
        reader->readVector3df(SecondVector);
    Move.readTiming(reader);
}
