// The sprite bank of fonts, skins, buttons and list boxes.
#ifndef TARN_GUI_C_GUI_SPRITE_BANK_H
#define TARN_GUI_C_GUI_SPRITE_BANK_H

#include "engine/gui/IGUISpriteBank.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace video {
class IVideoDriver;
}
namespace gui {

class IGUIEnvironment;

// Final, and drawing defined here, so that a caller holding this class (a font drawing its
// glyphs) draws without a virtual call per sprite.
class CGUISpriteBank final : public IGUISpriteBank
{
public:
    explicit CGUISpriteBank(IGUIEnvironment* environment);
    ~CGUISpriteBank() override;

    core::array<core::rect<s32>>& getPositions() override { return Rectangles; }
    core::array<SGUISprite>& getSprites() override { return Sprites; }
    u32 getTextureCount() const override { return Textures.size(); }
    video::ITexture* getTexture(u32 index) const override
    {
        return index < Textures.size() ? Textures[index] : nullptr;
    }
    void addTexture(video::ITexture* texture) override;
    void setTexture(u32 index, video::ITexture* texture) override;
    void draw2DSprite(u32 index, const core::position2d<s32>& position, const core::rect<s32>* clip,
                      video::SColor color, u32 startTime = 0, u32 currentTime = 0, bool loop = true,
                      bool center = false) override;

    // The frame shown at currentTime; the sprite must have frames.
    static u32 frameAt(const SGUISprite& sprite, u32 startTime, u32 currentTime, bool loop)
    {
        return sprite.frameTime == 0 ? 0 : animatedFrameAt(sprite, startTime, currentTime, loop);
    }

private:
    CGUISpriteBank(const CGUISpriteBank&) = delete;
    CGUISpriteBank& operator=(const CGUISpriteBank&) = delete;

    static u32 animatedFrameAt(const SGUISprite& sprite, u32 startTime, u32 currentTime, bool loop);

    core::array<SGUISprite> Sprites;
    core::array<core::rect<s32>> Rectangles;
    core::array<video::ITexture*> Textures;
    video::IVideoDriver* Driver;
};

inline void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& position,
                                         const core::rect<s32>* clip, video::SColor color, u32 startTime,
                                         u32 currentTime, bool loop, bool center)
{
    if (index >= Sprites.size() || Sprites[index].Frames.size() == 0 || !Driver)
        return;
    const SGUISprite& sprite = Sprites[index];
    const SGUISpriteFrame& frame = sprite.Frames[frameAt(sprite, startTime, currentTime, loop)];
    // A texture number without a slot or an empty slot draws nothing.
    video::ITexture* texture = getTexture(frame.textureNumber);
    if (!texture || frame.rectNumber >= Rectangles.size())
        return;

    const core::rect<s32>& source = Rectangles[frame.rectNumber];
    core::position2d<s32> target = position;
    if (center) {
        target.X -= source.getWidth() / 2;
        target.Y -= source.getHeight() / 2;
    }
    Driver->draw2DImage(texture, target, source, clip, color, true);
}

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_SPRITE_BANK_H
