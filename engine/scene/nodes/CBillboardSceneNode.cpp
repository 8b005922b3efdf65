#include "engine/scene/nodes/CBillboardSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

void getCameraFacingAxes(const ICameraSceneNode* camera, core::vector3df& view, core::vector3df& horizontal)
{
    view = camera->getTarget() - camera->getAbsolutePosition();
    view.normalize();
    const core::vector3df& up = camera->getUpVector();
    horizontal = up.crossProduct(view);
    // An up vector along the view gives no side axis: a swapped one does.
    if (horizontal.getLength() == 0.f)
        horizontal.set(up.Y, up.X, up.Z);
    horizontal.normalize();
}

void buildCameraFacingQuad(video::S3DVertex* vertices, const core::vector3df& position,
                           const core::dimension2d<f32>& size, const ICameraSceneNode* camera)
{
    core::vector3df view;
    core::vector3df horizontal;
    getCameraFacingAxes(camera, view, horizontal);
    horizontal *= 0.5f * size.Width;

    core::vector3df vertical = horizontal.crossProduct(view);
    vertical.normalize();
    vertical *= 0.5f * size.Height;

    for (u32 i = 0; i < 4; ++i)
        vertices[i].Normal = -view;
    vertices[0].Pos = position + horizontal + vertical;
    vertices[1].Pos = position + horizontal - vertical;
    vertices[2].Pos = position - horizontal - vertical;
    vertices[3].Pos = position - horizontal + vertical;
}

CBillboardSceneNode::CBillboardSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                         const core::vector3df& position, const core::dimension2d<f32>& size,
                                         video::SColor colorTop, video::SColor colorBottom)
    : IBillboardSceneNode(parent, manager, id, position), Indices{0, 2, 1, 0, 3, 2}
{
    const f32 texCoords[4][2] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
    for (u32 i = 0; i < 4; ++i)
        Vertices[i].TCoords = core::vector2df(texCoords[i][0], texCoords[i][1]);
    setColor(colorTop, colorBottom);
    setSize(size);
}

void CBillboardSceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_AUTOMATIC);
    ISceneNode::onRegisterSceneNode();
}

void CBillboardSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera)
        return;

    buildCameraFacingQuad(Vertices, getAbsolutePosition(), Size, camera);

    if (DebugDataVisible & EDD_BBOX) {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial debugMaterial;
        debugMaterial.Lighting = false;
        driver->setMaterial(debugMaterial);
        driver->draw3DBox(BBox, video::SColor(0x00D0C398));
    }

    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(Material);
    driver->drawIndexedTriangleList(Vertices, 4, Indices, 2);
}

void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size, ISceneChangeListener* /*listener*/)
{
    Size.Width = size.Width == 0.f ? 1.f : size.Width;
    Size.Height = size.Height == 0.f ? 1.f : size.Height;
    const f32 a = (size.Width + size.Height) / 6.f;
    BBox.MinEdge.set(-a, -a, -a);
    BBox.MaxEdge.set(a, a, a);
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    Vertices[0].Color = bottomColor;
    Vertices[1].Color = topColor;
    Vertices[2].Color = topColor;
    Vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::setColor(const video::SColor& overallColor)
{
    setColor(overallColor, overallColor);
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = Vertices[1].Color;
    bottomColor = Vertices[0].Color;
}

ISceneNode* CBillboardSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                       ISceneChangeListener* /*listener*/)
{
    CBillboardSceneNode* copy = new CBillboardSceneNode(newParent ? newParent : Parent,
                                                        newManager ? newManager : SceneManager, ID,
                                                        RelativeTranslation, Size);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Material = Material;
    });
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Width", Size.Width);
    out->addFloat("Height", Size.Height);
    out->addColor("Shade_Top", Vertices[1].Color);
    out->addColor("Shade_Down", Vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    Size.Width = in->getAttributeAsFloat("Width");
    Size.Height = in->getAttributeAsFloat("Height");
    setColor(in->getAttributeAsColor("Shade_Top"), in->getAttributeAsColor("Shade_Down"));
    setSize(Size);
}

} // namespace scene
} // namespace tarn
