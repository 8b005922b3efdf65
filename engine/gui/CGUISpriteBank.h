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

    core::array<core::rect<s32>>& getPositions() override
    {
        ++Changes;
        return Rectangles;
    }
    core::array<SGUISprite>& getSprites() override
    {
        ++Changes;
        return Sprites;
    }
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
    const core::array<core::rect<s32>>& getPositions() const override { return Rectangles; }
    const core::array<SGUISprite>& getSprites() const override { return Sprites; }

    // Counts the calls that may change the bank: the non-const getPositions and getSprites,
    // addTexture and setTexture. What a caller works out from the bank holds while the count stays the same,
    // provided changes through the arrays are made through references got after the caller
    // last read the count.
    u64 changeCount() const { return Changes; }

    // Where a frame's pixels come from: a texture and a source rectangle on it.
    struct SFrameSource
    {
        video::ITexture* Texture;
        const core::rect<s32>* Rectangle;
    };

    // Draws frames of this bank's sprites with the bank's arrays read once, at construction,
    // rather than per sprite: for runs of sprites such as a line of glyphs. The bank must not
    // change while a drawer is in use.
    class CFrameDrawer
    {
    public:
        CFrameDrawer(const CGUISpriteBank& bank, const core::rect<s32>* clip, video::SColor color);

        // False when the bank has no driver to draw with.
        bool canDraw() const { return Driver != nullptr; }
        // The sprite; null when there is no such sprite or it has no frames.
        const SGUISprite* spriteWithFrames(u32 index) const
        {
            return index < SpriteCount && Sprites[index].Frames.size() != 0 ? &Sprites[index] : nullptr;
        }
        // The frame's source; false when the frame draws nothing: its texture slot is missing
        // or empty, or its rectangle is missing.
        bool sourceOf(const SGUISpriteFrame& frame, SFrameSource& source) const;
        // The source of what draw2DSprite draws at start and current time 0 without looping:
        // the sprite's first frame, whatever its frame time.
        bool stillSourceOf(u32 index, SFrameSource& source) const
        {
            const SGUISprite* sprite = spriteWithFrames(index);
            return sprite && sourceOf(sprite->Frames[0], source);
        }
        // Draws with the bank's driver, which must exist.
        void draw(const SFrameSource& source, const core::position2d<s32>& target) const
        {
            Driver->draw2DImage(source.Texture, target, *source.Rectangle, Clip, Color, true);
        }

    private:
        const SGUISprite* Sprites;
        u32 SpriteCount;
        const core::rect<s32>* Rectangles;
        u32 RectangleCount;
        video::ITexture* const* Textures;
        u32 TextureCount;
        video::IVideoDriver* Driver;
        const core::rect<s32>* Clip;
        video::SColor Color;
    };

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
    u64 Changes;
};

inline CGUISpriteBank::CFrameDrawer::CFrameDrawer(const CGUISpriteBank& bank, const core::rect<s32>* clip,
                                                 video::SColor color)
    : Sprites(bank.Sprites.const_pointer()), SpriteCount(bank.Sprites.size()),
      Rectangles(bank.Rectangles.const_pointer()), RectangleCount(bank.Rectangles.size()),
      Textures(bank.Textures.const_pointer()), TextureCount(bank.Textures.size()), Driver(bank.Driver), Clip(clip),
      Color(color)
{
}

inline bool CGUISpriteBank::CFrameDrawer::sourceOf(const SGUISpriteFrame& frame, SFrameSource& source) const
{
    if (frame.textureNumber >= TextureCount || frame.rectNumber >= RectangleCount)
        return false;
    source.Texture = Textures[frame.textureNumber];
    source.Rectangle = &Rectangles[frame.rectNumber];
    return source.Texture != nullptr;
}

inline void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& position,
                                         const core::rect<s32>* clip, video::SColor color, u32 startTime,
                                         u32 currentTime, bool loop, bool center)
{
    const CFrameDrawer drawer(*this, clip, color);
    const SGUISprite* sprite = drawer.spriteWithFrames(index);
    SFrameSource source;
    if (!drawer.canDraw() || !sprite ||
        !drawer.sourceOf(sprite->Frames[frameAt(*sprite, startTime, currentTime, loop)], source))
        return;
    core::position2d<s32> target = position;
    if (center) {
        target.X -= source.Rectangle->getWidth() / 2;
        target.Y -= source.Rectangle->getHeight() / 2;
    }
    drawer.draw(source, target);
}

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_SPRITE_BANK_H
