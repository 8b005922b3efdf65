// Turns an authored camera into an orbit camera for looking at a model: the mouse swings it
// around its target on a sphere of fixed radius, it keeps turning for a while after the mouse
// stops, and the mouse wheel can zoom by changing the field of view. The target never changes.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_CAMERA_MODEL_VIEWER_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_CAMERA_MODEL_VIEWER_H

#include "engine/core/vector2d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/behaviours/SMouseLook.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {

class ICameraSceneNode;

class CQueltAnimatorCameraModelViewer : public ISceneNodeAnimator,
                                        public IQueltSerializationSupport,
                                        public IQueltAnimationDrawerSupport
{
public:
    // The cursor control may be null; it is grabbed.
    CQueltAnimatorCameraModelViewer(ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                    f32 rotateSpeed);
    ~CQueltAnimatorCameraModelViewer() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    bool isEventReceiverEnabled() const override { return true; }
    s32 getType() const override;
    bool OnEvent(const SEvent& event) override;

    f32 getRotateSpeed() const { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) { RotateSpeed = rotateSpeed; }
    bool getLookOnlyWhenMouseDown() const { return Mouse.LookOnlyWhenMouseDown; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;
    // Three circles of the radius around the camera's target.
    void drawInEditor(video::IVideoDriver* driver, ISceneNode* node, video::SColor colour) override;

private:
    // The horizontal (X) and vertical (Y) turning amounts the mouse asks for this frame.
    core::vector2df turningByMouse();
    // Keeps turning by the stored amount once the mouse stops, decaying it towards 0.
    void slide(f32& amount, f32& stored, f32 frameMs) const;
    void zoom(ICameraSceneNode* camera);

    gui::ICursorControl* CursorControl;
    f32 RotateSpeed;
    f32 Radius;
    u32 LastAnimationTime;
    SMouseLook Mouse;
    bool SlideAfterMovementEnd;
    f32 SlidingSpeed;
    bool AllowZooming;
    f32 MinZoom;
    f32 MaxZoom;
    f32 ZoomSpeed;
    f32 TargetZoom;
    bool FirstUpdate;
    bool NoVerticalMovement;
    bool NeedsRecentre;
    f32 SlideX;
    f32 SlideY;
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_CAMERA_MODEL_VIEWER_H
