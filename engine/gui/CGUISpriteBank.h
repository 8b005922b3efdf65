// The sprite bank of fonts, skins, buttons and list boxes.
#ifndef TARN_GUI_C_GUI_SPRITE_BANK_H
#define TARN_GUI_C_GUI_SPRITE_BANK_H

#include "engine/gui/IGUISpriteBank.h"

namespace tarn {
namespace video {
class IVideoDriver;
}
namespace gui {

class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank
{
public:
    explicit CGUISpriteBank(IGUIEnvironment* environment);
    ~CGUISpriteBank() override;

    core::array<core::rect<s32>>& getPositions() override { return Rectangles; }
    core::array<SGUISprite>& getSprites() override { return Sprites; }
    u32 getTextureCount() const override { return Textures.size(); }
    video::ITexture* getTexture(u32 index) const override;
    void addTexture(video::ITexture* texture) override;
    void setTexture(u32 index, video::ITexture* texture) override;
    void draw2DSprite(u32 index, const core::position2d<s32>& position, const core::rect<s32>* clip,
                      video::SColor color, u32 startTime = 0, u32 currentTime = 0, bool loop = true,
                      bool center = false) override;

    // The frame shown at currentTime; the sprite must have frames.
    static u32 frameAt(const SGUISprite& sprite, u32 startTime, u32 currentTime, bool loop);

private:
    CGUISpriteBank(const CGUISpriteBank&) = delete;
    CGUISpriteBank& operator=(const CGUISpriteBank&) = delete;

    core::array<SGUISprite> Sprites;
    core::array<core::rect<s32>> Rectangles;
    core::array<video::ITexture*> Textures;
    video::IVideoDriver* Driver;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_SPRITE_BANK_H
