#include "engine/video/d3d/d3dBuiltInShaderConstants.h"

#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/builtInShaderConstants.h"

namespace tarn {
namespace video {

void setNormalMapConstants(IMaterialRendererServices* services)
{
    setTransformAndLightConstants(services);
    const f32 half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    services->setVertexShaderConstant(half, 95, 1);
}

void setParallaxMapConstants(IMaterialRendererServices* services, f32 scale)
{
    setNormalMapConstants(services);
    IVideoDriver* driver = services->getVideoDriver();

    const core::matrix4& view = driver->getTransform(ETS_VIEW);
    core::matrix4 inverse;
    core::vector3df eye;
    if (!view.isIdentity() && view.getInverse(inverse))
        inverse.transformVector(eye);
    else
        view.transformVector(eye);
    const f32 eyePosition[4] = {eye.X, eye.Y, eye.Z, 1.0f};
    services->setVertexShaderConstant(eyePosition, 4, 1);

    const f32 flipX[4] = {-1.0f, 1.0f, 1.0f, 1.0f};
    services->setVertexShaderConstant(flipX, 96, 1);

    const f32 heightScale = scale == 0.0f ? 0.02f : scale;
    const f32 heightScales[4] = {heightScale, heightScale, heightScale, 0.0f};
    services->setPixelShaderConstant(heightScales, 6, 1);
}

} // namespace video
} // namespace tarn
