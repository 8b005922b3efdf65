// First-person control of the scene's active authored camera: keys (two per action) move it
// along its view and sideways, the mouse turns it, either with every cursor movement or only
// while the left button is held, and the jump key makes its collision behaviour jump. Key
// events are never consumed. Does nothing in the editor.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_CAMERA_FPS_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_CAMERA_FPS_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCameraFPS.h"
#include "player/behaviours/CBehaviourKeyMap.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/behaviours/SMouseLook.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {

class ICameraSceneNode;

class CQueltAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS,
                                public IQueltSerializationSupport,
                                public IQueltAnimationDrawerSupport
{
public:
    typedef SBehaviourKeyBinding SCamKeyMap;

    // A null key map or a count of 0 takes the default bindings. The cursor control may be
    // null; it is grabbed.
    CQueltAnimatorCameraFPS(ISceneManager* sceneManager, gui::ICursorControl* cursorControl, f32 rotateSpeed,
                            f32 moveSpeed, f32 jumpSpeed, const SKeyMap* keyMapArray = nullptr, u32 keyMapSize = 0,
                            bool noVerticalMovement = false);
    ~CQueltAnimatorCameraFPS() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    bool isEventReceiverEnabled() const override { return true; }
    s32 getType() const override;
    bool OnEvent(const SEvent& event) override;

    f32 getMoveSpeed() const override { return MoveSpeed; }
    void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
    f32 getRotateSpeed() const override { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
    void setKeyMap(const SKeyMap* map, u32 count) override { KeyMap.setKeyMap(map, count); }
    void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }
    void setJumpSpeed(f32 jumpSpeed) { JumpSpeed = jumpSpeed; }
    bool getLookOnlyWhenMouseDown() const { return Mouse.LookOnlyWhenMouseDown; }
    void setLookOnlyWhenMouseDown(bool onlyWhenDown) { Mouse.LookOnlyWhenMouseDown = onlyWhenDown; }
    const core::array<SCamKeyMap>& getKeyMap() const { return KeyMap.getBindings(); }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

private:
    // False for a camera that is not the active one or a scene shown in the editor.
    bool steers(ISceneNode* node) const;
    void startFirstFrame(ICameraSceneNode* camera, u32 timeMs);
    void turn(core::vector3df& rot);

    gui::ICursorControl* CursorControl;
    f32 MaxVerticalAngle;
    f32 MoveSpeed;
    f32 RotateSpeed;
    f32 JumpSpeed;
    u32 LastAnimationTime;
    CBehaviourKeyMap KeyMap;
    SMouseLook Mouse;
    bool FirstUpdate;
    bool NoVerticalMovement;
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_CAMERA_FPS_H
