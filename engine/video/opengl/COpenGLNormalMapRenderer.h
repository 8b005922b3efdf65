// The normal-map material types: per-pixel lighting by two dynamic lights from a colour
// map (layer 0) and a tangent-space normal map (layer 1) on meshes with tangents.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_NORMAL_MAP_RENDERER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_NORMAL_MAP_RENDERER_H

#include "engine/video/opengl/COpenGLShaderMaterialRenderer.h"

namespace tarn {
namespace video {

class COpenGLNormalMapRenderer : public COpenGLShaderMaterialRenderer, public IShaderConstantSetCallBack
{
public:
    // Registers itself; the first of the family compiles the programs the others share.
    COpenGLNormalMapRenderer(COpenGLDriver* driver, s32& outMaterialType, IMaterialRenderer* baseRenderer);
    ~COpenGLNormalMapRenderer() override;

    // 0 with both program kinds, else 1: the base type's fixed-function states only.
    s32 getRenderCapability() const override;

    void OnSetConstants(IMaterialRendererServices* services, s32 userData) override;

private:
    bool OwnsPrograms;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_NORMAL_MAP_RENDERER_H
