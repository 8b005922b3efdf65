// Textures, source rectangles on them and sprites made of frames; draws a sprite's
// current frame.
#ifndef TARN_GUI_I_GUI_SPRITE_BANK_H
#define TARN_GUI_I_GUI_SPRITE_BANK_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/rect.h"
#include "engine/core/tarnArray.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
class ITexture;
}
namespace gui {

struct SGUISpriteFrame
{
    u32 textureNumber;
    u32 rectNumber;
};

struct SGUISprite
{
    core::array<SGUISpriteFrame> Frames;
    u32 frameTime = 0; // milliseconds per frame, 0 for a still sprite
};

class IGUISpriteBank : public virtual IReferenceCounted
{
public:
    // The arrays themselves, for callers to append to. Get them again for every change: a
    // font drawing from this bank may not see a change made through a reference kept since
    // before its last draw.
    virtual core::array<core::rect<s32>>& getPositions() = 0;
    virtual core::array<SGUISprite>& getSprites() = 0;
    virtual u32 getTextureCount() const = 0;
    virtual video::ITexture* getTexture(u32 index) const = 0;
    // A null texture appends an empty slot.
    virtual void addTexture(video::ITexture* texture) = 0;
    // Appends empty slots until the index exists.
    virtual void setTexture(u32 index, video::ITexture* texture) = 0;
    virtual void draw2DSprite(u32 index, const core::position2d<s32>& position, const core::rect<s32>* clip,
                              video::SColor color, u32 startTime = 0, u32 currentTime = 0, bool loop = true,
                              bool center = false) = 0;
    // The arrays for reading, which a font drawing from this bank does not take for a change.
    virtual const core::array<core::rect<s32>>& getPositions() const = 0;
    virtual const core::array<SGUISprite>& getSprites() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_SPRITE_BANK_H
