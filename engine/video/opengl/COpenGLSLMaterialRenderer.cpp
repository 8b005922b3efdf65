#include "engine/video/opengl/COpenGLSLMaterialRenderer.h"

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/shaderMessages.h"

namespace tarn {
namespace video {

COpenGLSLMaterialRenderer::COpenGLSLMaterialRenderer(COpenGLDriver* driver, s32& outMaterialType,
                                                     const c8* vertexProgram, const c8* /*vertexEntryName*/,
                                                     u32 /*vertexTarget*/, const c8* pixelProgram,
                                                     const c8* /*pixelEntryName*/, u32 /*pixelTarget*/,
                                                     IShaderConstantSetCallBack* callback,
                                                     IMaterialRenderer* baseRenderer, s32 userData)
    : ShaderDriver(driver), UniformSetter(callback), BaseRenderer(baseRenderer), ProgramHandle(0),
      CallbackUserData(userData)
{
    if (BaseRenderer)
        BaseRenderer->grab();
    if (UniformSetter)
        UniformSetter->grab();
    if (ShaderDriver->queryFeature(EVDF_ARB_GLSL))
        buildProgram(outMaterialType, vertexProgram, pixelProgram);
}

COpenGLSLMaterialRenderer::~COpenGLSLMaterialRenderer()
{
    if (UniformSetter)
        UniformSetter->drop();
    if (ProgramHandle)
        ShaderDriver->extGlDeleteObject(ProgramHandle);
    Uniforms.clear();
    if (BaseRenderer)
        BaseRenderer->drop();
}

void COpenGLSLMaterialRenderer::buildProgram(s32& outMaterialType, const c8* vertexProgram, const c8* pixelProgram)
{
    outMaterialType = -1;
    ProgramHandle = ShaderDriver->extGlCreateProgramObject();
    if (vertexProgram && !compileShader(GL_VERTEX_SHADER_ARB, vertexProgram))
        return;
    if (pixelProgram && !compileShader(GL_FRAGMENT_SHADER_ARB, pixelProgram))
        return;
    if (!linkProgram())
        return;
    outMaterialType = ShaderDriver->addMaterialRenderer(this);
}

bool COpenGLSLMaterialRenderer::compileShader(GLenum shaderType, const c8* text)
{
    const GLhandleARB shader = ShaderDriver->extGlCreateShaderObject(shaderType);
    ShaderDriver->extGlShaderSource(shader, 1, &text, nullptr);
    ShaderDriver->extGlCompileShader(shader);

    GLint compiled = 0;
    ShaderDriver->extGlGetObjectParameteriv(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (!compiled) {
        logText("GLSL shader failed to compile", LOG_INFORMATION);
        logInfoLog(shader);
        ShaderDriver->extGlDeleteObject(shader);
        return false;
    }
    ShaderDriver->extGlAttachObject(ProgramHandle, shader);
    // Attached, the shader only goes with the program.
    ShaderDriver->extGlDeleteObject(shader);
    return true;
}

bool COpenGLSLMaterialRenderer::linkProgram()
{
    ShaderDriver->extGlLinkProgram(ProgramHandle);
    GLint linked = 0;
    ShaderDriver->extGlGetObjectParameteriv(ProgramHandle, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        logText("GLSL shader program failed to link", LOG_INFORMATION);
        logInfoLog(ProgramHandle);
        return false;
    }
    return readUniforms();
}

bool COpenGLSLMaterialRenderer::readUniforms()
{
    GLint count = 0;
    if (!ShaderDriver->extGlGetObjectParameteriv(ProgramHandle, GL_OBJECT_ACTIVE_UNIFORMS_ARB, &count) || count <= 0)
        return true;
    GLint maxLength = 0;
    ShaderDriver->extGlGetObjectParameteriv(ProgramHandle, GL_OBJECT_ACTIVE_UNIFORM_MAX_LENGTH_ARB, &maxLength);
    if (maxLength <= 0) {
        logText("GLSL: failed to retrieve uniform information", LOG_INFORMATION);
        return false;
    }

    Uniforms.clear();
    Uniforms.reallocate((u32)count);
    core::array<c8> name;
    name.set_used((u32)maxLength);
    for (GLint index = 0; index < count; ++index) {
        for (u32 i = 0; i < name.size(); ++i)
            name[i] = 0;
        GLint size = 0;
        GLenum type = 0;
        ShaderDriver->extGlGetActiveUniform(ProgramHandle, (GLuint)index, maxLength, nullptr, &size, &type,
                                            name.pointer());
        // GL terminates the name; the last character stays 0 whatever it wrote.
        name[name.size() - 1] = 0;
        SUniformInfo uniform;
        uniform.name = name.const_pointer();
        uniform.type = type;
        Uniforms.push_back(uniform);
    }
    return true;
}

void COpenGLSLMaterialRenderer::logInfoLog(GLhandleARB object) const
{
    GLint length = 0;
    ShaderDriver->extGlGetObjectParameteriv(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 1)
        return;
    ShaderMessageBuffer text;
    text[0] = 0;
    GLsizei written = 0;
    ShaderDriver->extGlGetInfoLog(object, (GLsizei)ShaderMessageLength, &written, text);
    text[core::clamp<s32>(written, 0, (s32)ShaderMessageLength - 1)] = 0;
    logText(text, LOG_INFORMATION);
}

// ---- material renderer ----------------------------------------------------------------

void COpenGLSLMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                              IMaterialRendererServices* /*services*/)
{
    if (reset || material.MaterialType != lastMaterial.MaterialType) {
        if (ProgramHandle)
            ShaderDriver->extGlUseProgramObject(ProgramHandle);
        if (BaseRenderer)
            BaseRenderer->OnSetMaterial(material, material, true, this);
    }
    if (UniformSetter)
        UniformSetter->OnSetMaterial(material);
    for (u32 unit = 0; unit < MATERIAL_MAX_TEXTURES; ++unit)
        ShaderDriver->bindTextureUnit(unit, material.getTexture(unit));
    ShaderDriver->setBasicRenderStates(material, lastMaterial, reset);
}

bool COpenGLSLMaterialRenderer::OnRender(IMaterialRendererServices* /*services*/, E_VERTEX_TYPE /*vertexType*/)
{
    if (UniformSetter && ProgramHandle)
        UniformSetter->OnSetConstants(this, CallbackUserData);
    return true;
}

void COpenGLSLMaterialRenderer::OnUnsetMaterial()
{
    ShaderDriver->extGlUseProgramObject(0);
    if (BaseRenderer)
        BaseRenderer->OnUnsetMaterial();
}

bool COpenGLSLMaterialRenderer::isTransparent() const
{
    return BaseRenderer && BaseRenderer->isTransparent();
}

// ---- services -------------------------------------------------------------------------

void COpenGLSLMaterialRenderer::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                                     bool resetAllRenderstates)
{
    ShaderDriver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
}

void COpenGLSLMaterialRenderer::setVertexShaderConstant(const f32* /*data*/, s32 /*startRegister*/,
                                                        s32 /*constantAmount*/)
{
    logText("Cannot set constant, please use high level shader call instead.", LOG_INFORMATION);
}

void COpenGLSLMaterialRenderer::setPixelShaderConstant(const f32* /*data*/, s32 /*startRegister*/,
                                                       s32 /*constantAmount*/)
{
    logText("Cannot set constant, use high level shader call.", LOG_INFORMATION);
}

bool COpenGLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const f32* floats, s32 count)
{
    return setPixelShaderConstant(name, floats, count);
}

bool COpenGLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const f32* floats, s32 count)
{
    if (!name)
        return false;
    for (u32 i = 0; i < Uniforms.size(); ++i) {
        if (Uniforms[i].name == name) {
            const GLint location = ShaderDriver->extGlGetUniformLocation(ProgramHandle, name);
            ShaderDriver->extGlUniform(Uniforms[i].type, location, count, floats);
            return true;
        }
    }
    return false;
}

IVideoDriver* COpenGLSLMaterialRenderer::getVideoDriver()
{
    return ShaderDriver;
}

} // namespace video
} // namespace tarn
