#include "engine/gui/CGUISpriteBank.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment)
    : Driver(environment ? environment->getVideoDriver() : nullptr)
{
    if (Driver)
        Driver->grab();
}

CGUISpriteBank::~CGUISpriteBank()
{
    for (u32 i = 0; i < Textures.size(); ++i) {
        if (Textures[i])
            Textures[i]->drop();
    }
    if (Driver)
        Driver->drop();
}

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
    return index < Textures.size() ? Textures[index] : nullptr;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
    while (Textures.size() <= index)
        Textures.push_back(nullptr);
    if (texture)
        texture->grab();
    if (Textures[index])
        Textures[index]->drop();
    Textures[index] = texture;
}

u32 CGUISpriteBank::frameAt(const SGUISprite& sprite, u32 startTime, u32 currentTime, bool loop)
{
    if (sprite.frameTime == 0)
        return 0;
    const u32 frameCount = sprite.Frames.size();
    const u32 n = (currentTime - startTime) / sprite.frameTime;
    if (loop)
        return n % frameCount;
    return n < frameCount ? n : frameCount - 1;
}

void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& position, const core::rect<s32>* clip,
                                  video::SColor color, u32 startTime, u32 currentTime, bool loop, bool center)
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
