// The engine's sky box: six textured faces drawn around the active camera in the sky pass,
// without depth test or depth writes, so everything drawn later covers them. Rotating the
// node turns the sky; moving it has no effect.
#ifndef TARN_SCENE_C_SKY_BOX_SCENE_NODE_H
#define TARN_SCENE_C_SKY_BOX_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/S3DVertex.h"

namespace tarn {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class ICameraSceneNode;

// The sky box geometry shared by the sky box nodes: corner (0 to 3) of face (0 to 5) of the
// unit cube, its normal pointing inwards, its texture coordinates inset from the border.
video::S3DVertex makeSkyBoxVertex(u32 face, u32 corner, f32 inset);

// Places a unit sky box around the camera, turned by the node's transformation but not moved
// by it, halfway between the camera's near and far planes so that no face is clipped.
core::matrix4 getSkyBoxWorldTransformation(const core::matrix4& nodeTransformation, const ICameraSceneNode& camera);

// The face an orthogonal camera looks at.
u32 getSkyBoxFaceInView(const ICameraSceneNode& camera);

// Draws a face's texture flat over the whole render target.
void drawSkyBoxFaceOverScreen(video::IVideoDriver* driver, video::ITexture* texture);

class CSkyBoxSceneNode : public ISceneNode
{
public:
    static constexpr u32 FaceCount = 6;

    // The faces, in order z = -1, x = +1, z = +1, x = -1, y = +1 and y = -1, show front,
    // left, back, right, top and bottom. The face materials hold the textures; a null one
    // leaves its face untextured.
    CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
                     video::ITexture* front, video::ITexture* back, ISceneNode* parent, ISceneManager* manager,
                     s32 id);

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    // index below FaceCount.
    video::SMaterial& getMaterial(u32 index) override { return Material[index]; }
    u32 getMaterialCount() const override { return FaceCount; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    const video::S3DVertex* getFaceVertices(u32 face) const { return &Vertices[4 * face]; }

private:
    void renderAroundCamera(video::IVideoDriver* driver, const ICameraSceneNode* camera);
    // An orthogonal camera sees the one face it looks at, drawn flat over the screen.
    void renderOrthogonalFace(video::IVideoDriver* driver, const ICameraSceneNode* camera);

    core::aabbox3df Box;
    u16 Indices[4];
    video::S3DVertex Vertices[4 * FaceCount];
    video::SMaterial Material[FaceCount];
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SKY_BOX_SCENE_NODE_H
