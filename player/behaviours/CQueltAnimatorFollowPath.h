// Moves its node along a path node ("qpth"), named by PathToFollow, once every TimeNeeded
// milliseconds, optionally turned into the direction of travel (a camera aims at it). At
// the end of an open path WhenEndReached starts again, stops, switches to the camera
// named Camera, or starts again or stops while running the action list. A camera with
// OnlyMoveWhenCameraActive waits on the first point while another camera is active and
// starts the path again whenever it becomes active.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FOLLOW_PATH_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FOLLOW_PATH_H

#include "engine/core/tarnString.h"
#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

class CQueltPathSceneNode;
class IVQActionHandler;

namespace tarn {
namespace scene {

enum E_PATH_END_RULE
{
    EPER_START_AGAIN = 0,
    EPER_STOP = 1,
    EPER_SWITCH_TO_CAMERA = 2,
    EPER_START_AGAIN_AND_DO_ACTION = 3,
    EPER_STOP_AND_DO_ACTION = 4
};

class CQueltAnimatorFollowPath : public ISceneNodeAnimator,
                                 public IQueltSerializationSupport,
                                 public IQueltAnimationDrawerSupport
{
public:
    explicit CQueltAnimatorFollowPath(ISceneManager* sceneManager);
    ~CQueltAnimatorFollowPath() override;

    CQueltAnimatorFollowPath(const CQueltAnimatorFollowPath&) = delete;
    CQueltAnimatorFollowPath& operator=(const CQueltAnimatorFollowPath&) = delete;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    IVQAction* findActionByType(s32 type) override;
    void replaceSceneNodeId(s32 oldId, s32 newId) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    CQueltPathSceneNode* getPathNode() const { return PathNode; }
    IVQActionHandler* getAction() const { return Action; }
    // Grabs the list and drops the held one; null removes it.
    void setAction(IVQActionHandler* action);

    s32 TimeNeeded;
    bool LookIntoMovementDirection;
    bool OnlyMoveWhenCameraActive;
    core::stringc PathToFollow;
    s32 TimeDisplacement;
    // Degrees, turned after the direction of travel (not for cameras).
    core::vector3df AdditionalRotation;
    // E_PATH_END_RULE.
    s32 WhenEndReached;
    core::stringc Camera;

private:
    void setPathNode(CQueltPathSceneNode* path);
    void resolvePath();
    void switchToCamera();
    // False while a camera that moves only when active waits on the first point.
    bool followsNow(ISceneNode* node, u32 timeMs);
    // The progress t after the end rules of an open path.
    f32 applyEndRule(f32 t, ISceneNode* node);
    void lookAlongPath(ISceneNode* node, f32 t, const core::vector3df& position);

    ISceneManager* SceneManager;
    IVQActionHandler* Action;
    u32 StartTime;
    bool PathLookupFailed;
    ISceneNode* LastNode;
    bool NodeIsCamera;
    CQueltPathSceneNode* PathNode;
    bool WasInactive;
    bool CameraSwitched;
    bool ActionDone;
    f32 LastActionRound;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FOLLOW_PATH_H
