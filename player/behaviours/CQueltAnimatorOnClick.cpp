#include "player/behaviours/CQueltAnimatorOnClick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/sceneGraphUtilities.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQueltHotspotNode.h"

namespace tarn {
namespace scene {

namespace {

// A release older than this at the next frame is ignored.
const u32 CLICK_LIFETIME_MS = 1500;
// The distance to the world when there is no world geometry to hit.
const f32 NO_WORLD_DISTANCE = 1.0e12f;

// The ray in the node's object space meets the node's own bounding box.
bool rayMeetsBox(ISceneNode* node, const core::line3df& ray)
{
    core::matrix4 toObject;
    if (!node->getAbsoluteTransformation().getInverse(toObject))
        return false;
    core::line3df objectRay(ray);
    toObject.transformVector(objectRay.start);
    toObject.transformVector(objectRay.end);
    return node->getBoundingBox().intersectsWithLine(objectRay);
}

// The authored mesh's triangle selector, made from its mesh when it has none yet and the
// owner of what the pass allocates has room for its triangles (until then there is none).
ITriangleSelector* getMeshSelector(ISceneManager* sceneManager, ISceneNode* node)
{
    if (ITriangleSelector* selector = node->getTriangleSelector())
        return selector;
    IMeshSceneNode* meshNode = dynamic_cast<IMeshSceneNode*>(node);
    if (!meshNode || !meshNode->getMesh())
        return nullptr;
    const u64 triangles = static_cast<u64>(sceneManager->getMeshManipulator()->countTriangles(meshNode->getMesh()));
    if (!core::CAllocationOwner::allows(triangles * sizeof(core::triangle3df)))
        return nullptr;
    ITriangleSelector* selector = sceneManager->createTriangleSelector(meshNode->getMesh(), node);
    if (!selector)
        return nullptr;
    node->setTriangleSelector(selector);
    selector->drop();
    return selector;
}

f32 distanceToBoxCentre(ISceneNode* node, const core::line3df& ray)
{
    return ray.start.getDistanceTo(node->getTransformedBoundingBox().getCenter());
}

bool isTriangleHit(ISceneManager* sceneManager, ISceneNode* node, ITriangleSelector* selector,
                   const core::line3df& ray, bool rejectOccluded, ITriangleSelector* worldSelector, f32& distance)
{
    core::vector3df hit;
    core::triangle3df triangle;
    if (!sceneManager->getSceneCollisionManager()->getCollisionPoint(ray, selector, hit, triangle, true))
        return false;
    if (!rejectOccluded) {
        distance = distanceToBoxCentre(node, ray);
        return true;
    }
    distance = ray.start.getDistanceTo(hit);
    const core::line3df toHit(ray.start, hit);
    return distance <= CQueltAnimatorOnClick::getWorldCollisionDistance(sceneManager, toHit, worldSelector);
}

// The box stands for the node: occluded only when the world is nearer than the box centre
// less the box's largest half extent times sqrt 2.
bool isBoxHit(ISceneManager* sceneManager, ISceneNode* node, const core::line3df& ray, bool rejectOccluded,
              ITriangleSelector* worldSelector, f32& distance)
{
    if (!rejectOccluded) {
        distance = distanceToBoxCentre(node, ray);
        return true;
    }
    const core::aabbox3df box = node->getTransformedBoundingBox();
    const core::vector3df half = box.getExtent() * 0.5f;
    const f32 r = std::max(half.X, std::max(half.Y, half.Z));
    const core::vector3df centre = box.getCenter();
    const core::line3df toCentre(ray.start, centre);
    const f32 world = CQueltAnimatorOnClick::getWorldCollisionDistance(sceneManager, toCentre, worldSelector);
    distance = ray.start.getDistanceTo(centre) - std::sqrt(2.f * r * r);
    return distance <= world;
}

} // namespace

CQueltAnimatorOnClick::CQueltAnimatorOnClick(ISceneManager* sceneManager, ISceneNode* node)
    : CQueltActionTrigger(sceneManager), Node(nullptr), Registered(false), ClickTime(0), ClickFrame(0), ClickPosition(0, 0),
      BoundingBoxTestOnly(false), NoClickWhenOccluded(true), WorldSelector(nullptr)
{
    if (node && sceneManager)
        CQueltAnimatorOnClick::setNode(node);
}

CQueltAnimatorOnClick::~CQueltAnimatorOnClick()
{
    if (WorldSelector)
        WorldSelector->drop();
}

void CQueltAnimatorOnClick::setNode(ISceneNode* node)
{
    Node = node;
    updateEventRegistration(SceneManager, this, node != nullptr, Registered);
}

// A release while the node is hidden is dropped: the scene does not animate a hidden node,
// so it would otherwise fire when the node is shown again. The node is looked for in the
// scene before it is touched, as it may be gone.
bool CQueltAnimatorOnClick::OnEvent(const SEvent& event)
{
    if (Node && event.EventType == EVENT_MOUSE_INPUT && event.MouseInput.Event == MOUSE_LEFT_RELEASED
        && isSceneNodeShown(SceneManager, Node)) {
        ClickTime = getRealTime();
        ClickFrame = SceneManager->getFrameNumber();
        ClickPosition = core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y);
    }
    return false;
}

void CQueltAnimatorOnClick::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (node != Node || !Registered)
        setNode(node);
    if (ClickTime == 0 || getRealTime() - ClickTime >= CLICK_LIFETIME_MS)
        return;
    ClickTime = 0;
    // A frame that passed since the release without animating this node had it hidden.
    if (SceneManager->getFrameNumber() - ClickFrame > 1)
        return;
    if (node && node->isVisible() && isNodeHit(node, ClickPosition))
        runAction(node);
}

bool CQueltAnimatorOnClick::isNodeHit(ISceneNode* node, const core::position2d<s32>& p)
{
    if (!node || !SceneManager)
        return false;
    const s32 type = node->getType();
    if (type == static_cast<s32>(ESNT_HOTSPOT)) {
        const CQueltHotspotNode* hotspot = dynamic_cast<CQueltHotspotNode*>(node);
        core::rect<s32> drawn;
        return hotspot && hotspot->getDrawnRectangle(drawn) && drawn.isPointInside(p);
    }
    if (is2DSceneNodeType(type)) {
        const CQuelt2DOverlayNode* overlay = dynamic_cast<CQuelt2DOverlayNode*>(node);
        return overlay && overlay->getScreenRectangle(false).isPointInside(p);
    }
    const core::line3df ray = SceneManager->getSceneCollisionManager()->getRayFromScreenCoordinates(p);
    return isNodeHitByRay(SceneManager, node, ray, BoundingBoxTestOnly, NoClickWhenOccluded, WorldSelector);
}

bool CQueltAnimatorOnClick::isNodeHitByRay(ISceneManager* sceneManager, ISceneNode* node, const core::line3df& ray,
                                           bool boxOnly, bool rejectOccluded, ITriangleSelector* worldSelector,
                                           f32* outDistance)
{
    if (!node || !rayMeetsBox(node, ray))
        return false;
    f32 distance = 0.f;
    ITriangleSelector* selector = nullptr;
    if (!boxOnly && node->getType() == static_cast<E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH)) {
        // A selector refused for room is no hit: the box would stand for triangles it may miss.
        const u64 refusedBefore = core::CAllocationOwner::refusals();
        selector = getMeshSelector(sceneManager, node);
        if (!selector && core::CAllocationOwner::refusals() != refusedBefore)
            return false;
    }
    const bool hit = selector
                         ? isTriangleHit(sceneManager, node, selector, ray, rejectOccluded, worldSelector, distance)
                         : isBoxHit(sceneManager, node, ray, rejectOccluded, worldSelector, distance);
    if (hit && outDistance)
        *outDistance = distance;
    return hit;
}

f32 CQueltAnimatorOnClick::getWorldCollisionDistance(ISceneManager* sceneManager, const core::line3df& segment,
                                                     ITriangleSelector* worldSelector)
{
    if (!worldSelector)
        return NO_WORLD_DISTANCE;
    core::vector3df point;
    core::triangle3df triangle;
    if (!sceneManager->getSceneCollisionManager()->getCollisionPoint(segment, worldSelector, point, triangle, true))
        return NO_WORLD_DISTANCE;
    return segment.start.getDistanceTo(point);
}

void CQueltAnimatorOnClick::setWorldTriangleSelector(ITriangleSelector* selector)
{
    if (selector)
        selector->grab();
    if (WorldSelector)
        WorldSelector->drop();
    WorldSelector = selector;
}

ISceneNodeAnimator* CQueltAnimatorOnClick::createClone(ISceneNode* node, ISceneManager* newManager)
{
    CQueltAnimatorOnClick* clone = new CQueltAnimatorOnClick(newManager, node);
    return finishClone(clone, [&] {
        clone->BoundingBoxTestOnly = BoundingBoxTestOnly;
        clone->NoClickWhenOccluded = NoClickWhenOccluded;
        cloneActionInto(*clone);
    });
}

s32 CQueltAnimatorOnClick::getType() const
{
    return EBT_ON_CLICK;
}

void CQueltAnimatorOnClick::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* /*options*/) const
{
    out->addBool("BoundingBoxTestOnly", BoundingBoxTestOnly);
    out->addBool("NoClickWhenOccluded", NoClickWhenOccluded);
    serializeActionAttribute(out);
}

void CQueltAnimatorOnClick::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    BoundingBoxTestOnly = in->getAttributeAsBool("BoundingBoxTestOnly");
    NoClickWhenOccluded = in->getAttributeAsBool("NoClickWhenOccluded");
    deserializeActionAttribute(in);
}

void CQueltAnimatorOnClick::serialize(CQueltSerializer* writer)
{
    writer->writeBool(BoundingBoxTestOnly);
    writer->writeBool(NoClickWhenOccluded);
    writeActionTail(writer);
}

void CQueltAnimatorOnClick::deserialize(CQueltDeserializer* reader)
{
    BoundingBoxTestOnly = reader->readBool();
    NoClickWhenOccluded = reader->readBool();
    readActionTail(reader);
}

} // namespace scene
} // namespace tarn
