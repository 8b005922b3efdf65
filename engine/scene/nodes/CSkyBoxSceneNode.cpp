#include "engine/scene/nodes/CSkyBoxSceneNode.h"

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

struct SFaceLayout
{
    f32 Normal[3];
    f32 Corners[4][3];
    // Per corner: true takes the coordinate 1 - inset, false the inset itself.
    bool FarU[4];
    bool FarV[4];
};

const SFaceLayout FaceLayouts[CSkyBoxSceneNode::FaceCount] = {
    {{0, 0, 1}, {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {true, false, false, true}, {true, true, false, false}},
    {{-1, 0, 0}, {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}, {true, false, false, true}, {true, true, false, false}},
    {{0, 0, -1}, {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {true, false, false, true}, {true, true, false, false}},
    {{1, 0, 0}, {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {true, false, false, true}, {true, true, false, false}},
    {{0, -1, 0}, {{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {true, false, false, true}, {true, true, false, false}},
    {{0, 1, 0}, {{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {false, true, true, false}, {false, false, true, true}},
};

// A texel and a half from the border of the first texture present keeps the neighbouring
// faces' seams from showing; without textures the coordinates run from 0 to 1.
f32 textureInset(video::ITexture* const* faceTextures)
{
    for (u32 face = 0; face < CSkyBoxSceneNode::FaceCount; ++face) {
        if (faceTextures[face])
            return 1.0f / (faceTextures[face]->getSize().Width * 1.5f);
    }
    return 0.f;
}

} // namespace

video::S3DVertex makeSkyBoxVertex(u32 face, u32 corner, f32 inset)
{
    const SFaceLayout& layout = FaceLayouts[face];
    const f32* p = layout.Corners[corner];
    return video::S3DVertex(p[0], p[1], p[2], layout.Normal[0], layout.Normal[1], layout.Normal[2],
                            video::SColor(0xFFFFFFFF), layout.FarU[corner] ? 1.f - inset : inset,
                            layout.FarV[corner] ? 1.f - inset : inset);
}

core::matrix4 getSkyBoxWorldTransformation(const core::matrix4& nodeTransformation, const ICameraSceneNode& camera)
{
    core::matrix4 world = nodeTransformation;
    world.setTranslation(camera.getAbsolutePosition());
    core::matrix4 scale;
    scale.setScale(core::vector3df(1, 1, 1) * ((camera.getNearValue() + camera.getFarValue()) * 0.5f));
    return world * scale;
}

u32 getSkyBoxFaceInView(const ICameraSceneNode& camera)
{
    core::vector3df look = camera.getTarget() - camera.getAbsolutePosition();
    look.normalize();
    const f32 ax = core::absoluteValue(look.X);
    const f32 ay = core::absoluteValue(look.Y);
    const f32 az = core::absoluteValue(look.Z);

    if (ay <= ax && ax >= az)
        return look.X > 0 ? 0 : 2;
    if (ay >= ax && ay >= az)
        return look.Y > 0 ? 4 : 5;
    if (ax <= az && ay <= az)
        return look.Z > 0 ? 1 : 3;
    return 0;
}

void drawSkyBoxFaceOverScreen(video::IVideoDriver* driver, video::ITexture* texture)
{
    const core::rect<s32> screen(core::position2d<s32>(-1, 0), driver->getCurrentRenderTargetSize());
    const core::rect<s32> source(core::position2d<s32>(0, 0), texture->getSize());
    driver->draw2DImage(texture, screen, source);
}

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                   ISceneNode* parent, ISceneManager* manager, s32 id)
    : ISceneNode(parent, manager, id), Indices{0, 1, 2, 3}
{
    Box.reset(0.f, 0.f, 0.f);
    AutomaticCulling = EAC_OFF;

    video::ITexture* const faceTextures[FaceCount] = {front, left, back, right, top, bottom};
    const f32 inset = textureInset(faceTextures);

    for (u32 face = 0; face < FaceCount; ++face) {
        video::SMaterial& material = Material[face];
        material.Lighting = false;
        material.ZBuffer = 0;
        material.ZWriteEnable = false;
        material.TextureLayer[0].TextureWrap = video::ETC_CLAMP;
        material.setTexture(0, faceTextures[face]);

        for (u32 corner = 0; corner < 4; ++corner)
            Vertices[4 * face + corner] = makeSkyBoxVertex(face, corner, inset);
    }
}

void CSkyBoxSceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_SKY_BOX);
    ISceneNode::onRegisterSceneNode();
}

void CSkyBoxSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera)
        return;
    if (camera->isOrthogonal())
        renderOrthogonalFace(driver, camera);
    else
        renderAroundCamera(driver, camera);
}

void CSkyBoxSceneNode::renderAroundCamera(video::IVideoDriver* driver, const ICameraSceneNode* camera)
{
    driver->setTransform(video::ETS_WORLD, getSkyBoxWorldTransformation(AbsoluteTransformation, *camera));

    for (u32 face = 0; face < FaceCount; ++face) {
        driver->setMaterial(Material[face]);
        driver->drawIndexedTriangleFan(&Vertices[4 * face], 4, Indices, 2);
    }
}

void CSkyBoxSceneNode::renderOrthogonalFace(video::IVideoDriver* driver, const ICameraSceneNode* camera)
{
    if (video::ITexture* texture = Material[getSkyBoxFaceInView(*camera)].getTexture(0))
        drawSkyBoxFaceOverScreen(driver, texture);
}

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                    ISceneChangeListener* /*listener*/)
{
    CSkyBoxSceneNode* copy =
        new CSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, newParent ? newParent : Parent,
                             newManager ? newManager : SceneManager, ID);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        for (u32 face = 0; face < FaceCount; ++face)
            copy->Material[face] = Material[face];
    });
}

} // namespace scene
} // namespace tarn
