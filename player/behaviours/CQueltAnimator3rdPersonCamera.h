// Makes an authored camera follow another scene node: the camera always looks at the node
// (raised by half its height and TargetHeight) and, as the active camera, stays where it is,
// trails behind the node in the node's own frame (optionally smoothed) or keeps a fixed world
// offset. With CollideWithWorld it stops in front of world geometry that would hide the node.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_3RD_PERSON_CAMERA_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_3RD_PERSON_CAMERA_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/behaviours/IQueltWorldSelectorUser.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {

class ICameraSceneNode;

class CQueltAnimator3rdPersonCamera : public ISceneNodeAnimator,
                                      public IQueltSerializationSupport,
                                      public IQueltAnimationDrawerSupport,
                                      public IQueltWorldSelectorUser
{
public:
    enum E_FOLLOW_MODE
    {
        EFM_FIXED = 0,
        EFM_FOLLOW_FROM_BEHIND = 1,
        EFM_FOLLOW_FIXED_ROTATION = 2
    };

    // The cursor control may be null; it is grabbed and kept.
    CQueltAnimator3rdPersonCamera(ISceneManager* sceneManager, gui::ICursorControl* cursorControl);
    ~CQueltAnimator3rdPersonCamera() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    // The clone finds the followed node again by its id; it gets no world selector.
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    void replaceSceneNodeId(s32 oldId, s32 newId) override;

    void setWorldTriangleSelector(ITriangleSelector* selector) override;
    ITriangleSelector* getWorldTriangleSelector() const override { return World; }
    void setCollideWithWorld(bool collide) { CollideWithWorld = collide; }

    // Not grabbed for the caller.
    ISceneNode* getFollowedNode() const { return FollowedNode; }
    s32 getFollowedNodeId() const { return FollowedNodeId; }
    void setFollowedNodeId(s32 id) { FollowedNodeId = id; }
    void setFollowMode(s32 mode) { FollowMode = mode; }
    void setFollowSmoothingSpeed(f32 speed) { FollowSmoothingSpeed = speed; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

private:
    // Grabs the node and starts afresh with it; null lets go.
    void setFollowedNode(ISceneNode* node);
    // Follows the node of FollowedNodeId when the scene has it.
    void resolveFollowedNode();
    void releaseFollowedNode();
    // The camera and the nodes above it own this animator: following one of them holds no
    // reference, which would keep them all alive, and ends when it is no longer above.
    void checkOwnership(ISceneNode* camera);
    void startWithNode(ICameraSceneNode* camera, u32 timeMs);
    // Where the camera goes this frame; its own position when it stays.
    core::vector3df placeOfFrame(ICameraSceneNode* camera, f32 frameMs) const;
    // Pulls the place in front of the world geometry between it and the look point.
    core::vector3df keepInSight(ICameraSceneNode* camera, const core::vector3df& place) const;

    gui::ICursorControl* CursorControl;
    s32 FollowedNodeId;
    f32 FollowSmoothingSpeed;
    core::vector3df AdditionalRotationForLooking;
    s32 FollowMode;
    f32 TargetHeight;
    ITriangleSelector* World;
    bool CollideWithWorld;
    ISceneManager* SceneManager;
    u32 LastAnimationTime;
    core::vector3df Offset;
    core::vector3df LookOffset;
    ISceneNode* FollowedNode;
    bool FollowedNodeHeld;
    bool Resolved;
    bool FirstUpdate;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_3RD_PERSON_CAMERA_H
