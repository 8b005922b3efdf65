#include "player/nodes/CQueltBillboardSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneChangeListener.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/facingQuad.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

namespace {

const u8 FLAG_OCCLUDES_LIGHT = 1;
const u8 FLAG_VERTICAL = 2;

// A side cut off the payload keeps its value; a stored 0 becomes 1, as in setSize.
f32 readSide(CQueltDeserializer* reader, f32 current)
{
    if (reader->getBytesLeft() < 4)
        return current;
    const f32 side = reader->readF32();
    return side == 0.f ? 1.f : side;
}

void tellVectorChange(scene::ISceneChangeListener& listener, scene::ISceneNode* node, core::vector3df& field,
                      const core::vector3df& next)
{
    listener.vectorChanged(node, &field, field.X, field.Y, field.Z, next.X, next.Y, next.Z);
}

} // namespace

CQueltBillboardSceneNode::CQueltBillboardSceneNode(scene::ISceneChangeListener* /*listener*/,
                                                   scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                                   const core::vector3df& position, const core::dimension2d<f32>& size,
                                                   video::SColor colorTop, video::SColor colorBottom)
    : scene::CBillboardSceneNode(parent, manager, id, position, size, colorTop, colorBottom), OccludesLight(false),
      IsVertical(false)
{
}

scene::E_SCENE_NODE_TYPE CQueltBillboardSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_BILLBOARD);
}

void CQueltBillboardSceneNode::setSize(const core::dimension2d<f32>& size, scene::ISceneChangeListener* listener)
{
    core::aabbox3df box;
    if (IsVertical) {
        const f32 w = size.Width / 3.f;
        const f32 h = size.Height / 3.f;
        box = core::aabbox3df(-w, -h, -w, w, h, w);
    } else {
        const f32 a = (size.Width + size.Height) / 6.f;
        box = core::aabbox3df(-a, -a, -a, a, a, a);
    }
    const core::dimension2d<f32> kept(size.Width == 0.f ? 1.f : size.Width, size.Height == 0.f ? 1.f : size.Height);
    if (listener) {
        tellVectorChange(*listener, this, BBox.MinEdge, box.MinEdge);
        tellVectorChange(*listener, this, BBox.MaxEdge, box.MaxEdge);
        listener->dimensionChanged(this, &Size, Size.Width, Size.Height, kept.Width, kept.Height);
    }
    BBox = box;
    Size = kept;
}

void CQueltBillboardSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera)
        return;
    buildFacingQuad(Vertices, getAbsolutePosition(), *camera, Size, IsVertical);
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(Material);
    driver->drawIndexedTriangleList(Vertices, 4, Indices, 2);
}

scene::ISceneNode* CQueltBillboardSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                                   scene::ISceneChangeListener* listener)
{
    CQueltBillboardSceneNode* copy
        = new CQueltBillboardSceneNode(listener, newParent ? newParent : Parent,
                                       newManager ? newManager : SceneManager, ID, RelativeTranslation, Size);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Material = Material;
        copy->OccludesLight = OccludesLight;
        copy->IsVertical = IsVertical;
    });
}

void CQueltBillboardSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(BBox);
    writer->writeF32(Size.Width);
    writer->writeF32(Size.Height);
    writer->writeU8(static_cast<u8>((OccludesLight ? FLAG_OCCLUDES_LIGHT : 0) | (IsVertical ? FLAG_VERTICAL : 0)));
}

void CQueltBillboardSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(BBox);
    Size.Width = readSide(reader, Size.Width);
    Size.Height = readSide(reader, Size.Height);
    const u8 flags = reader->readU8();
    OccludesLight = (flags & FLAG_OCCLUDES_LIGHT) != 0;
    IsVertical = (flags & FLAG_VERTICAL) != 0;
}

void CQueltBillboardSceneNode::serializeAttributes(io::IAttributes* out,
                                                   io::SAttributeExchangeOptions* options) const
{
    if (wantsEngineForm(options)) {
        CBillboardSceneNode::serializeAttributes(out, options);
        return;
    }
    serializeCommonAttributes(this, out);
    if (!out)
        return;
    out->addFloat("Width", Size.Width);
    out->addFloat("Height", Size.Height);
    out->addBool("OccludesLight", OccludesLight);
    out->addBool("IsVertical", IsVertical);
}

void CQueltBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (wantsEngineForm(options)) {
        CBillboardSceneNode::deserializeAttributes(in, options);
        return;
    }
    if (!in)
        return;
    deserializeCommonAttributes(this, in);
    Size.Width = in->getAttributeAsFloat("Width");
    Size.Height = in->getAttributeAsFloat("Height");
    OccludesLight = in->getAttributeAsBool("OccludesLight");
    IsVertical = in->getAttributeAsBool("IsVertical");
    setSize(Size);
}
