#include "engine/video/opengl/COpenGLNormalMapRenderer.h"

#include "engine/video/builtInShaderConstants.h"
#include "engine/video/opengl/openGLBuiltInPrograms.h"

namespace tarn {
namespace video {

COpenGLNormalMapRenderer::COpenGLNormalMapRenderer(COpenGLDriver* driver, s32& outMaterialType,
                                                   IMaterialRenderer* baseRenderer)
    : COpenGLShaderMaterialRenderer(driver, nullptr, baseRenderer, 0), OwnsPrograms(true)
{
    ConstantSetter = this;
    OwnsPrograms =
        registerBuiltIn(outMaterialType, EMT_NORMALMAP_SOLID, NormalMapVertexProgram, NormalMapFragmentProgram);
}

COpenGLNormalMapRenderer::~COpenGLNormalMapRenderer()
{
    forgetBuiltInState(OwnsPrograms);
}

s32 COpenGLNormalMapRenderer::getRenderCapability() const
{
    return builtInProgramsSupported() ? 0 : 1;
}

void COpenGLNormalMapRenderer::OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    setTransformAndLightConstants(services);
}

} // namespace video
} // namespace tarn
