#include "engine/gui/CGUIMeshViewer.h"

#include "engine/core/CMatrix4.h"
#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/heldReference.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

namespace {

const u32 MillisecondsPerFrame = 20;

} // namespace

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIMeshViewer(environment, parent, id, rectangle), Mesh(nullptr)
{
}

CGUIMeshViewer::~CGUIMeshViewer()
{
    hold<scene::IAnimatedMesh>(Mesh, nullptr);
}

void CGUIMeshViewer::setMesh(scene::IAnimatedMesh* mesh)
{
    hold(Mesh, mesh);
}

void CGUIMeshViewer::draw()
{
    if (!IsVisible)
        return;
    drawFrame();
    core::rect<s32> viewPort = AbsoluteRect;
    viewPort.UpperLeftCorner += core::position2d<s32>(1, 1);
    viewPort.LowerRightCorner -= core::position2d<s32>(1, 1);
    viewPort.clipAgainst(AbsoluteClippingRect);
    if (Mesh && Environment->getVideoDriver())
        drawMesh(viewPort);
    IGUIElement::draw();
}

// Shadowed above and left, lit right and below.
void CGUIMeshViewer::drawFrame()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    const core::rect<s32>& r = AbsoluteRect;
    const s32 left = r.UpperLeftCorner.X;
    const s32 top = r.UpperLeftCorner.Y;
    const s32 right = r.LowerRightCorner.X;
    const s32 bottom = r.LowerRightCorner.Y;
    const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW);
    const video::SColor light = skin->getColor(EGDC_3D_HIGH_LIGHT);
    skin->draw2DRectangle(this, shadow, core::rect<s32>(left, top, right, top + 1), &AbsoluteClippingRect);
    skin->draw2DRectangle(this, shadow, core::rect<s32>(left, top, left + 1, bottom), &AbsoluteClippingRect);
    skin->draw2DRectangle(this, light, core::rect<s32>(right - 1, top, right, bottom), &AbsoluteClippingRect);
    skin->draw2DRectangle(this, light, core::rect<s32>(left, bottom - 1, right, bottom), &AbsoluteClippingRect);
}

void CGUIMeshViewer::drawMesh(const core::rect<s32>& viewPort)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    const core::rect<s32> savedViewPort = driver->getViewPort();
    driver->setViewPort(viewPort);
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(Material);

    const u32 frameCount = Mesh->getFrameCount();
    const u32 frame = frameCount ? (getVirtualTime() / MillisecondsPerFrame) % frameCount : 0;
    if (scene::IMesh* mesh = Mesh->getMesh(static_cast<s32>(frame), 255, -1, -1)) {
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
            const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
            driver->drawVertexPrimitiveList(buffer->getVertices(), buffer->getVertexCount(), buffer->getIndices(),
                                            buffer->getIndexCount() / 3, buffer->getVertexType(),
                                            video::EPT_TRIANGLES, buffer->getIndexType());
        }
    }
    driver->setViewPort(savedViewPort);
}

} // namespace gui
} // namespace tarn
