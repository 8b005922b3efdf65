// The engine's fly-straight movement as a behaviour: stored in documents as Start, End,
// TimeForWay and Loop. The position and camera-target actions use it for animated moves
// (of a node, or of a camera's target), the shoot action for bullets, which hit the first
// living game actor they touch. At the end of a run it can leave the point it reached in the
// scene's "BulletPositionImpact", run a list, queue its node for deletion and remove itself.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FLY_STRAIGHT_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FLY_STRAIGHT_H

#include "engine/scene/nodes/CSceneNodeAnimatorFlyStraight.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

class IVQActionHandler;

namespace tarn {
namespace scene {

class CQueltAnimatorFlyStraight : public CSceneNodeAnimatorFlyStraight,
                                  public IQueltSerializationSupport,
                                  public IQueltAnimationDrawerSupport
{
public:
    // The scene manager is not grabbed; without it the end of a run reports nothing and
    // deletes no node.
    CQueltAnimatorFlyStraight(const core::vector3df& start, const core::vector3df& end, u32 timeForWay, bool loop,
                              u32 startTime, bool removeWhenDone, bool moveCameraTarget, bool deleteNodeWhenDone,
                              ISceneManager* sceneManager);
    ~CQueltAnimatorFlyStraight() override;

    CQueltAnimatorFlyStraight(const CQueltAnimatorFlyStraight&) = delete;
    CQueltAnimatorFlyStraight& operator=(const CQueltAnimatorFlyStraight&) = delete;

    // The list run with the node when the run ends or a bullet hits; grabbed.
    void setActionWhenDone(IVQActionHandler* list);
    // Makes the node a bullet: from the frame after its start it hits the first living game
    // actor whose box it touches, leaving out the shooter (held until the behaviour goes).
    void setBulletTest(ISceneNode* shooter, s32 damage);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    // The clone moves the same way; it reports nothing, runs no list and hits nothing.
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    void replaceSceneNodeId(s32 oldId, s32 newId) override;

    // Start, End, TimeForWay, Loop; a negative TimeForWay reads as 0.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void drawInEditor(video::IVideoDriver* driver, ISceneNode* node, video::SColor colour) override;

private:
    void place(ISceneNode* node, const core::vector3df& position) const;
    // Damages the first living actor in tree order (the shooter left out) whose box touches
    // the node's; true when one was hit.
    bool hitFirstActor(ISceneNode* node) const;
    void finish(ISceneNode* node);

    bool RemoveWhenDone;
    bool MoveCameraTarget;
    bool DeleteNodeWhenDone;
    ISceneManager* SceneManager;
    IVQActionHandler* ActionWhenDone;
    bool BulletTest;
    ISceneNode* Shooter;
    s32 Damage;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FLY_STRAIGHT_H
