// Steers a scene node with the keyboard: forward and backward keys move it along its facing,
// left and right turn it, Shift runs, the jump key makes its collision behaviour jump, and an
// animated mesh plays its stand, walk, run and jump animations to match. Movement can speed up
// and slow down smoothly. With DisableWithoutActiveCamera it moves only while the active
// camera follows it with the third-person behaviour (or there is no active camera).
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_KEYBOARD_CONTROLLED_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_KEYBOARD_CONTROLLED_H

#include "engine/core/tarnString.h"
#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/CBehaviourKeyMap.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {

class CQueltAnimatorKeyboardControlled : public ISceneNodeAnimator,
                                         public IQueltSerializationSupport,
                                         public IQueltAnimationDrawerSupport
{
public:
    typedef SBehaviourKeyBinding SCamKeyMap;

    enum E_ANIMATION_KIND
    {
        EAK_STAND = 0,
        EAK_WALK,
        EAK_JUMP,
        EAK_RUN,
        EAK_COUNT
    };

    // A null key map or a count of 0 takes the default bindings. The cursor control may be
    // null; it is grabbed and kept.
    CQueltAnimatorKeyboardControlled(ISceneManager* sceneManager, gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                     f32 moveSpeed, f32 jumpSpeed, const SKeyMap* keyMapArray = nullptr,
                                     u32 keyMapSize = 0);
    ~CQueltAnimatorKeyboardControlled() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    bool isEventReceiverEnabled() const override { return true; }
    s32 getType() const override;
    bool OnEvent(const SEvent& event) override;

    f32 getMoveSpeed() const { return MoveSpeed; }
    void setMoveSpeed(f32 moveSpeed) { MoveSpeed = moveSpeed; }
    void setJumpSpeed(f32 jumpSpeed) { JumpSpeed = jumpSpeed; }
    f32 getRotateSpeed() const { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) { RotateSpeed = rotateSpeed; }
    void setKeyMap(const SKeyMap* map, u32 count) { KeyMap.setKeyMap(map, count); }

    // The stored name of the animation of that kind.
    const core::stringc& getAnimationName(s32 kind) const { return Animations[kind]; }
    void setAnimationName(s32 kind, const c8* name) { Animations[kind] = name; }
    void setDisableWithoutActiveCamera(bool disable) { DisableWithoutActiveCamera = disable; }
    // Acceleration and deceleration are fractions of the full speed gained or lost per second.
    void setAcceleration(bool use, f32 acceleration, f32 deceleration);

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

private:
    // Registers for events outside the editor (again while that waits for room), or guesses
    // the animation names of a node newly met in it.
    void meetNode(ISceneNode* node);
    void guessAnimationNames(ISceneNode* node);
    // False while the active camera follows another node.
    bool mayMove(ISceneNode* node) const;
    // The length of this frame's step, with acceleration applied.
    f32 stepLength(f32 frameMs);
    void move(ISceneNode* node, f32 frameMs);
    void animate(ISceneNode* node);
    void playAnimation(ISceneNode* node, s32 kind, bool reverse = false) const;

    gui::ICursorControl* CursorControl;
    bool DisableWithoutActiveCamera;
    bool UseAcceleration;
    f32 MoveSpeed;
    f32 RunSpeed;
    f32 RotateSpeed;
    f32 JumpSpeed;
    f32 AccelerationSpeed;
    f32 DecelerationSpeed;
    core::vector3df AdditionalRotationForLooking;
    core::stringc Animations[EAK_COUNT];
    CBehaviourKeyMap KeyMap;
    ISceneManager* SceneManager;
    u32 LastAnimationTime;
    bool FirstUpdate;
    bool ShiftDown;
    bool Registered;
    bool AnimationSet;
    ISceneNode* AnimatedNode;
    f32 CurrentSpeed;
    bool LastForward;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_KEYBOARD_CONTROLLED_H
