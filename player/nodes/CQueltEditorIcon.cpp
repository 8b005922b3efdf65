#include "player/nodes/CQueltEditorIcon.h"

#include <cmath>

#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/nodes/facingQuad.h"

using namespace tarn;

namespace {

const u32 CIRCLE_POINTS = 16;

} // namespace

CQueltEditorIcon::CQueltEditorIcon(const c8* fileName) : FileName(fileName), Texture(nullptr), Tried(false) {}

CQueltEditorIcon::~CQueltEditorIcon()
{
    if (Texture)
        Texture->drop();
}

void CQueltEditorIcon::loadOnce(scene::ISceneManager* manager)
{
    io::IAttributes* parameters = manager->getParameters();
    video::IVideoDriver* driver = manager->getVideoDriver();
    if (Tried || !driver || !parameters->getAttributeAsBool("TARN_Editor"))
        return;
    Tried = true;
    Texture = driver->getTexture(parameters->getAttributeAsString("TARN_Editor_Defaulttextures") + FileName);
    if (Texture)
        Texture->grab();
}

void CQueltEditorIcon::draw(video::IVideoDriver* driver, const scene::ICameraSceneNode& camera,
                            const core::vector3df& centre, f32 side, video::SColor colour) const
{
    video::S3DVertex square[4];
    initFacingQuad(square, colour);
    buildFacingQuad(square, centre, camera, core::dimension2d<f32>(side, side));
    video::SMaterial material;
    material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    material.Lighting = false;
    material.setTexture(0, Texture);
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(material);
    driver->drawIndexedTriangleList(square, 4, FACING_QUAD_INDICES, 2);
}

void drawHorizontalCircle(video::IVideoDriver* driver, const core::vector3df& centre, f32 radius,
                          video::SColor colour)
{
    for (u32 i = 0; i < CIRCLE_POINTS; ++i) {
        const f32 a = 2 * core::PI * static_cast<f32>(i) / CIRCLE_POINTS;
        const f32 b = 2 * core::PI * static_cast<f32>(i + 1) / CIRCLE_POINTS;
        const core::vector3df from(std::cos(a) * radius, 0, std::sin(a) * radius);
        const core::vector3df to(std::cos(b) * radius, 0, std::sin(b) * radius);
        driver->draw3DLine(centre + from, centre + to, colour);
    }
}
