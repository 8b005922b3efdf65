#include "player/behaviours/editorShapes.h"

#include <cmath>

#include "engine/video/IVideoDriver.h"

using namespace tarn;

namespace {

const u32 ELLIPSE_SEGMENTS = 16;

// The point at the angle on the ellipse spanned by the two axes.
core::vector3df ellipsePoint(const core::vector3df& centre, const core::vector3df& first,
                             const core::vector3df& second, f32 angle)
{
    return centre + first * std::cos(angle) + second * std::sin(angle);
}

void drawEllipse(video::IVideoDriver* driver, const core::vector3df& centre, const core::vector3df& first,
                 const core::vector3df& second, video::SColor colour)
{
    core::vector3df previous = ellipsePoint(centre, first, second, 0.f);
    for (u32 i = 1; i <= ELLIPSE_SEGMENTS; ++i) {
        const core::vector3df point = ellipsePoint(centre, first, second, 2.f * core::PI * i / ELLIPSE_SEGMENTS);
        driver->draw3DLine(previous, point, colour);
        previous = point;
    }
}

void useWorldSpace(video::IVideoDriver* driver)
{
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(video::SMaterial());
}

} // namespace

void drawEditorEllipse(video::IVideoDriver* driver, const core::vector3df& centre, const core::vector3df& first,
                       const core::vector3df& second, video::SColor colour)
{
    if (!driver)
        return;
    useWorldSpace(driver);
    drawEllipse(driver, centre, first, second, colour);
}

void drawEditorEllipses(video::IVideoDriver* driver, const core::vector3df& centre, const core::vector3df& radii,
                        video::SColor colour)
{
    if (!driver)
        return;
    useWorldSpace(driver);
    const core::vector3df x(radii.X, 0.f, 0.f);
    const core::vector3df y(0.f, radii.Y, 0.f);
    const core::vector3df z(0.f, 0.f, radii.Z);
    drawEllipse(driver, centre, x, z, colour);
    drawEllipse(driver, centre, y, z, colour);
    drawEllipse(driver, centre, x, y, colour);
}

void drawEditorLine(video::IVideoDriver* driver, const core::vector3df& from, const core::vector3df& to,
                    video::SColor colour)
{
    if (!driver)
        return;
    useWorldSpace(driver);
    driver->draw3DLine(from, to, colour);
}
