// The base of the OpenGL driver's fixed-function material renderers, and the registration
// of all built-in renderers in material type order.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_MATERIAL_RENDERER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_MATERIAL_RENDERER_H

#include "engine/video/IMaterialRenderer.h"

namespace tarn {
namespace video {

class COpenGLDriver;

// The material type after the named ones: vertex colours and texture alpha, blended.
const u32 EMT_TRANSPARENT_VERTEX_COLORS_AND_ALPHA_CHANNEL = 24;

class COpenGLMaterialRenderer : public IMaterialRenderer
{
public:
    // textureUnits: the layers the type draws with (1 or 2); paramMatters: another
    // MaterialTypeParam sets the type's own states again, as another type does.
    explicit COpenGLMaterialRenderer(COpenGLDriver* driver, u32 textureUnits = 1, bool paramMatters = false)
        : Driver(driver), TextureUnits(textureUnits), ParamMatters(paramMatters)
    {
    }

    // Units from TextureUnits on unbound, the layers below bound, the basic states applied;
    // then the type's own states on a reset or a change of type (or parameter).
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;

protected:
    // The texture environment and blending of the type.
    virtual void setTypeStates(const SMaterial& /*material*/) {}
    // The start of OnSetMaterial; true when the type's own states must be set.
    bool setTexturesAndBasicStates(const SMaterial& material, const SMaterial& lastMaterial, bool reset);
    // Makes texture unit 1 active; false without multitexturing (then unit 1 is left alone).
    bool activateSecondUnit();
    void activateFirstUnit();

    COpenGLDriver* Driver;
    u32 TextureUnits;
    bool ParamMatters;
};

// Registers the 25 built-in renderers of the OpenGL driver, so that each material type is
// the index of its renderer.
void addOpenGLMaterialRenderers(COpenGLDriver* driver);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_MATERIAL_RENDERER_H
