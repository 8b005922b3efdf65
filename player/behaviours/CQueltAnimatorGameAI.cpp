#include "player/behaviours/CQueltAnimatorGameAI.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnRandom.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/ISkinnedMesh.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/actions/CVQActionShoot.h"
#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionListFields.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourAnimations.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/sceneGraphUtilities.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/replaceGrabbed.h"

namespace tarn {
namespace scene {

namespace {

const s32 DEFAULT_HEALTH = 100;
const f32 DEFAULT_MOVEMENT_SPEED = 50.f;
const f32 DEFAULT_ACTIVATION_RADIUS = 200.f;
const f32 DEFAULT_PATROL_RADIUS = 150.f;
const s32 DEFAULT_PATROL_WAIT_MS = 4000;
const s32 DEFAULT_TURN_TIME_MS = 500;
const c8 DEFAULT_TAGS[] = "anyactor";
// Frames further apart than this count as this long.
const u32 LONGEST_FRAME_MS = 500;
// A wait stored without its own value when the actor cannot move.
const s32 STILL_PATROL_WAIT_MS = 10000;
const s32 DEFAULT_ATTACK_MS = 500;
const f32 NO_NODE_ARRIVAL_RADIUS = 10.f;
const f32 DEFAULT_WEAPON_RANGE = 1000.f;
const u32 SEARCH_PAUSE_MS = 500;
const s32 SEARCH_SPREAD_MS = 1000;
const s32 PATROL_STEPS = 1000;
const f32 RADIANS_TO_DEGREES = 57.29578f;
const s32 HAS_PATROL_WAIT = 1;

const c8* const MODE_LITERALS[] = {"This is the Player", "Stand Still", "Randomly Patrol", "Walk along a Path",
                                   nullptr};
const c8* const ANIMATION_ATTRIBUTES[] = {"StandAnimation", "WalkAnimation", "DieAnimation", "AttackAnimation"};
const c8* const LIST_ATTRIBUTES[] = {"ActionOnAttack", "ActionOnActivate", "ActionOnHit", "ActionOnDie"};
const c8 PATH_ATTRIBUTE[] = "PathToFollow";
const c8 TRIMMED[] = " \t\n\r";

// How well an animation name fits each role, by E_ACTOR_ANIMATION.
const SAnimationNameRule STAND_NAMES[] = {{"stand", true, 100}, {"stand", false, 10}};
const SAnimationNameRule WALK_NAMES[] = {{"walk", true, 100}, {"walk", false, 10}, {"run", false, 5}};
const SAnimationNameRule DIE_NAMES[] = {{"die", false, 1}};
const SAnimationNameRule ATTACK_NAMES[] = {
    {"attack", true, 100}, {"pistol_shot", true, 90}, {"shoot", false, 80}, {"attack", false, 10}};

core::quaternion orientationOfDegrees(const core::vector3df& degrees)
{
    const core::vector3df radians = degrees * core::DEGTORAD;
    return core::quaternion(radians.X, radians.Y, radians.Z);
}

core::vector3df boxCentreOf(ISceneNode* node)
{
    return node->getTransformedBoundingBox().getCenter();
}

// The node's animation speed in frames per millisecond: the engine node keeps frames per second.
f32 framesPerMs(IAnimatedMeshSceneNode* node)
{
    const f32 speed = node->getAnimationSpeed();
    return hasTypeCode(node, ESNT_AUTHORED_ANIMATED_MESH) ? speed : speed * 0.001f;
}

} // namespace

CQueltAnimatorGameAI::CQueltAnimatorGameAI(ISceneManager* sceneManager, ITriangleSelector* worldSelector,
                                           ISceneNode* node)
    : Mode(EAM_RANDOM_PATROL), MovementSpeed(DEFAULT_MOVEMENT_SPEED), ActivationRadius(DEFAULT_ACTIVATION_RADIUS),
      CanFly(false), Tags(DEFAULT_TAGS), AttacksActorsWithTags(DEFAULT_TAGS), PatrolRadius(DEFAULT_PATROL_RADIUS),
      PatrolWaitTimeMs(DEFAULT_PATROL_WAIT_MS), TurnTimeMs(DEFAULT_TURN_TIME_MS), PathToFollow(-1),
      SceneManager(sceneManager), Node(nullptr), WorldSelector(nullptr), Lists(), Health(DEFAULT_HEALTH),
      State(EAS_IDLE), NextSearchTime(0), LastPatrolTime(0), PhaseStart(0), PhaseElapsed(0), PhaseLength(0),
      AttackActionDone(false), Activated(false), ExecutingAttack(false),
      ShotLine(core::vector3df(0.f, 0.f, 0.f), core::vector3df(1.f, 1.f, 1.f)), PathIndex(0), LastTime(0)
{
    replaceGrabbed(WorldSelector, worldSelector);
    setNode(node);
}

CQueltAnimatorGameAI::~CQueltAnimatorGameAI()
{
    replaceGrabbed(WorldSelector, static_cast<ITriangleSelector*>(nullptr));
    for (IVQActionHandler*& list : Lists)
        dropActionList(list);
}

void CQueltAnimatorGameAI::setActionList(E_ACTOR_LIST which, IVQActionHandler* list)
{
    replaceActionList(Lists[which], list);
}

void CQueltAnimatorGameAI::setWorldTriangleSelector(ITriangleSelector* selector)
{
    replaceGrabbed(WorldSelector, selector);
    LastTime = getVirtualTime();
}

void CQueltAnimatorGameAI::setNode(ISceneNode* node)
{
    Node = node;
    if (node) {
        node->updateAbsolutePosition();
        Home = node->getAbsolutePosition();
    }
    LastTime = getVirtualTime();
    if (isShownInEditor(SceneManager))
        guessAnimationNames();
}

void CQueltAnimatorGameAI::guessAnimationNames()
{
    ISkinnedMesh* mesh = skinnedMeshOf(Node);
    if (!mesh)
        return;
    if (Animations[EAA_STAND].size() == 0)
        Animations[EAA_STAND] = guessAnimationName(mesh, STAND_NAMES, 2);
    if (Animations[EAA_WALK].size() == 0)
        Animations[EAA_WALK] = guessAnimationName(mesh, WALK_NAMES, 3);
    if (Animations[EAA_DIE].size() == 0)
        Animations[EAA_DIE] = guessAnimationName(mesh, DIE_NAMES, 1, true);
    if (Animations[EAA_ATTACK].size() == 0)
        Animations[EAA_ATTACK] = guessAnimationName(mesh, ATTACK_NAMES, 4);
}

void CQueltAnimatorGameAI::restart()
{
    Node = nullptr;
    LastTime = getVirtualTime();
}

void CQueltAnimatorGameAI::animateNode(ISceneNode* node, u32 timeMs)
{
    if (node != Node)
        setNode(node);
    if (!SceneManager || isShownInEditor(SceneManager) || !Node)
        return;
    const u32 elapsed = std::min(timeMs - LastTime, LONGEST_FRAME_MS);
    LastTime = timeMs;
    const core::vector3df position = Node->getAbsolutePosition();
    switch (State) {
    case EAS_MOVING:
        move(timeMs, elapsed, position);
        break;
    case EAS_ATTACKING:
        attack(timeMs, elapsed, position);
        break;
    case EAS_IDLE:
        idle(timeMs, position);
        break;
    default:
        break;
    }
}

void CQueltAnimatorGameAI::move(u32 timeMs, u32 elapsed, const core::vector3df& position)
{
    const core::vector3df toGoal = Goal - position;
    if (toGoal.getLength() < getArrivalRadius()) {
        State = EAS_IDLE;
        playAnimation(EAA_STAND);
        return;
    }
    const f32 speedPerMs = MovementSpeed / 1000.f;
    // Covering less than half the expected distance means something blocks the way.
    if (PhaseElapsed > 2 && speedPerMs * PhaseElapsed > 2.f * PhaseOrigin.getDistanceTo(position)) {
        State = EAS_IDLE;
        playAnimation(EAA_STAND);
        turnTowards(timeMs - PhaseStart, toGoal, TurnTimeMs);
        return;
    }
    PhaseElapsed += static_cast<s32>(elapsed);
    core::vector3df step = toGoal;
    step.setLength(speedPerMs * static_cast<f32>(elapsed));
    Node->setPosition(Node->getPosition() + step);
    turnTowards(timeMs - PhaseStart, toGoal, TurnTimeMs);
}

void CQueltAnimatorGameAI::attack(u32 timeMs, u32 elapsed, const core::vector3df& position)
{
    PhaseElapsed += static_cast<s32>(elapsed);
    if (!AttackActionDone && PhaseElapsed > PhaseLength / 2) {
        ExecutingAttack = true;
        runList(EAL_ON_ATTACK);
        ExecutingAttack = false;
        AttackActionDone = true;
    }
    if (PhaseElapsed > PhaseLength) {
        State = EAS_IDLE;
        return;
    }
    turnTowards(timeMs - PhaseStart, Goal - position, std::min(TurnTimeMs, PhaseLength));
}

void CQueltAnimatorGameAI::idle(u32 timeMs, const core::vector3df& position)
{
    if (Mode == EAM_PLAYER)
        return;
    ISceneNode* enemy = findTarget(timeMs, position);
    if (!enemy) {
        patrol(timeMs, position);
        return;
    }
    const f32 range = getWeaponRange();
    if (!Activated) {
        Activated = true;
        runList(EAL_ON_ACTIVATE);
    }
    if (range > enemy->getAbsolutePosition().getDistanceTo(position) && isInSight(enemy))
        startAttack(timeMs, enemy, position);
    else
        startMoving(timeMs, enemy->getAbsolutePosition(), position);
}

void CQueltAnimatorGameAI::patrol(u32 timeMs, const core::vector3df& position)
{
    if (Mode != EAM_RANDOM_PATROL && Mode != EAM_FOLLOW_PATH)
        return;
    if (LastPatrolTime != 0 && timeMs <= LastPatrolTime + static_cast<u32>(PatrolWaitTimeMs))
        return;
    core::vector3df destination;
    if (Mode == EAM_FOLLOW_PATH) {
        if (CQueltPathSceneNode* path = static_cast<CQueltPathSceneNode*>(findPath())) {
            if (PathIndex < 0 || static_cast<u32>(PathIndex) >= path->getPointCount())
                PathIndex = 0;
            destination = path->getPointAbsolute(PathIndex);
        }
        ++PathIndex;
    } else {
        LastPatrolTime = timeMs;
        f32 offsets[3];
        for (f32& offset : offsets)
            offset = (static_cast<f32>(nextRandom() % PATROL_STEPS) / PATROL_STEPS - 0.5f) * PatrolRadius;
        destination = Home + core::vector3df(offsets[0], offsets[1], offsets[2]);
        if (!CanFly)
            destination.Y = Home.Y;
    }
    if (destination.getDistanceTo(position) >= getArrivalRadius())
        startMoving(timeMs, destination, position);
}

ISceneNode* CQueltAnimatorGameAI::findPath() const
{
    if (PathToFollow == -1)
        return nullptr;
    ISceneNode* path = SceneManager->getSceneNodeFromId(PathToFollow);
    return hasTypeCode(path, ESNT_PATH) ? path : nullptr;
}

void CQueltAnimatorGameAI::startAttack(u32 timeMs, ISceneNode* enemy, const core::vector3df& position)
{
    ShotLine = core::line3df(boxCentreOf(Node), boxCentreOf(enemy));
    State = EAS_ATTACKING;
    Goal = enemy->getAbsolutePosition();
    PhaseOrigin = position;
    PhaseStart = timeMs;
    PhaseElapsed = 0;
    AttackActionDone = false;
    PhaseLength = playAnimation(EAA_ATTACK);
    if (PhaseLength <= 0)
        PhaseLength = DEFAULT_ATTACK_MS;
}

void CQueltAnimatorGameAI::startMoving(u32 timeMs, const core::vector3df& goal, const core::vector3df& position)
{
    State = EAS_MOVING;
    Goal = goal;
    PhaseOrigin = position;
    PhaseStart = timeMs;
    PhaseElapsed = 0;
    playAnimation(EAA_WALK);
}

f32 CQueltAnimatorGameAI::getWeaponRange() const
{
    IVQActionHandler* attack = Lists[EAL_ON_ATTACK];
    IVQAction* action = attack ? attack->getActionByType(EACT_SHOOT) : nullptr;
    const CVQActionShoot* shoot = dynamic_cast<CVQActionShoot*>(action);
    return shoot ? shoot->getWeaponRange() : DEFAULT_WEAPON_RANGE;
}

ISceneNode* CQueltAnimatorGameAI::findTarget(u32 timeMs, const core::vector3df& position)
{
    if (ActivationRadius <= 0.f || !Node || AttacksActorsWithTags.size() == 0 || !SceneManager)
        return nullptr;
    if (NextSearchTime != 0 && timeMs <= NextSearchTime)
        return nullptr;
    f32 best = ActivationRadius;
    ISceneNode* found = nullptr;
    searchTarget(SceneManager->getRootSceneNode(), position, best, found);
    NextSearchTime = timeMs + SEARCH_PAUSE_MS + static_cast<u32>(nextRandom() % SEARCH_SPREAD_MS);
    return found;
}

void CQueltAnimatorGameAI::searchTarget(ISceneNode* node, const core::vector3df& position, f32& best,
                                        ISceneNode*& found) const
{
    if (!node || !node->isVisible())
        return;
    const f32 distance = position.getDistanceTo(node->getAbsolutePosition());
    if (distance < best && isEnemy(node)) {
        found = node;
        best = distance;
    }
    for (ISceneNode* child : node->getChildren())
        searchTarget(child, position, best, found);
}

bool CQueltAnimatorGameAI::isEnemy(ISceneNode* node) const
{
    const CQueltAnimatorGameAI* other = findGameActor(node);
    return other && other != this && other->isAlive() && other->Tags.find(AttacksActorsWithTags.c_str()) != -1;
}

bool CQueltAnimatorGameAI::isInSight(ISceneNode* enemy) const
{
    if (!enemy || !Node)
        return false;
    if (!WorldSelector || !SceneManager)
        return true;
    const core::line3df sight(boxCentreOf(enemy), boxCentreOf(Node));
    core::vector3df point;
    core::triangle3df triangle;
    return !SceneManager->getSceneCollisionManager()->getCollisionPoint(sight, WorldSelector, point, triangle, true);
}

void CQueltAnimatorGameAI::turnTowards(u32 elapsedMs, core::vector3df direction, s32 durationMs)
{
    if (hasTypeCode(Node, ESNT_AUTHORED_CAMERA))
        return;
    if (!CanFly)
        direction.Y = 0.f;
    // Nowhere to look: straight above or below, or on the spot.
    if (direction.getLengthSQ() == 0.f)
        return;
    core::matrix4 facing;
    facing.setEulerRotationDegrees(direction.getRotationTowards());
    core::matrix4 additional;
    additional.setEulerRotationDegrees(AdditionalRotationForLooking);
    const core::vector3df wanted = (facing * additional).getRotationDegrees();
    // A turn of no duration is done at once.
    f32 fraction = 1.f;
    if (durationMs > 0)
        fraction = core::clamp(static_cast<f32>(std::min<u32>(elapsedMs, static_cast<u32>(durationMs)))
                                   / static_cast<f32>(durationMs),
                               0.f, 1.f);
    core::quaternion turned;
    turned.slerp(orientationOfDegrees(Node->getRotation()), orientationOfDegrees(wanted), fraction);
    core::vector3df radians;
    turned.toEulerRadians(radians);
    Node->setRotation(radians * RADIANS_TO_DEGREES);
}

s32 CQueltAnimatorGameAI::playAnimation(E_ACTOR_ANIMATION role)
{
    ISkinnedMesh* mesh = skinnedMeshOf(Node);
    if (!mesh)
        return 0;
    IAnimatedMeshSceneNode* animated = dynamic_cast<IAnimatedMeshSceneNode*>(Node);
    const ISkinnedMesh::SNamedAnimationRange* range = findAnimationRange(mesh, Animations[role]);
    if (!range) {
        animated->setFrameLoop(0, 0);
        animated->setLoopMode(false);
        return 0;
    }
    animated->setFrameLoop(core::truncateToS32(range->Begin), core::truncateToS32(range->End));
    if (range->FramesPerSecond != 0.f)
        animated->setAnimationSpeed(range->FramesPerSecond);
    animated->setLoopMode(role == EAA_STAND || role == EAA_WALK);
    const f32 lengthMs = (range->End - range->Begin) / framesPerMs(animated);
    return std::isfinite(lengthMs) && lengthMs > 0.f ? core::truncateToS32(lengthMs) : 0;
}

f32 CQueltAnimatorGameAI::getArrivalRadius() const
{
    if (!Node)
        return NO_NODE_ARRIVAL_RADIUS;
    const core::vector3df extent = Node->getTransformedBoundingBox().getExtent();
    return std::sqrt(extent.X * extent.X + extent.Z * extent.Z);
}

void CQueltAnimatorGameAI::runList(E_ACTOR_LIST which)
{
    if (Lists[which])
        Lists[which]->execute(Node, SceneManager);
}

void CQueltAnimatorGameAI::takeDamage(s32 damage, ISceneNode* node)
{
    if (!node || Health == 0)
        return;
    // Negative damage heals, up to the largest health there is.
    const s64 health = static_cast<s64>(Health) - damage;
    Health = static_cast<s32>(std::min<s64>(std::max<s64>(health, 0), INT_MAX));
    if (Health > 0) {
        runList(EAL_ON_HIT);
        return;
    }
    runList(EAL_ON_DIE);
    State = EAS_DEAD;
    playAnimation(EAA_DIE);
}

ISceneNodeAnimator* CQueltAnimatorGameAI::createClone(ISceneNode* node, ISceneManager* newManager)
{
    CQueltAnimatorGameAI* clone = new CQueltAnimatorGameAI(newManager ? newManager : SceneManager, WorldSelector, node);
    return finishClone(clone, [&] {
        clone->Mode = Mode;
        clone->MovementSpeed = MovementSpeed;
        clone->ActivationRadius = ActivationRadius;
        clone->CanFly = CanFly;
        clone->Health = Health;
        clone->Tags = Tags;
        clone->AttacksActorsWithTags = AttacksActorsWithTags;
        clone->PatrolRadius = PatrolRadius;
        clone->PatrolWaitTimeMs = PatrolWaitTimeMs;
        clone->AdditionalRotationForLooking = AdditionalRotationForLooking;
        clone->PathToFollow = PathToFollow;
        for (s32 role = 0; role < EAA_COUNT; ++role)
            clone->Animations[role] = Animations[role];
        for (s32 which = 0; which < EAL_COUNT; ++which)
            clone->Lists[which] = cloneActionList(Lists[which]);
    });
}

s32 CQueltAnimatorGameAI::getType() const
{
    return EBT_GAME_AI;
}

IVQAction* CQueltAnimatorGameAI::findActionByType(s32 type)
{
    for (IVQActionHandler* list : Lists)
        if (IVQAction* action = list ? list->getActionByType(type) : nullptr)
            return action;
    return nullptr;
}

void CQueltAnimatorGameAI::replaceSceneNodeId(s32 oldId, s32 newId)
{
    for (IVQActionHandler* list : Lists)
        if (list)
            list->replaceSceneNodeId(oldId, newId);
}

void CQueltAnimatorGameAI::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* /*options*/) const
{
    out->addEnum("Mode", Mode, MODE_LITERALS);
    if (Mode == EAM_RANDOM_PATROL)
        out->addFloat("PatrolRadius", PatrolRadius);
    if (Mode == EAM_RANDOM_PATROL || Mode == EAM_FOLLOW_PATH)
        out->addInt("PatrolWaitTimeMs", PatrolWaitTimeMs);
    if (Mode == EAM_FOLLOW_PATH) {
        if (SceneManager) {
            ISceneNode* path = findPath();
            addSceneNodeNameChoices(out, PATH_ATTRIBUTE, path ? path->getName() : "", SceneManager, ESNT_PATH);
        } else {
            out->addString(PATH_ATTRIBUTE, "");
        }
    }
    out->addInt("Health", Health);
    out->addFloat("MovementSpeed", MovementSpeed);
    out->addString("Tags", Tags.c_str());
    out->addString("AttacksActorsWithTags", AttacksActorsWithTags.c_str());
    out->addBool("CanFly", CanFly);
    out->addFloat("ActivationRadius", ActivationRadius);

    core::array<const c8*> literals;
    if (hasTypeCode(Node, ESNT_AUTHORED_ANIMATED_MESH) && skinnedMeshOf(Node)
        && isSceneNodeInTree(SceneManager, Node, nullptr))
        addAnimationChoices(literals, Node);
    literals.push_back(nullptr);
    for (s32 role = 0; role < EAA_COUNT; ++role)
        out->addEnum(ANIMATION_ATTRIBUTES[role], Animations[role].c_str(), literals.const_pointer());
    for (s32 which = 0; which < EAL_COUNT; ++which)
        serializeActionListAttribute(out, LIST_ATTRIBUTES[which], Lists[which]);
    out->addVector3d("AdditionalRotationForLooking", AdditionalRotationForLooking);
}

void CQueltAnimatorGameAI::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    Mode = in->getAttributeAsEnumeration("Mode", MODE_LITERALS);
    Health = in->getAttributeAsInt("Health");
    MovementSpeed = in->getAttributeAsFloat("MovementSpeed");
    Tags = in->getAttributeAsString("Tags");
    AttacksActorsWithTags = in->getAttributeAsString("AttacksActorsWithTags");
    AttacksActorsWithTags.trim(TRIMMED);
    CanFly = in->getAttributeAsBool("CanFly");
    ActivationRadius = in->getAttributeAsFloat("ActivationRadius");
    if (in->existsAttribute("PatrolRadius"))
        PatrolRadius = in->getAttributeAsFloat("PatrolRadius");
    if (in->existsAttribute("PatrolWaitTimeMs"))
        PatrolWaitTimeMs = in->getAttributeAsInt("PatrolWaitTimeMs");
    if (in->existsAttribute(PATH_ATTRIBUTE))
        readPathAttribute(in);
    for (s32 role = 0; role < EAA_COUNT; ++role)
        Animations[role] = in->getAttributeAsString(ANIMATION_ATTRIBUTES[role]);
    for (s32 which = 0; which < EAL_COUNT; ++which)
        deserializeActionListAttribute(in, LIST_ATTRIBUTES[which], Lists[which]);
    AdditionalRotationForLooking = in->getAttributeAsVector3d("AdditionalRotationForLooking");
}

void CQueltAnimatorGameAI::readPathAttribute(io::IAttributes* in)
{
    PathToFollow = -1;
    if (!SceneManager)
        return;
    const core::stringc name = in->getAttributeAsString(PATH_ATTRIBUTE);
    core::array<ISceneNode*> paths;
    SceneManager->getSceneNodesFromType(static_cast<E_SCENE_NODE_TYPE>(ESNT_PATH), paths);
    for (u32 i = 0; i < paths.size(); ++i) {
        if (name == paths[i]->getName()) {
            PathToFollow = paths[i]->getID();
            return;
        }
    }
}

void CQueltAnimatorGameAI::serialize(CQueltSerializer* writer)
{
    writer->writeS32(Mode);
    writer->writeF32(MovementSpeed);
    writer->writeF32(ActivationRadius);
    writer->writeBool(CanFly);
    writer->writeS32(Health);
    writer->writeStringc(Tags);
    writer->writeStringc(AttacksActorsWithTags);
    writer->writeF32(PatrolRadius);
    writer->writeS32(TurnTimeMs);
    writer->writeVector3df(AdditionalRotationForLooking);
    for (s32 role = 0; role < EAA_COUNT; ++role)
        writer->writeStringc(Animations[role]);
    if (Mode == EAM_FOLLOW_PATH)
        writer->writeS32(PathToFollow);
    writer->writeS32(HAS_PATROL_WAIT);
    writer->writeS32(PatrolWaitTimeMs);
    for (IVQActionHandler* list : Lists)
        writeActionList(writer, list);
}

void CQueltAnimatorGameAI::deserialize(CQueltDeserializer* reader)
{
    Mode = reader->readS32();
    MovementSpeed = reader->readF32();
    ActivationRadius = reader->readF32();
    CanFly = reader->readBool();
    Health = reader->readS32();
    reader->readString(Tags);
    reader->readString(AttacksActorsWithTags);
    PatrolRadius = reader->readF32();
    TurnTimeMs = reader->readS32();
    reader->readVector3df(AdditionalRotationForLooking);
    for (s32 role = 0; role < EAA_COUNT; ++role)
        reader->readString(Animations[role]);
    if (Mode == EAM_FOLLOW_PATH)
        PathToFollow = reader->readS32();
    if (reader->readS32() & HAS_PATROL_WAIT)
        PatrolWaitTimeMs = reader->readS32();
    else
        PatrolWaitTimeMs = MovementSpeed != 0.f ? core::truncateToS32(PatrolRadius / (MovementSpeed / 1000.f))
                                                : STILL_PATROL_WAIT_MS;
    for (IVQActionHandler*& list : Lists)
        readActionList(reader, list);
}

} // namespace scene
} // namespace tarn
