// An on-screen control for touch screens and mice ("q2dm"): a 2D overlay showing an image
// that the user presses, emulating the four cursor keys as a joystick (with a thumb image
// at the stick's position) or one chosen key. Outside the authoring tool it carries a
// CQuelt2DMobileInputAnimator that posts the keys. It draws no text and no hover effect.
#ifndef PLAYER_NODES_C_QUELT_2D_MOBILE_INPUT_NODE_H
#define PLAYER_NODES_C_QUELT_2D_MOBILE_INPUT_NODE_H

#include "engine/core/vector2d.h"
#include "player/nodes/CQuelt2DOverlayNode.h"

namespace tarn {
class TarnwickDevice;
} // namespace tarn

class CQuelt2DMobileInputAnimator;

enum E_MOBILE_INPUT_MODE
{
    EMIM_CURSOR_KEYS = 0,
    EMIM_SINGLE_KEY = 1
};

class CQuelt2DMobileInputNode : public CQuelt2DOverlayNode
{
public:
    // The device is only handed on to clones.
    CQuelt2DMobileInputNode(tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* manager, tarn::s32 id,
                            tarn::gui::IGUIEnvironment* gui, tarn::gui::ICursorControl* cursorControl,
                            tarn::TarnwickDevice* device, const tarn::core::vector3df& position);
    ~CQuelt2DMobileInputNode() override;

    void setCursorImage(tarn::video::ITexture* texture);
    tarn::video::ITexture* getCursorImage() const { return CursorImage; }
    tarn::s32 getInputMode() const { return InputMode; }
    // The key of single-key mode.
    tarn::s32 getKey() const { return Key; }
    // Each axis from -1 (left, top) to 1 (right, bottom).
    tarn::core::vector2df getStick() const { return tarn::core::vector2df(StickX, StickY); }
    void setStick(tarn::f32 x, tarn::f32 y);

    // Also stops the animator's events until the node is animated again.
    void remove(tarn::scene::ISceneChangeListener* listener = nullptr) override;
    // The background and image, then the thumb at the stick in cursor-key mode.
    void render() override;
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;
    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    void drawThumb(tarn::video::IVideoDriver* driver, const SFrame& frame) const;

    tarn::TarnwickDevice* Device;
    CQuelt2DMobileInputAnimator* InputAnimator;
    tarn::video::ITexture* CursorImage;
    tarn::s32 InputMode;
    tarn::s32 Key;
    tarn::f32 StickX;
    tarn::f32 StickY;
};

#endif // PLAYER_NODES_C_QUELT_2D_MOBILE_INPUT_NODE_H
