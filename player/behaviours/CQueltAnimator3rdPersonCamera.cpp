#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CMatrix4.h"
#include "engine/core/line3d.h"
#include "engine/core/numberParsing.h"
#include "engine/device/ICursorControl.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/replaceGrabbed.h"

namespace tarn {
namespace scene {

namespace {

const f32 DEFAULT_SMOOTHING_SPEED = 15.f;
const char OBJECT_TO_FOLLOW[] = "Object to Follow";
const char* const FOLLOW_MODE_LITERALS[] = {"Fixed, don't move", "Follow from behind",
                                            "Follow from behind, fixed rotation", nullptr};
// A camera this many offsets from its place jumps there.
const f32 FAR_BEHIND = 2.2f;
// The camera stays this part of the offset short of an obstacle.
const f32 MARGIN_PART = 0.1f;
// Node ids read from "Object to Follow" start above this; 0 keeps the id, others clear it.
const s32 HIGHEST_RESERVED_ID = 9;
const s32 FLAG_COLLIDE_WITH_WORLD = 1;

core::matrix4 rotationDegrees(const core::vector3df& rotation)
{
    core::matrix4 matrix;
    matrix.setEulerRotationDegrees(rotation);
    return matrix;
}

} // namespace

CQueltAnimator3rdPersonCamera::CQueltAnimator3rdPersonCamera(ISceneManager* sceneManager,
                                                             gui::ICursorControl* cursorControl)
    : CursorControl(cursorControl), FollowedNodeId(-1), FollowSmoothingSpeed(DEFAULT_SMOOTHING_SPEED),
      FollowMode(EFM_FOLLOW_FROM_BEHIND), TargetHeight(0.f), World(nullptr), CollideWithWorld(true),
      SceneManager(sceneManager), LastAnimationTime(0), FollowedNode(nullptr), FollowedNodeHeld(false), Resolved(false),
      FirstUpdate(true)
{
    if (CursorControl)
        CursorControl->grab();
}

CQueltAnimator3rdPersonCamera::~CQueltAnimator3rdPersonCamera()
{
    if (CursorControl)
        CursorControl->drop();
    releaseFollowedNode();
    if (World)
        World->drop();
}

s32 CQueltAnimator3rdPersonCamera::getType() const
{
    return EBT_THIRD_PERSON_CAMERA;
}

void CQueltAnimator3rdPersonCamera::replaceSceneNodeId(s32 oldId, s32 newId)
{
    if (FollowedNodeId == oldId)
        FollowedNodeId = newId;
}

void CQueltAnimator3rdPersonCamera::setWorldTriangleSelector(ITriangleSelector* selector)
{
    replaceGrabbed(World, selector);
}

void CQueltAnimator3rdPersonCamera::setFollowedNode(ISceneNode* node)
{
    if (node == FollowedNode)
        return;
    FirstUpdate = true;
    releaseFollowedNode();
    FollowedNode = node;
    if (!node)
        return;
    node->grab();
    FollowedNodeHeld = true;
    FollowedNodeId = node->getID();
}

void CQueltAnimator3rdPersonCamera::releaseFollowedNode()
{
    if (FollowedNodeHeld)
        FollowedNode->drop();
    FollowedNode = nullptr;
    FollowedNodeHeld = false;
}

namespace {

// Compares pointers only: a node no longer above may be gone.
bool isSelfOrAbove(const ISceneNode* candidate, const ISceneNode* node)
{
    for (const ISceneNode* p = node; p; p = p->getParent())
        if (p == candidate)
            return true;
    return false;
}

} // namespace

void CQueltAnimator3rdPersonCamera::checkOwnership(ISceneNode* camera)
{
    const bool above = isSelfOrAbove(FollowedNode, camera);
    if (FollowedNodeHeld && above) {
        FollowedNode->drop();
        FollowedNodeHeld = false;
    } else if (!FollowedNodeHeld && !above) {
        FollowedNode = nullptr;
        Resolved = false;
    }
}

void CQueltAnimator3rdPersonCamera::resolveFollowedNode()
{
    if (ISceneNode* node = SceneManager->getSceneNodeFromId(FollowedNodeId))
        setFollowedNode(node);
    Resolved = true;
}

void CQueltAnimator3rdPersonCamera::startWithNode(ICameraSceneNode* camera, u32 timeMs)
{
    FollowedNode->updateAbsolutePosition();
    camera->updateAbsolutePosition();
    const core::aabbox3df& box = FollowedNode->getBoundingBox();
    LookOffset = core::vector3df(0.f, (box.MaxEdge.Y - box.MinEdge.Y) / 2.f, 0.f);
    LastAnimationTime = timeMs;
    FirstUpdate = false;
}

core::vector3df CQueltAnimator3rdPersonCamera::placeOfFrame(ICameraSceneNode* camera, f32 frameMs) const
{
    const core::vector3df nodePos = FollowedNode->getAbsolutePosition();
    const core::vector3df cameraPos = camera->getPosition();
    switch (FollowMode) {
    case EFM_FOLLOW_FROM_BEHIND: {
        core::vector3df turned = Offset;
        (rotationDegrees(FollowedNode->getRotation()) * rotationDegrees(AdditionalRotationForLooking))
            .rotateVector(turned);
        const core::vector3df desired = nodePos - turned;
        const f32 distance = camera->getAbsolutePosition().getDistanceTo(desired);
        const bool far = Offset.getLength() * FAR_BEHIND < distance;
        if (std::fabs(FollowSmoothingSpeed) <= core::ROUNDING_ERROR || far)
            return desired;
        const f32 step = std::min(distance, std::sqrt(distance) * (frameMs / 1000.f) * FollowSmoothingSpeed);
        core::vector3df way = desired - cameraPos;
        return cameraPos + way.setLength(step);
    }
    case EFM_FOLLOW_FIXED_ROTATION:
        return nodePos - Offset;
    default:
        return cameraPos;
    }
}

core::vector3df CQueltAnimator3rdPersonCamera::keepInSight(ICameraSceneNode* camera, const core::vector3df& place) const
{
    ISceneCollisionManager* collision = SceneManager ? SceneManager->getSceneCollisionManager() : nullptr;
    if (!collision)
        return place;
    const core::vector3df start = camera->getTarget();
    core::vector3df way = place - start;
    const f32 length = way.getLength();
    const f32 margin = Offset.getLength() * MARGIN_PART;
    World->setIgnoredSceneNode(FollowedNode);
    core::vector3df hit;
    core::triangle3df triangle;
    const bool hits = collision->getCollisionPoint(core::line3df(start, place + way.setLength(margin)), World, hit,
                                                   triangle, true);
    World->setIgnoredSceneNode(nullptr);
    if (!hits)
        return place;
    const f32 kept = std::min(length, std::max(hit.getDistanceTo(start), margin) - margin);
    core::vector3df towardsHit = hit - start;
    return start + towardsHit.setLength(kept);
}

void CQueltAnimator3rdPersonCamera::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!hasTypeCode(node, ESNT_AUTHORED_CAMERA))
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
    if (!Resolved && FollowedNodeId != -1 && SceneManager)
        resolveFollowedNode();
    if (FollowedNode)
        checkOwnership(camera);
    if (!FollowedNode)
        return;

    const core::vector3df look = FollowedNode->getAbsolutePosition() + LookOffset;
    camera->setTarget(core::vector3df(look.X, look.Y + TargetHeight, look.Z));
    if (FirstUpdate)
        startWithNode(camera, timeMs);
    if (SceneManager && (isShownInEditor(SceneManager) || SceneManager->getActiveCamera() != camera))
        return;

    if (Offset.equals(core::vector3df())) {
        Offset = FollowedNode->getAbsolutePosition() - camera->getAbsolutePosition();
        rotationDegrees(FollowedNode->getRotation()).inverseRotateVector(Offset);
    }
    const f32 frameMs = static_cast<f32>(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;
    if (FollowMode == EFM_FIXED)
        return;

    core::vector3df place = placeOfFrame(camera, frameMs);
    const core::vector3df cameraPos = camera->getPosition();
    if (place.equals(cameraPos))
        return;
    if (CollideWithWorld && World)
        place = keepInSight(camera, place);
    if (!place.equals(cameraPos))
        camera->setPosition(place);
}

ISceneNodeAnimator* CQueltAnimator3rdPersonCamera::createClone(ISceneNode* /*node*/, ISceneManager* newManager)
{
    CQueltAnimator3rdPersonCamera* clone = new CQueltAnimator3rdPersonCamera(newManager, CursorControl);
    clone->FollowedNodeId = FollowedNodeId;
    clone->FollowSmoothingSpeed = FollowSmoothingSpeed;
    clone->AdditionalRotationForLooking = AdditionalRotationForLooking;
    clone->FollowMode = FollowMode;
    clone->TargetHeight = TargetHeight;
    clone->CollideWithWorld = CollideWithWorld;
    return clone;
}

void CQueltAnimator3rdPersonCamera::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeExchangeOptions* /*options*/) const
{
    ISceneNode* followed = SceneManager ? SceneManager->getSceneNodeFromId(FollowedNodeId) : nullptr;
    const c8* const literals[] = {"", "<select>", followed ? followed->getName() : nullptr, nullptr};
    out->addEnum(OBJECT_TO_FOLLOW, followed ? followed->getName() : "", literals);
    out->addEnum("FollowMode", FollowMode, FOLLOW_MODE_LITERALS);
    out->addVector3d("AdditionalRotationForLooking", AdditionalRotationForLooking);
    if (FollowMode == EFM_FOLLOW_FROM_BEHIND)
        out->addFloat("FollowSmoothingSpeed", FollowSmoothingSpeed);
    out->addFloat("TargetHeight", TargetHeight);
    out->addBool("CollideWithWorld", CollideWithWorld);
}

void CQueltAnimator3rdPersonCamera::deserializeAttributes(io::IAttributes* in,
                                                          io::SAttributeExchangeOptions* /*options*/)
{
    // A node name reads as 0 and keeps the node chosen before.
    const s32 id = core::atoiSaturating(in->getAttributeAsString(OBJECT_TO_FOLLOW).c_str());
    if (id > HIGHEST_RESERVED_ID)
        FollowedNodeId = id;
    else if (id != 0)
        FollowedNodeId = -1;
    const s32 mode = in->getAttributeAsEnumeration("FollowMode", FOLLOW_MODE_LITERALS);
    if (mode >= 0)
        FollowMode = mode;
    AdditionalRotationForLooking = in->getAttributeAsVector3d("AdditionalRotationForLooking");
    if (in->existsAttribute("FollowSmoothingSpeed"))
        FollowSmoothingSpeed = in->getAttributeAsFloat("FollowSmoothingSpeed");
    TargetHeight = in->getAttributeAsFloat("TargetHeight");
    CollideWithWorld = in->getAttributeAsBool("CollideWithWorld");
    Resolved = false;
    if (FollowedNodeId != -1 && SceneManager)
        resolveFollowedNode();
}

void CQueltAnimator3rdPersonCamera::serialize(CQueltSerializer* writer)
{
    writer->writeS32(FollowedNodeId);
    writer->writeVector3df(AdditionalRotationForLooking);
    writer->writeS32(FollowMode);
    writer->writeF32(FollowSmoothingSpeed);
    writer->writeF32(TargetHeight);
    writer->writeS32(CollideWithWorld ? FLAG_COLLIDE_WITH_WORLD : 0);
}

void CQueltAnimator3rdPersonCamera::deserialize(CQueltDeserializer* reader)
{
    FollowedNodeId = reader->readS32();
    reader->readVector3df(AdditionalRotationForLooking);
    FollowMode = reader->readS32();
    FollowSmoothingSpeed = reader->readF32();
    TargetHeight = reader->readF32();
    CollideWithWorld = (reader->readS32() & FLAG_COLLIDE_WITH_WORLD) != 0;
    // Looked up now and again on the first frame.
    if (!Resolved && FollowedNodeId != -1 && SceneManager)
        resolveFollowedNode();
    Resolved = false;
}

} // namespace scene
} // namespace tarn
