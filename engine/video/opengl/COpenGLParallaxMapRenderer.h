// The parallax-map material types: the normal-map lighting, with the coordinates of both
// maps shifted along the eye vector by the height in the normal map's alpha.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_PARALLAX_MAP_RENDERER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_PARALLAX_MAP_RENDERER_H

#include "engine/video/opengl/COpenGLShaderMaterialRenderer.h"

namespace tarn {
namespace video {

class COpenGLParallaxMapRenderer : public COpenGLShaderMaterialRenderer, public IShaderConstantSetCallBack
{
public:
    // Registers itself; the first of the family compiles the programs the others share.
    COpenGLParallaxMapRenderer(COpenGLDriver* driver, s32& outMaterialType, IMaterialRenderer* baseRenderer);
    ~COpenGLParallaxMapRenderer() override;

    using IShaderConstantSetCallBack::OnSetMaterial;
    // Also takes the height scale from the material's MaterialTypeParam.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;
    // 0 with both program kinds, else 1: the base type's fixed-function states only.
    s32 getRenderCapability() const override;

    void OnSetConstants(IMaterialRendererServices* services, s32 userData) override;

private:
    bool OwnsPrograms;
    f32 HeightScale;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_PARALLAX_MAP_RENDERER_H
