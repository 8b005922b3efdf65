#include "player/actions/CVQActionShoot.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/CMatrix4.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/actions/IVQActionHandler.h"
#include "player/actions/SVQNodeReference.h"
#include "player/actions/actionListFields.h"
#include "player/behaviours/CQueltAnimatorFlyStraight.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/sceneGraphUtilities.h"
#include "player/memory/documentAllocations.h"

using namespace tarn;

namespace {

const c8* const BULLET_LITERALS[] = {"Directly hit, no bullet", "Use a scene node clone as bullet", nullptr};
const c8* const SHOOTER_LITERALS[] = {"<select>", "[the current AI or camera]"};
const c8 BULLET_ATTRIBUTE[] = "Bullet";
const c8 BULLET_NODE_ATTRIBUTE[] = "Which SceneNode as Bullet";
const c8 BULLET_SPEED_ATTRIBUTE[] = "BulletSpeed";
const c8 IMPACT_ATTRIBUTE[] = "ActionOnImpact";
const c8 SHOOTER_ATTRIBUTE[] = "Shoot from which SceneNode";
const c8 CAMERA_TARGET_ATTRIBUTE[] = "Shoot to camera target";
const c8 ROTATION_ATTRIBUTE[] = "Additional Shoot Rotation";
const c8 DISPLACEMENT_ATTRIBUTE[] = "ShootPositionDisplacement";

enum E_SHOOT_FLAGS
{
    ESF_SHOOTER = 1,
    ESF_IMPACT_LIST = 2,
    ESF_DISPLACEMENT = 4
};

const f32 NO_DISPLACEMENT = 0.000001f;
// Bullet speeds this close to 0 count as 1 unit per millisecond.
const f32 NO_SPEED = 0.000001f;

scene::CQueltAnimatorGameAI* actorOf(scene::ISceneNode* node)
{
    return node ? findGameActor(node) : nullptr;
}

bool isDisplaced(const core::vector3df& displacement)
{
    return std::fabs(displacement.X) > NO_DISPLACEMENT || std::fabs(displacement.Y) > NO_DISPLACEMENT
           || std::fabs(displacement.Z) > NO_DISPLACEMENT;
}

core::vector3df unitDirection(const core::line3df& line)
{
    core::vector3df direction = line.getVector();
    return direction.normalize();
}

} // namespace

CVQActionShoot::CVQActionShoot(const CVQActionShoot& other)
    : CVQActionBase(other), BulletType(other.BulletType), BulletSpeed(other.BulletSpeed),
      BulletNodeId(other.BulletNodeId), ShooterNodeId(other.ShooterNodeId),
      ShootToCameraTarget(other.ShootToCameraTarget), AdditionalShootRotation(other.AdditionalShootRotation),
      ShootPositionDisplacement(other.ShootPositionDisplacement), Damage(other.Damage),
      WeaponRange(other.WeaponRange), ActionOnImpact(cloneActionList(other.ActionOnImpact))
{
}

CVQActionShoot::~CVQActionShoot()
{
    dropActionList(ActionOnImpact);
}

void CVQActionShoot::setActionOnImpact(IVQActionHandler* list)
{
    replaceActionList(ActionOnImpact, list);
}

void CVQActionShoot::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (!currentNode || !sceneManager)
        return;
    core::array<scene::ISceneNode*> actors;
    collectSceneNodesWithBehaviour(sceneManager, actors, scene::EBT_GAME_AI, nullptr, nullptr);
    core::line3df line;
    scene::ISceneNode* shooter = nullptr;
    if (!findShotLine(currentNode, sceneManager, actors, line, shooter))
        return;
    applyRange(line, sceneManager, actors);
    if (BulletType == EBT_DIRECT_HIT)
        hitDirectly(line, sceneManager, actors, shooter);
    else if (BulletType == EBT_SCENE_NODE_CLONE)
        fireBullet(line, sceneManager, shooter);
}

bool CVQActionShoot::findShotLine(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager,
                                  const core::array<scene::ISceneNode*>& actors, core::line3df& line,
                                  scene::ISceneNode*& shooter) const
{
    if (ShooterNodeId == -1) {
        scene::CQueltAnimatorGameAI* actor = actorOf(currentNode);
        if (actor && actor->isExecutingAttack()) {
            line = actor->getShotLine();
            shooter = currentNode;
            return true;
        }
    } else if (scene::ISceneNode* node = sceneManager->getSceneNodeFromId(ShooterNodeId)) {
        core::vector3df start = node->getBoundingBox().getCenter() + ShootPositionDisplacement;
        node->getAbsoluteTransformation().transformVector(start);
        line = core::line3df(start, findShooterLineEnd(node, start, sceneManager, actors));
        shooter = node;
        return true;
    }
    scene::ICameraSceneNode* camera = sceneManager->getActiveCamera();
    if (!camera)
        return false;
    line = core::line3df(camera->getAbsolutePosition(), camera->getTarget());
    shooter = camera;
    return true;
}

core::vector3df CVQActionShoot::findShooterLineEnd(scene::ISceneNode* shooter, const core::vector3df& start,
                                                   scene::ISceneManager* sceneManager,
                                                   const core::array<scene::ISceneNode*>& actors) const
{
    scene::ICameraSceneNode* camera = ShootToCameraTarget ? sceneManager->getActiveCamera() : nullptr;
    if (camera) {
        core::line3df aim(camera->getAbsolutePosition(), camera->getTarget());
        applyRange(aim, sceneManager, actors);
        findHitActor(aim, sceneManager, actors, shooter);
        return aim.end;
    }
    core::matrix4 additional;
    additional.setEulerRotationDegrees(AdditionalShootRotation);
    core::matrix4 turn;
    turn.setEulerRotationDegrees((shooter->getAbsoluteTransformation() * additional).getRotationDegrees());
    core::vector3df direction(1.f, 0.f, 0.f);
    turn.rotateVector(direction);
    return start + direction;
}

void CVQActionShoot::applyRange(core::line3df& line, scene::ISceneManager* sceneManager,
                                const core::array<scene::ISceneNode*>& actors) const
{
    const core::vector3df direction = unitDirection(line);
    line.end = line.start + direction * WeaponRange;
    scene::CQueltAnimatorGameAI* first = actors.empty() ? nullptr : actorOf(actors[0]);
    scene::ITriangleSelector* world = first ? first->getWorldTriangleSelector() : nullptr;
    if (!world)
        return;
    const f32 distance = scene::CQueltAnimatorOnClick::getWorldCollisionDistance(sceneManager, line, world);
    if (WeaponRange > distance)
        line.end = line.start + direction * distance;
}

scene::ISceneNode* CVQActionShoot::findHitActor(core::line3df& line, scene::ISceneManager* sceneManager,
                                                const core::array<scene::ISceneNode*>& actors,
                                                scene::ISceneNode* shooter) const
{
    scene::ISceneNode* hit = nullptr;
    f32 nearest = WeaponRange;
    for (u32 i = 0; i < actors.size(); ++i) {
        scene::CQueltAnimatorGameAI* actor = actorOf(actors[i]);
        if (actors[i] == shooter || !actor || !actor->isAlive())
            continue;
        f32 distance = 0.f;
        if (scene::CQueltAnimatorOnClick::isNodeHitByRay(sceneManager, actors[i], line, false, false, nullptr,
                                                         &distance)
            && distance < nearest) {
            nearest = distance;
            hit = actors[i];
        }
    }
    if (hit)
        line.end = line.start + unitDirection(line) * nearest;
    return hit;
}

void CVQActionShoot::hitDirectly(const core::line3df& line, scene::ISceneManager* sceneManager,
                                 const core::array<scene::ISceneNode*>& actors, scene::ISceneNode* shooter) const
{
    core::line3df shot(line);
    scene::ISceneNode* hit = findHitActor(shot, sceneManager, actors, shooter);
    if (!hit)
        return;
    sceneManager->getParameters()->setAttribute(BULLET_IMPACT_PARAMETER, shot.end);
    if (scene::CQueltAnimatorGameAI* actor = actorOf(hit))
        actor->takeDamage(Damage, hit);
}

// A bullet shot where allocations count for a document (a copy's behaviour acts) flies only
// while the document has room for it, its flight and its place among the root's children: an
// allocation past the bound is refused before it is made, and no bullet flies.
void CVQActionShoot::fireBullet(const core::line3df& line, scene::ISceneManager* sceneManager,
                                scene::ISceneNode* shooter) const
{
    scene::ISceneNode* root = sceneManager->getRootSceneNode();
    scene::ISceneNode* bullet = BulletNodeId == -1 ? nullptr : sceneManager->getSceneNodeFromId(BulletNodeId);
    if (!bullet)
        return;
    scene::ISceneNode* copy = nullptr;
    try {
        const CBoundRefusal refusing(core::CAllocationOwner::current());
        copy = bullet->clone(root, sceneManager);
        if (copy)
            launchBullet(copy, line, sceneManager, shooter);
    } catch (const std::bad_alloc&) {
        if (copy)
            copy->remove();
    }
}

void CVQActionShoot::launchBullet(scene::ISceneNode* copy, const core::line3df& line,
                                  scene::ISceneManager* sceneManager, scene::ISceneNode* shooter) const
{
    copy->setPosition(line.start);
    copy->updateAbsolutePosition();
    copy->setVisible(true);
    copy->setID(-1);
    copy->setName("");
    copy->setRotation(line.getVector().getRotationTowards());
    const f32 speed = std::fabs(BulletSpeed) <= NO_SPEED ? 1.f : BulletSpeed;
    // A negative or unreadable flight time is none at all.
    const s32 flightMs = std::max(0, core::truncateToS32(line.getLength() / speed));
    scene::CQueltAnimatorFlyStraight* flight =
        new scene::CQueltAnimatorFlyStraight(line.start, line.end, static_cast<u32>(flightMs), false, getVirtualTime(),
                                             true, false, true, sceneManager);
    flight->setBulletTest(shooter, Damage);
    flight->setActionWhenDone(ActionOnImpact);
    dropIfThrows(flight, [&] { copy->addAnimator(flight); });
    flight->drop();
}

void CVQActionShoot::replaceSceneNodeId(s32 oldId, s32 newId)
{
    if (ShooterNodeId == oldId)
        ShooterNodeId = newId;
}

void CVQActionShoot::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                         io::SAttributeExchangeOptions*) const
{
    const bool bullet = BulletType == EBT_SCENE_NODE_CLONE;
    out->addEnum(BULLET_ATTRIBUTE, BulletType, BULLET_LITERALS);
    if (bullet) {
        serializeNodeIdAttribute(out, BULLET_NODE_ATTRIBUTE, BulletNodeId, sceneManager);
        out->addFloat(BULLET_SPEED_ATTRIBUTE, BulletSpeed);
    }
    out->addInt("Damage", Damage);
    out->addFloat("WeaponRange", WeaponRange);
    if (bullet)
        serializeActionListAttribute(out, IMPACT_ATTRIBUTE, ActionOnImpact);
    serializeNodeIdAttribute(out, SHOOTER_ATTRIBUTE, ShooterNodeId, sceneManager, SHOOTER_LITERALS, 2, 1);
    if (!sceneManager || ShooterNodeId == -1 || !sceneManager->getSceneNodeFromId(ShooterNodeId))
        return;
    out->addBool(CAMERA_TARGET_ATTRIBUTE, ShootToCameraTarget);
    if (!ShootToCameraTarget)
        out->addVector3d(ROTATION_ATTRIBUTE, AdditionalShootRotation);
    out->addVector3d(DISPLACEMENT_ATTRIBUTE, ShootPositionDisplacement);
}

void CVQActionShoot::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                           io::SAttributeExchangeOptions*)
{
    BulletType = in->getAttributeAsEnumeration(BULLET_ATTRIBUTE, BULLET_LITERALS);
    if (in->existsAttribute(BULLET_NODE_ATTRIBUTE)) {
        const s32 kept = BulletType == EBT_SCENE_NODE_CLONE ? BulletNodeId : -1;
        BulletNodeId = deserializeNodeIdAttribute(in, BULLET_NODE_ATTRIBUTE, kept, sceneManager);
    }
    if (in->existsAttribute(BULLET_SPEED_ATTRIBUTE))
        BulletSpeed = in->getAttributeAsFloat(BULLET_SPEED_ATTRIBUTE);
    WeaponRange = in->getAttributeAsFloat("WeaponRange");
    Damage = in->getAttributeAsInt("Damage");
    deserializeActionListAttribute(in, IMPACT_ATTRIBUTE, ActionOnImpact);
    ShooterNodeId = deserializeNodeIdAttribute(in, SHOOTER_ATTRIBUTE, ShooterNodeId, sceneManager);
    if (ShooterNodeId != -1) {
        if (in->existsAttribute(CAMERA_TARGET_ATTRIBUTE))
            ShootToCameraTarget = in->getAttributeAsBool(CAMERA_TARGET_ATTRIBUTE);
        if (in->existsAttribute(ROTATION_ATTRIBUTE))
            AdditionalShootRotation = in->getAttributeAsVector3d(ROTATION_ATTRIBUTE);
    }
    if (in->existsAttribute(DISPLACEMENT_ATTRIBUTE))
        ShootPositionDisplacement = in->getAttributeAsVector3d(DISPLACEMENT_ATTRIBUTE);
}

void CVQActionShoot::serialize(CQueltSerializer* writer)
{
    writer->writeS32(BulletType);
    writer->writeS32(Damage);
    writer->writeF32(BulletSpeed);
    writer->writeS32(BulletNodeId);
    writer->writeF32(WeaponRange);
    s32 flags = 0;
    if (ShooterNodeId != -1)
        flags |= ESF_SHOOTER;
    if (ActionOnImpact)
        flags |= ESF_IMPACT_LIST;
    if (isDisplaced(ShootPositionDisplacement))
        flags |= ESF_DISPLACEMENT;
    writer->writeS32(flags);
    if (flags & ESF_SHOOTER) {
        writer->writeS32(ShooterNodeId);
        writer->writeBool(ShootToCameraTarget);
        writer->writeVector3df(AdditionalShootRotation);
    }
    if (flags & ESF_IMPACT_LIST)
        writeActionList(writer, ActionOnImpact);
    if (flags & ESF_DISPLACEMENT)
        writer->writeVector3df(ShootPositionDisplacement);
}

void CVQActionShoot::deserialize(CQueltDeserializer* reader)
{
    BulletType = reader->readS32();
    Damage = reader->readS32();
    BulletSpeed = reader->readF32();
    BulletNodeId = reader->readS32();
    WeaponRange = reader->readF32();
    const s32 flags = reader->readS32();
    if (flags & ESF_SHOOTER) {
        ShooterNodeId = reader->readS32();
        ShootToCameraTarget = reader->readBool();
        reader->readVector3df(AdditionalShootRotation);
    }
    if (flags & ESF_IMPACT_LIST)
        readActionList(reader, ActionOnImpact);
    if (flags & ESF_DISPLACEMENT)
        reader->readVector3df(ShootPositionDisplacement);
}
