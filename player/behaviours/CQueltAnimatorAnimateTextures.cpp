#include "player/behaviours/CQueltAnimatorAnimateTextures.h"

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/ITexture.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

const s32 DEFAULT_TIME_PER_FRAME = 200;
const char* const CHANGE_WHICH_MATERIAL_LITERALS[] = {"Change all materials of node", "Change material with index",
                                                      nullptr};
const char TEXTURE_ATTRIBUTE[] = "Texture";
// A texture reference is a counted name: at least its four-byte count.
const u32 SMALLEST_TEXTURE_REFERENCE = 4;

} // namespace

CQueltAnimatorAnimateTextures::CQueltAnimatorAnimateTextures(ISceneManager* sceneManager)
    : Loop(true), TimePerFrame(DEFAULT_TIME_PER_FRAME), ChangeWhichMaterial(ETCT_MATERIAL_WITH_INDEX),
      MaterialIndex(0), SceneManager(sceneManager), StartTime(0)
{
}

CQueltAnimatorAnimateTextures::~CQueltAnimatorAnimateTextures()
{
    clearTextures();
}

void CQueltAnimatorAnimateTextures::addTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    Textures.push_back(texture);
}

void CQueltAnimatorAnimateTextures::clearTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i])
            Textures[i]->drop();
    Textures.clear();
}

u32 CQueltAnimatorAnimateTextures::frameAt(u32 timeMs) const
{
    const u32 start = StartTime != 0 || !SceneManager ? StartTime : SceneManager->getStartTime();
    const u32 count = Textures.size();
    // A negative time per frame counts as 0.
    const u32 timePerFrame = TimePerFrame > 0 ? static_cast<u32>(TimePerFrame) : 0;
    if (!Loop && timeMs >= start + count * timePerFrame)
        return count - 1;
    if (timePerFrame == 0)
        return 0;
    return ((timeMs - start) / timePerFrame) % count;
}

void CQueltAnimatorAnimateTextures::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || Textures.empty())
        return;
    video::ITexture* texture = Textures[frameAt(timeMs)];
    if (ChangeWhichMaterial != ETCT_MATERIAL_WITH_INDEX) {
        node->setMaterialTexture(0, texture);
        return;
    }
    if (MaterialIndex >= 0 && static_cast<u32>(MaterialIndex) < node->getMaterialCount())
        node->getMaterial(static_cast<u32>(MaterialIndex)).setTexture(0, texture);
}

ISceneNodeAnimator* CQueltAnimatorAnimateTextures::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    CQueltAnimatorAnimateTextures* clone = new CQueltAnimatorAnimateTextures(SceneManager);
    return finishClone(clone, [&] {
        clone->Loop = Loop;
        clone->TimePerFrame = TimePerFrame;
        clone->ChangeWhichMaterial = ChangeWhichMaterial;
        clone->MaterialIndex = MaterialIndex;
        for (u32 i = 0; i < Textures.size(); ++i)
            clone->addTexture(Textures[i]);
    });
}

s32 CQueltAnimatorAnimateTextures::getType() const
{
    return EBT_ANIMATE_TEXTURES;
}

void CQueltAnimatorAnimateTextures::restart()
{
    StartTime = getVirtualTime();
}

void CQueltAnimatorAnimateTextures::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeExchangeOptions* /*options*/) const
{
    out->addInt("TimePerFrame", TimePerFrame);
    out->addEnum("Change which material", ChangeWhichMaterial, CHANGE_WHICH_MATERIAL_LITERALS);
    if (ChangeWhichMaterial == ETCT_MATERIAL_WITH_INDEX)
        out->addInt("Material Index to change", MaterialIndex);
    for (u32 i = 0; i < Textures.size(); ++i)
        out->addTexture(TEXTURE_ATTRIBUTE, Textures[i]);
    // An empty slot for the editor to fill.
    out->addTexture(TEXTURE_ATTRIBUTE, nullptr);
}

void CQueltAnimatorAnimateTextures::deserializeAttributes(io::IAttributes* in,
                                                          io::SAttributeExchangeOptions* /*options*/)
{
    TimePerFrame = in->getAttributeAsInt("TimePerFrame");
    ChangeWhichMaterial = in->getAttributeAsEnumeration("Change which material", CHANGE_WHICH_MATERIAL_LITERALS);
    if (in->existsAttribute("Material Index to change"))
        MaterialIndex = in->getAttributeAsInt("Material Index to change");
    clearTextures();
    // From the first "Texture" entry to the end, every entry that holds a texture.
    const s32 first = in->findAttribute(TEXTURE_ATTRIBUTE);
    for (s32 i = first < 0 ? 0 : first; i < static_cast<s32>(in->getAttributeCount()); ++i)
        if (video::ITexture* texture = in->getAttributeAsTexture(i))
            addTexture(texture);
}

void CQueltAnimatorAnimateTextures::serialize(CQueltSerializer* writer)
{
    writer->writeS32(ChangeWhichMaterial);
    writer->writeS32(TimePerFrame);
    writer->writeS32(MaterialIndex);
    writer->writeBool(Loop);
    writer->writeS32(static_cast<s32>(Textures.size()));
    for (u32 i = 0; i < Textures.size(); ++i)
        writer->writeTextureReference(Textures[i]);
}

void CQueltAnimatorAnimateTextures::deserialize(CQueltDeserializer* reader)
{
    ChangeWhichMaterial = reader->readS32();
    TimePerFrame = reader->readS32();
    MaterialIndex = reader->readS32();
    Loop = reader->readBool();
    const s32 stored = reader->readS32();
    // No more references than the bytes left can hold.
    const u32 count = core::min_(static_cast<u32>(core::max_(stored, 0)),
                                 reader->getBytesLeft() / SMALLEST_TEXTURE_REFERENCE);
    clearTextures();
    for (u32 i = 0; i < count; ++i)
        addTexture(reader->readTextureReference());
}

} // namespace scene
} // namespace tarn
