#include "engine/video/opengl/COpenGLParallaxMapRenderer.h"

#include "engine/video/IVideoDriver.h"
#include "engine/video/builtInShaderConstants.h"
#include "engine/video/opengl/openGLBuiltInPrograms.h"

namespace tarn {
namespace video {

namespace {

// The height scale of a material that sets none.
const f32 DefaultHeightScale = 0.02f;

} // namespace

COpenGLParallaxMapRenderer::COpenGLParallaxMapRenderer(COpenGLDriver* driver, s32& outMaterialType,
                                                       IMaterialRenderer* baseRenderer)
    : COpenGLShaderMaterialRenderer(driver, nullptr, baseRenderer, 0), OwnsPrograms(true), HeightScale(0.0f)
{
    ConstantSetter = this;
    OwnsPrograms = registerBuiltIn(outMaterialType, EMT_PARALLAX_MAP_SOLID, ParallaxMapVertexProgram,
                                   ParallaxMapFragmentProgram);
}

COpenGLParallaxMapRenderer::~COpenGLParallaxMapRenderer()
{
    forgetBuiltInState(OwnsPrograms);
}

void COpenGLParallaxMapRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                               IMaterialRendererServices* services)
{
    COpenGLShaderMaterialRenderer::OnSetMaterial(material, lastMaterial, reset, services);
    HeightScale = material.MaterialTypeParam;
}

s32 COpenGLParallaxMapRenderer::getRenderCapability() const
{
    return builtInProgramsSupported() ? 0 : 1;
}

void COpenGLParallaxMapRenderer::OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    setTransformAndLightConstants(services);

    // The eye is where the inverse view takes the origin.
    core::matrix4 inverseView = services->getVideoDriver()->getTransform(ETS_VIEW);
    inverseView.makeInverse();
    const f32 eye[4] = {inverseView[12], inverseView[13], inverseView[14], 1.0f};
    services->setVertexShaderConstant(eye, 16, 1);

    const f32 scale = HeightScale != 0.0f ? HeightScale : DefaultHeightScale;
    const f32 scales[4] = {scale, scale, scale, scale};
    services->setPixelShaderConstant(scales, 0, 1);
}

} // namespace video
} // namespace tarn
