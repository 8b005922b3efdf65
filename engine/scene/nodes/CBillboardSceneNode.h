// The engine's billboard: a quad rebuilt at every render so that it faces the active camera,
// shaded from a top colour to a bottom colour.
#ifndef TARN_SCENE_C_BILLBOARD_SCENE_NODE_H
#define TARN_SCENE_C_BILLBOARD_SCENE_NODE_H

#include "engine/scene/nodes/IBillboardSceneNode.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace scene {

class ICameraSceneNode;

// The unit view direction of the camera and the unit horizontal axis across it (the up vector
// crossed with the view; a swapped up vector when that has no length).
void getCameraFacingAxes(const ICameraSceneNode* camera, core::vector3df& view, core::vector3df& horizontal);

// Places the four corners of a quad of the given size centred on position so that it faces
// the camera: with h the horizontal and v the vertical half-axis, 0 = +h +v, 1 = +h -v,
// 2 = -h -v, 3 = -h +v; the normals point back along the view. Colours and texture
// coordinates are left alone.
void buildCameraFacingQuad(video::S3DVertex* vertices, const core::vector3df& position,
                           const core::dimension2d<f32>& size, const ICameraSceneNode* camera);

class CBillboardSceneNode : public IBillboardSceneNode
{
public:
    CBillboardSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                        const core::dimension2d<f32>& size, video::SColor colorTop = 0xFFFFFFFF,
                        video::SColor colorBottom = 0xFFFFFFFF);

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return BBox; }
    video::SMaterial& getMaterial(u32 /*index*/) override { return Material; }
    u32 getMaterialCount() const override { return 1; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    void setSize(const core::dimension2d<f32>& size, ISceneChangeListener* listener = nullptr) override;
    const core::dimension2d<f32>& getSize() const override { return Size; }
    void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
    void setColor(const video::SColor& overallColor) override;
    void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    core::dimension2d<f32> Size;
    core::aabbox3df BBox;
    video::SMaterial Material;
    video::S3DVertex Vertices[4];
    u16 Indices[6];
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_BILLBOARD_SCENE_NODE_H
