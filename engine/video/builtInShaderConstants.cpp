#include "engine/video/builtInShaderConstants.h"

#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SLight.h"

namespace tarn {
namespace video {

void setTransformAndLightConstants(IMaterialRendererServices* services)
{
    IVideoDriver* driver = services->getVideoDriver();
    const core::matrix4& world = driver->getTransform(ETS_WORLD);
    core::matrix4 transposed;
    world.getTransposed(transposed);
    services->setVertexShaderConstant(transposed.pointer(), 0, 4);

    const core::matrix4 worldViewProjection =
        driver->getTransform(ETS_PROJECTION) * driver->getTransform(ETS_VIEW) * world;
    worldViewProjection.getTransposed(transposed);
    services->setVertexShaderConstant(transposed.pointer(), 8, 4);

    for (u32 i = 0; i < 2; ++i) {
        SLight light;
        if (i < driver->getDynamicLightCount()) {
            light = driver->getDynamicLight(i);
        } else {
            light.DiffuseColor = SColorf(0.0f, 0.0f, 0.0f);
            light.Radius = 1.0f;
        }
        const f32 position[4] = {light.Position.X, light.Position.Y, light.Position.Z, 1.0f};
        const f32 color[4] = {light.DiffuseColor.r, light.DiffuseColor.g, light.DiffuseColor.b,
                              1.0f / (light.Radius * light.Radius)};
        services->setVertexShaderConstant(position, 12 + 2 * (s32)i, 1);
        services->setVertexShaderConstant(color, 13 + 2 * (s32)i, 1);
    }
}

} // namespace video
} // namespace tarn
