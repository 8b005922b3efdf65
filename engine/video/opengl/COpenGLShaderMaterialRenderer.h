// A material drawn by ARB assembly programs: a vertex program, a fragment program or both,
// fed through program local parameters by a constant setter, over the fixed-function
// states of a base material type.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_SHADER_MATERIAL_RENDERER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_SHADER_MATERIAL_RENDERER_H

#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IShaderConstantSetCallBack.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace video {

class COpenGLDriver;

class COpenGLShaderMaterialRenderer : public IMaterialRenderer
{
public:
    // Compiles both programs (a null text means none) and registers itself when both
    // compiled; outMaterialType is then its type, else -1.
    COpenGLShaderMaterialRenderer(COpenGLDriver* driver, s32& outMaterialType, const c8* vertexProgram,
                                  const c8* fragmentProgram, IShaderConstantSetCallBack* callback,
                                  IMaterialRenderer* baseRenderer, s32 userData);
    ~COpenGLShaderMaterialRenderer() override;

    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    void OnUnsetMaterial() override;
    bool isTransparent() const override;

protected:
    // Creates no programs; for the built-in materials.
    COpenGLShaderMaterialRenderer(COpenGLDriver* driver, IShaderConstantSetCallBack* callback,
                                  IMaterialRenderer* baseRenderer, s32 userData);

    void compilePrograms(s32& outMaterialType, const c8* vertexProgram, const c8* fragmentProgram);
    bool createVertexProgram(const c8* text);
    bool createFragmentProgram(const c8* text);

    // ---- for the built-in materials ---------------------------------------------------
    // Both program kinds are available.
    bool builtInProgramsSupported() const;
    // Registers the renderer whatever happens. The family's first type (familyType)
    // compiles the programs; later types take over its program names. True when this
    // renderer compiled its programs, and so owns them.
    bool registerBuiltIn(s32& outMaterialType, u32 familyType, const c8* vertexProgram, const c8* fragmentProgram);
    // For the destructor of a built-in renderer: forgets itself as setter and, unless it
    // owns them, the programs, so that only their owner deletes them.
    void forgetBuiltInState(bool ownsPrograms);

    COpenGLDriver* ProgramDriver;
    // Held, unless it is this renderer itself.
    IShaderConstantSetCallBack* ConstantSetter;
    IMaterialRenderer* FallbackRenderer;
    GLuint VertexProgram;
    GLuint FragmentProgram;
    s32 ConstantUserData;

private:
    // stage names the program in the error message ("Vertex" or "Pixel").
    bool createProgram(GLenum target, const c8* text, const c8* stage, GLuint& program);
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_SHADER_MATERIAL_RENDERER_H
