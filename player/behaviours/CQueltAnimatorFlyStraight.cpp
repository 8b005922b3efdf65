#include "player/behaviours/CQueltAnimatorFlyStraight.h"

#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/actions/IVQActionHandler.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/behaviourScene.h"
#include "player/behaviours/editorShapes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

// The first node of the subtree in depth-first order, skipped left out (its children are
// not), whose game actor lives and whose box touches the box; its actor goes to actor.
ISceneNode* firstTouchedActor(ISceneNode* node, const ISceneNode* skipped, const core::aabbox3df& box,
                              CQueltAnimatorGameAI*& actor)
{
    if (node != skipped) {
        CQueltAnimatorGameAI* candidate = findGameActor(node);
        if (candidate && candidate->isAlive() && box.intersectsWithBox(node->getTransformedBoundingBox())) {
            actor = candidate;
            return node;
        }
    }
    for (ISceneNode* child : node->getChildren())
        if (ISceneNode* hit = firstTouchedActor(child, skipped, box, actor))
            return hit;
    return nullptr;
}

} // namespace

CQueltAnimatorFlyStraight::CQueltAnimatorFlyStraight(const core::vector3df& start, const core::vector3df& end,
                                                     u32 timeForWay, bool loop, u32 startTime, bool removeWhenDone,
                                                     bool moveCameraTarget, bool deleteNodeWhenDone,
                                                     ISceneManager* sceneManager)
    : CSceneNodeAnimatorFlyStraight(start, end, timeForWay, loop, startTime), RemoveWhenDone(removeWhenDone),
      MoveCameraTarget(moveCameraTarget), DeleteNodeWhenDone(deleteNodeWhenDone), SceneManager(sceneManager),
      ActionWhenDone(nullptr), BulletTest(false), Shooter(nullptr), Damage(0)
{
}

CQueltAnimatorFlyStraight::~CQueltAnimatorFlyStraight()
{
    if (ActionWhenDone)
        ActionWhenDone->drop();
    if (Shooter)
        Shooter->drop();
}

void CQueltAnimatorFlyStraight::setActionWhenDone(IVQActionHandler* list)
{
    if (list)
        list->grab();
    if (ActionWhenDone)
        ActionWhenDone->drop();
    ActionWhenDone = list;
}

void CQueltAnimatorFlyStraight::setBulletTest(ISceneNode* shooter, s32 damage)
{
    if (shooter)
        shooter->grab();
    if (Shooter)
        Shooter->drop();
    Shooter = shooter;
    Damage = damage;
    BulletTest = true;
}

void CQueltAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    const bool arrived = hasArrivedAt(timeMs);
    place(node, positionAt(timeMs));
    const bool hit = BulletTest && timeMs != StartTime && hitFirstActor(node);
    if (arrived || hit)
        finish(node);
}

void CQueltAnimatorFlyStraight::place(ISceneNode* node, const core::vector3df& position) const
{
    if (!MoveCameraTarget)
        node->setPosition(position);
    else if (ICameraSceneNode* camera = asCamera(node))
        camera->setTarget(position);
}

bool CQueltAnimatorFlyStraight::hitFirstActor(ISceneNode* node) const
{
    if (!SceneManager)
        return false;
    node->updateAbsolutePosition();
    CQueltAnimatorGameAI* actor = nullptr;
    ISceneNode* hit = firstTouchedActor(SceneManager->getRootSceneNode(), Shooter, node->getTransformedBoundingBox(),
                                        actor);
    if (!hit)
        return false;
    actor->takeDamage(Damage, hit);
    return true;
}

void CQueltAnimatorFlyStraight::finish(ISceneNode* node)
{
    if (SceneManager)
        SceneManager->getParameters()->setAttribute(BULLET_IMPACT_PARAMETER, node->getPosition());
    if (ActionWhenDone)
        ActionWhenDone->execute(node, SceneManager);
    if (DeleteNodeWhenDone && SceneManager)
        SceneManager->addToDeletionQueue(node, 0);
    // The last reference may be the node's: nothing may follow.
    if (RemoveWhenDone)
        node->removeAnimator(this);
}

ISceneNodeAnimator* CQueltAnimatorFlyStraight::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CQueltAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime, RemoveWhenDone, MoveCameraTarget,
                                         true, nullptr);
}

s32 CQueltAnimatorFlyStraight::getType() const
{
    return EBT_FLY_STRAIGHT;
}

void CQueltAnimatorFlyStraight::replaceSceneNodeId(s32 oldId, s32 newId)
{
    if (ActionWhenDone)
        ActionWhenDone->replaceSceneNodeId(oldId, newId);
}

void CQueltAnimatorFlyStraight::serialize(CQueltSerializer* writer)
{
    writer->writeVector3df(Start);
    writer->writeVector3df(End);
    writer->writeS32(static_cast<s32>(TimeForWay));
    writer->writeBool(Loop);
}

void CQueltAnimatorFlyStraight::deserialize(CQueltDeserializer* reader)
{
    reader->readVector3df(Start);
    reader->readVector3df(End);
    TimeForWay = static_cast<u32>(core::max_(reader->readS32(), 0));
    Loop = reader->readBool();
    recalculate();
}

void CQueltAnimatorFlyStraight::drawInEditor(video::IVideoDriver* driver, ISceneNode* /*node*/, video::SColor colour)
{
    drawEditorLine(driver, Start, End, colour);
}

} // namespace scene
} // namespace tarn
