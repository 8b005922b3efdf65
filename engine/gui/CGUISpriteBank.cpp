#include "engine/gui/CGUISpriteBank.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace gui {

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment)
    : Driver(environment ? environment->getVideoDriver() : nullptr), Changes(0)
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

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
    ++Changes;
    if (texture)
        texture->grab();
    Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
    ++Changes;
    while (Textures.size() <= index)
        Textures.push_back(nullptr);
    if (texture)
        texture->grab();
    if (Textures[index])
        Textures[index]->drop();
    Textures[index] = texture;
}

u32 CGUISpriteBank::animatedFrameAt(const SGUISprite& sprite, u32 startTime, u32 currentTime, bool loop)
{
    const u32 frameCount = sprite.Frames.size();
    const u32 n = (currentTime - startTime) / sprite.frameTime;
    if (loop)
        return n % frameCount;
    return n < frameCount ? n : frameCount - 1;
}

} // namespace gui
} // namespace tarn
