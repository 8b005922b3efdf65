#include "player/actions/SVQMoveSettings.h"

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/behaviours/CQueltAnimatorFlyStraight.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const u32 POSITION_TYPE_COUNT = 6;

// The literals of the first count types, null-terminated.
struct SPositionLiterals
{
    explicit SPositionLiterals(u32 count)
    {
        static const char* const names[POSITION_TYPE_COUNT] = {
            "Set fixed 3D Position",          "Move by a vector",
            "Set relative to a scene node",   "Move by vector into facing direction",
            "Set to random position in area", "Set relative to last bullet impact"};
        for (u32 i = 0; i < count && i < POSITION_TYPE_COUNT; ++i)
            Literals[i] = names[i];
    }

    const char* Literals[POSITION_TYPE_COUNT + 1] = {};
};

const char* const TYPE_ATTRIBUTE = "Set position type";
const char* const RELATIVE_ATTRIBUTE = "Relative to which SceneNode";
const char* const ANIMATED_ATTRIBUTE = "Move Animated";
const char* const TIME_ATTRIBUTE = "Time to move (ms)";
const s32 ANIMATED_BIT = 1;

} // namespace

core::vector3df SVQMoveSettings::relativeTarget(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager,
                                                const core::vector3df& target) const
{
    scene::ISceneNode* node = Relative.resolve(currentNode, sceneManager);
    return node ? node->getPosition() + Vector : target;
}

void SVQMoveSettings::addFlight(scene::ISceneNode* node, const core::vector3df& start, const core::vector3df& target,
                                bool moveCameraTarget) const
{
    scene::CQueltAnimatorFlyStraight* flight = new scene::CQueltAnimatorFlyStraight(
        start, target, static_cast<u32>(TimeMs), false, getVirtualTime(), true, moveCameraTarget, true, nullptr);
    node->addAnimator(flight);
    flight->drop();
}

void SVQMoveSettings::serializeTypeAttribute(io::IAttributes* out, u32 literalCount) const
{
    out->addEnum(TYPE_ATTRIBUTE, PositionType, SPositionLiterals(literalCount).Literals);
}

void SVQMoveSettings::deserializeTypeAttribute(io::IAttributes* in, u32 literalCount)
{
    PositionType = in->getAttributeAsEnumeration(TYPE_ATTRIBUTE, SPositionLiterals(literalCount).Literals);
}

bool SVQMoveSettings::deserializeVectorAttribute(io::IAttributes* in)
{
    s32 index = in->findAttribute("Vector");
    if (index < 0)
        index = in->findAttribute("Position");
    if (index < 0)
        return false;
    Vector = in->getAttributeAsVector3d(index);
    return true;
}

void SVQMoveSettings::serializeTimingAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager) const
{
    if (PositionType == EPC_SET_RELATIVE_TO_NODE)
        Relative.serializeAttribute(out, RELATIVE_ATTRIBUTE, sceneManager);
    out->addBool(ANIMATED_ATTRIBUTE, Animated);
    if (Animated)
        out->addInt(TIME_ATTRIBUTE, TimeMs);
}

void SVQMoveSettings::deserializeTimingAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager)
{
    if (in->existsAttribute(RELATIVE_ATTRIBUTE))
        Relative.deserializeAttribute(in, RELATIVE_ATTRIBUTE, sceneManager);
    Animated = in->getAttributeAsBool(ANIMATED_ATTRIBUTE);
    if (Animated && in->existsAttribute(TIME_ATTRIBUTE))
        TimeMs = core::max_(in->getAttributeAsInt(TIME_ATTRIBUTE), 0);
}

void SVQMoveSettings::writeTiming(CQueltSerializer* writer) const
{
    writer->writeBool(Relative.CurrentNode);
    writer->writeS32(Relative.Id);
    writer->writeS32(Animated ? ANIMATED_BIT : 0);
    if (Animated)
        writer->writeS32(TimeMs);
}

void SVQMoveSettings::readTiming(CQueltDeserializer* reader)
{
    Relative.CurrentNode = reader->readBool();
    Relative.Id = reader->readS32();
    if (reader->readS32() & ANIMATED_BIT) {
        Animated = true;
        TimeMs = reader->readS32();
    }
}
