#include "player/actions/CVQActionChangeSceneNodeRotation.h"

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/behaviours/CQueltAnimatorRotation.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const ROTATION_LITERALS[] = {"Set absolute rotation", "Rotate by the rotation", nullptr};
const char* const ROTATION_NODE_ATTRIBUTE = "Change which SceneNode";
const char* const ROTATION_TIME_ATTRIBUTE = "Time to rotate (ms)";
const s32 ROTATION_ANIMATED_BIT = 1;

} // namespace

void CVQActionChangeSceneNodeRotation::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Node.resolve(currentNode, sceneManager);
    if (!node)
        return;
    core::vector3df target;
    if (RotationType == ERC_SET_ABSOLUTE)
        target = Vector;
    else if (RotationType == ERC_ROTATE_BY)
        target = node->getRotation() + Vector;
    if (!Animated) {
        node->setRotation(target);
        return;
    }
    const u32 now = getVirtualTime();
    scene::CQueltAnimatorRotation* turn = new scene::CQueltAnimatorRotation(now, target);
    // A negative time from a document counts as 0: the turn never turns.
    turn->setTimedRotation(target, node->getRotation(), now + static_cast<u32>(core::max_(TimeMs, 0)));
    node->addAnimator(turn);
    turn->drop();
}

void CVQActionChangeSceneNodeRotation::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                           io::SAttributeExchangeOptions*) const
{
    out->addEnum("Set rotation type", RotationType, ROTATION_LITERALS);
    Node.serializeAttribute(out, ROTATION_NODE_ATTRIBUTE, sceneManager);
    out->addVector3d("Vector", Vector);
    out->addBool("Rotate Animated", Animated);
    if (Animated)
        out->addInt(ROTATION_TIME_ATTRIBUTE, TimeMs);
}

void CVQActionChangeSceneNodeRotation::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                             io::SAttributeExchangeOptions*)
{
    RotationType = in->getAttributeAsEnumeration("Set rotation type", ROTATION_LITERALS);
    Node.deserializeAttribute(in, ROTATION_NODE_ATTRIBUTE, sceneManager);
    Vector = in->getAttributeAsVector3d(in->findAttribute("Vector"));
    Animated = in->getAttributeAsBool("Rotate Animated");
    if (Animated && in->existsAttribute(ROTATION_TIME_ATTRIBUTE))
        TimeMs = core::max_(in->getAttributeAsInt(ROTATION_TIME_ATTRIBUTE), 0);
}

void CVQActionChangeSceneNodeRotation::serialize(CQueltSerializer* writer)
{
    writer->writeS32(RotationType);
    Node.write(writer);
    writer->writeVector3df(Vector);
    writer->writeS32(Animated ? ROTATION_ANIMATED_BIT : 0);
    if (Animated)
        writer->writeS32(TimeMs);
}

void CVQActionChangeSceneNodeRotation::deserialize(CQueltDeserializer* reader)
{
    RotationType = reader->readS32();
    Node.read(reader);
    reader->readVector3df(Vector);
    if (reader->readS32() & ROTATION_ANIMATED_BIT) {
        Animated = true;
        TimeMs = reader->readS32();
    }
}
