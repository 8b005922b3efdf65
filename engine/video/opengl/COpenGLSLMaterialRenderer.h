// A material drawn by a vertex and a fragment shader in the OpenGL shading language. The
// renderer records the program's active uniforms and hands itself to the user's callback
// as the services through which they are set by name.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GLSL_MATERIAL_RENDERER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GLSL_MATERIAL_RENDERER_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IShaderConstantSetCallBack.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace video {

class COpenGLDriver;

class COpenGLSLMaterialRenderer : public IMaterialRenderer, public IMaterialRendererServices
{
public:
    // Builds the program only when the driver offers GLSL; registers itself when it
    // compiled and linked, and then sets outMaterialType (which the caller presets to -1)
    // to its type. Entry names and targets are not used. Either text may be null.
    COpenGLSLMaterialRenderer(COpenGLDriver* driver, s32& outMaterialType, const c8* vertexProgram,
                              const c8* vertexEntryName, u32 vertexTarget, const c8* pixelProgram,
                              const c8* pixelEntryName, u32 pixelTarget, IShaderConstantSetCallBack* callback,
                              IMaterialRenderer* baseRenderer, s32 userData);
    ~COpenGLSLMaterialRenderer() override;

    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    void OnUnsetMaterial() override;
    bool isTransparent() const override;

    // ---- services for the callback ----------------------------------------------------
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    // Registers do not exist here: these two only log.
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    // Both stages share one set of uniforms. False for a name the program does not use.
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;
    IVideoDriver* getVideoDriver() override;

private:
    struct SUniformInfo
    {
        core::stringc name;
        u32 type;
    };

    void buildProgram(s32& outMaterialType, const c8* vertexProgram, const c8* pixelProgram);
    bool compileShader(GLenum shaderType, const c8* text);
    bool linkProgram();
    bool readUniforms();
    // Logs the object's info log as a line of its own; an empty log logs nothing.
    void logInfoLog(GLhandleARB object) const;

    COpenGLDriver* ShaderDriver;
    IShaderConstantSetCallBack* UniformSetter;
    IMaterialRenderer* BaseRenderer;
    GLhandleARB ProgramHandle;
    core::array<SUniformInfo> Uniforms;
    s32 CallbackUserData;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GLSL_MATERIAL_RENDERER_H
