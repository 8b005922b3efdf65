#include "engine/scene/nodes/CSceneNodeAnimatorTexture.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/indexedAttributeName.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures,
                                                     s32 timePerFrame, bool loop, u32 timeMs)
    : TimePerFrame(timePerFrame), StartTime(timeMs), EndTime(0), Loop(loop)
{
    for (u32 i = 0; i < textures.size(); ++i)
        addTexture(textures[i]);
    recalculateEndTime();
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture()
{
    clearTextures();
}

void CSceneNodeAnimatorTexture::addTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    Textures.push_back(texture);
}

void CSceneNodeAnimatorTexture::clearTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i) {
        if (Textures[i])
            Textures[i]->drop();
    }
    Textures.clear();
}

void CSceneNodeAnimatorTexture::recalculateEndTime()
{
    EndTime = StartTime + (TimePerFrame > 0 ? static_cast<u32>(TimePerFrame) : 0) * Textures.size();
}

u32 CSceneNodeAnimatorTexture::frameAt(u32 timeMs) const
{
    if (TimePerFrame <= 0)
        return 0;
    if (Loop || timeMs < EndTime)
        return ((timeMs - StartTime) / static_cast<u32>(TimePerFrame)) % Textures.size();
    return Textures.size() - 1;
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || Textures.empty())
        return;
    node->setMaterialTexture(0, Textures[frameAt(timeMs)]);
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorTexture(Textures, TimePerFrame, Loop, StartTime);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out,
                                                    io::SAttributeExchangeOptions* options) const
{
    out->addInt("TimePerFrame", TimePerFrame);
    out->addBool("Loop", Loop);
    for (u32 i = 0; i < Textures.size(); ++i)
        out->addTexture(indexedAttributeName("Texture", i + 1).c_str(), Textures[i]);
    // The editor shows one empty slot to fill.
    if (options && (options->Flags & io::EAEF_FOR_EDITOR))
        out->addTexture(indexedAttributeName("Texture", Textures.size() + 1).c_str(), nullptr);
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in,
                                                      io::SAttributeExchangeOptions* /*options*/)
{
    TimePerFrame = in->getAttributeAsInt("TimePerFrame");
    Loop = in->getAttributeAsBool("Loop");
    clearTextures();
    for (u32 i = 1;; ++i) {
        const core::stringc name = indexedAttributeName("Texture", i);
        if (!in->existsAttribute(name.c_str()))
            break;
        if (video::ITexture* texture = in->getAttributeAsTexture(name.c_str()))
            addTexture(texture);
    }
    recalculateEndTime();
}

} // namespace scene
} // namespace tarn
