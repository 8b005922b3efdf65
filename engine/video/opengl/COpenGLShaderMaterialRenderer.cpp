#include "engine/video/opengl/COpenGLShaderMaterialRenderer.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/shaderMessages.h"

namespace tarn {
namespace video {

COpenGLShaderMaterialRenderer::COpenGLShaderMaterialRenderer(COpenGLDriver* driver, s32& outMaterialType,
                                                             const c8* vertexProgram, const c8* fragmentProgram,
                                                             IShaderConstantSetCallBack* callback,
                                                             IMaterialRenderer* baseRenderer, s32 userData)
    : COpenGLShaderMaterialRenderer(driver, callback, baseRenderer, userData)
{
    compilePrograms(outMaterialType, vertexProgram, fragmentProgram);
}

COpenGLShaderMaterialRenderer::COpenGLShaderMaterialRenderer(COpenGLDriver* driver,
                                                             IShaderConstantSetCallBack* callback,
                                                             IMaterialRenderer* baseRenderer, s32 userData)
    : ProgramDriver(driver), ConstantSetter(callback), FallbackRenderer(baseRenderer), VertexProgram(0),
      FragmentProgram(0), ConstantUserData(userData)
{
    if (FallbackRenderer)
        FallbackRenderer->grab();
    if (ConstantSetter)
        ConstantSetter->grab();
}

COpenGLShaderMaterialRenderer::~COpenGLShaderMaterialRenderer()
{
    if (ConstantSetter)
        ConstantSetter->drop();
    if (VertexProgram)
        ProgramDriver->extGlDeletePrograms(1, &VertexProgram);
    if (FragmentProgram)
        ProgramDriver->extGlDeletePrograms(1, &FragmentProgram);
    if (FallbackRenderer)
        FallbackRenderer->drop();
}

void COpenGLShaderMaterialRenderer::compilePrograms(s32& outMaterialType, const c8* vertexProgram,
                                                    const c8* fragmentProgram)
{
    outMaterialType = -1;
    const bool vertexCompiled = createVertexProgram(vertexProgram);
    const bool fragmentCompiled = createFragmentProgram(fragmentProgram);
    if (vertexCompiled && fragmentCompiled)
        outMaterialType = ProgramDriver->addMaterialRenderer(this);
}

bool COpenGLShaderMaterialRenderer::createVertexProgram(const c8* text)
{
    return createProgram(GL_VERTEX_PROGRAM_ARB, text, "Vertex", VertexProgram);
}

bool COpenGLShaderMaterialRenderer::createFragmentProgram(const c8* text)
{
    return createProgram(GL_FRAGMENT_PROGRAM_ARB, text, "Pixel", FragmentProgram);
}

bool COpenGLShaderMaterialRenderer::createProgram(GLenum target, const c8* text, const c8* stage, GLuint& program)
{
    if (!text)
        return true;
    ProgramDriver->extGlGenPrograms(1, &program);
    ProgramDriver->extGlBindProgram(target, program);
    while (glGetError() != GL_NO_ERROR) {
    }
    ProgramDriver->extGlProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)std::strlen(text), text);
    if (glGetError() == GL_NO_ERROR)
        return true;

    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    const c8* driverText = reinterpret_cast<const c8*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    ShaderMessageBuffer message;
    formatShaderMessage(message, "%s shader compilation failed at position %d:\n%s", stage, position,
                        driverText ? driverText : "");
    logText(message, LOG_INFORMATION);
    ProgramDriver->extGlDeletePrograms(1, &program);
    program = 0;
    return false;
}

bool COpenGLShaderMaterialRenderer::builtInProgramsSupported() const
{
    return ProgramDriver->queryFeature(EVDF_ARB_VERTEX_PROGRAM_1) && ProgramDriver->queryFeature(EVDF_ARB_FRAGMENT_PROGRAM_1);
}

bool COpenGLShaderMaterialRenderer::registerBuiltIn(s32& outMaterialType, u32 familyType, const c8* vertexProgram,
                                                    const c8* fragmentProgram)
{
    outMaterialType = -1;
    bool ownsPrograms = true;
    if (builtInProgramsSupported()) {
        const COpenGLShaderMaterialRenderer* owner =
            ProgramDriver->getMaterialRendererCount() > familyType
                ? dynamic_cast<const COpenGLShaderMaterialRenderer*>(ProgramDriver->getMaterialRenderer(familyType))
                : nullptr;
        if (owner) {
            VertexProgram = owner->VertexProgram;
            FragmentProgram = owner->FragmentProgram;
            ownsPrograms = false;
        } else {
            compilePrograms(outMaterialType, vertexProgram, fragmentProgram);
        }
    }
    if (outMaterialType == -1)
        outMaterialType = ProgramDriver->addMaterialRenderer(this);
    return ownsPrograms;
}

void COpenGLShaderMaterialRenderer::forgetBuiltInState(bool ownsPrograms)
{
    ConstantSetter = nullptr;
    if (!ownsPrograms)
        VertexProgram = FragmentProgram = 0;
}

void COpenGLShaderMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                  bool reset, IMaterialRendererServices* services)
{
    if (reset || material.MaterialType != lastMaterial.MaterialType) {
        if (VertexProgram) {
            ProgramDriver->extGlBindProgram(GL_VERTEX_PROGRAM_ARB, VertexProgram);
            glEnable(GL_VERTEX_PROGRAM_ARB);
        }
        if (FragmentProgram) {
            ProgramDriver->extGlBindProgram(GL_FRAGMENT_PROGRAM_ARB, FragmentProgram);
            glEnable(GL_FRAGMENT_PROGRAM_ARB);
        }
        if (FallbackRenderer)
            FallbackRenderer->OnSetMaterial(material, material, true, services);
    }
    if (ConstantSetter)
        ConstantSetter->OnSetMaterial(material);
    for (u32 unit = 0; unit < MATERIAL_MAX_TEXTURES; ++unit)
        ProgramDriver->bindTextureUnit(unit, material.getTexture(unit));
    ProgramDriver->setBasicRenderStates(material, lastMaterial, reset);
}

bool COpenGLShaderMaterialRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE /*vertexType*/)
{
    if (ConstantSetter && (VertexProgram || FragmentProgram))
        ConstantSetter->OnSetConstants(services, ConstantUserData);
    return true;
}

void COpenGLShaderMaterialRenderer::OnUnsetMaterial()
{
    if (VertexProgram)
        glDisable(GL_VERTEX_PROGRAM_ARB);
    if (FragmentProgram)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    if (FallbackRenderer)
        FallbackRenderer->OnUnsetMaterial();
}

bool COpenGLShaderMaterialRenderer::isTransparent() const
{
    return FallbackRenderer && FallbackRenderer->isTransparent();
}

} // namespace video
} // namespace tarn
