#include "engine/scene/nodes/CSkyDomeSceneNode.h"

#include <cmath>

#include "engine/core/tarnLog.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const f64 Pi = 3.141592653589793;
const f64 DomeRadius = 1000.0;
// The dome's centre sits this far below the camera.
const f64 DomeLift = 50.0;
// 16-bit indices reach this many vertices.
const u64 MaxVertexCount = 65536;

} // namespace

CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                     f64 spherePercentage, ISceneNode* parent, ISceneManager* manager, s32 id)
    : ISceneNode(parent, manager, id), Buffer(new SMeshBuffer())
{
    AutomaticCulling = EAC_OFF;

    video::SMaterial& material = Buffer->getMaterial();
    material.Lighting = false;
    material.ZBuffer = 0;
    material.ZWriteEnable = false;
    material.setTexture(0, texture);
    Buffer->setBoundingBox(core::aabbox3df(0, 0, 0, 0, 0, 0));

    const u64 vertexCount = (static_cast<u64>(horiRes) + 1) * (static_cast<u64>(vertRes) + 1);
    if (horiRes == 0 || vertRes == 0 || vertexCount > MaxVertexCount)
        logText("Sky dome resolution gives no or too many vertices for 16-bit indices; the dome stays empty.",
                LOG_WARNING);
    else
        buildGeometry(horiRes, vertRes, texturePercentage, spherePercentage);
}

CSkyDomeSceneNode::~CSkyDomeSceneNode()
{
    Buffer->drop();
}

void CSkyDomeSceneNode::buildGeometry(u32 horiRes, u32 vertRes, f64 texturePercentage, f64 spherePercentage)
{
    const f64 azimuthStep = 2.0 * Pi / horiRes;
    if (spherePercentage < 0.0)
        spherePercentage = -spherePercentage;
    if (spherePercentage > 2.0)
        spherePercentage = 2.0;
    const f64 elevationStep = spherePercentage * Pi / 2.0 / vertRes;

    Buffer->Vertices.reallocate((horiRes + 1) * (vertRes + 1));
    Buffer->Indices.reallocate(3 * (2 * vertRes - 1) * horiRes);

    const f32 tcV = static_cast<f32>(texturePercentage) / static_cast<f32>(vertRes);
    f64 azimuth = 0.0;
    for (u32 k = 0; k <= horiRes; ++k) {
        f64 elevation = Pi / 2.0;
        const f32 tcU = static_cast<f32>(k) / static_cast<f32>(horiRes);
        for (u32 c = 0; c <= vertRes; ++c) {
            const f64 ringRadius = DomeRadius * std::cos(elevation);
            Buffer->Vertices.push_back(video::S3DVertex(
                static_cast<f32>(ringRadius * std::sin(azimuth)),
                static_cast<f32>(DomeRadius * std::sin(elevation) + DomeLift),
                static_cast<f32>(ringRadius * std::cos(azimuth)), 0, 0, 0, video::SColor(0xFFFFFFFF), tcU,
                static_cast<f32>(c) * tcV));
            elevation -= elevationStep;
        }
        azimuth += azimuthStep;
    }

    // Column k's ring c is vertex k * (V + 1) + c; ring 0 is the top.
    for (u32 k = 0; k < horiRes; ++k) {
        const u32 base = k * (vertRes + 1);
        const u32 triangles[3] = {base + vertRes + 2, base + 1, base};
        for (u32 index : triangles)
            Buffer->Indices.push_back(static_cast<u16>(index));
        for (u32 c = 1; c < vertRes; ++c) {
            const u32 quad[6] = {base + vertRes + 2 + c, base + 1 + c,         base + c,
                                 base + vertRes + 1 + c, base + vertRes + 2 + c, base + c};
            for (u32 index : quad)
                Buffer->Indices.push_back(static_cast<u16>(index));
        }
    }
}

void CSkyDomeSceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_SKY_BOX);
    ISceneNode::onRegisterSceneNode();
}

void CSkyDomeSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera || camera->isOrthogonal())
        return;

    core::matrix4 world = AbsoluteTransformation;
    world.setTranslation(camera->getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(Buffer->getMaterial());
    driver->drawMeshBuffer(Buffer);
}

} // namespace scene
} // namespace tarn
