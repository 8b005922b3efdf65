// The material renderers of the Cinder driver. They draw nothing themselves (the driver
// picks a rasterizer per material); they only tell the scene graph which materials are
// transparent and which the driver cannot render.
#ifndef TARN_VIDEO_SOFTWARE_C_SOFTWARE2_MATERIAL_RENDERER_H
#define TARN_VIDEO_SOFTWARE_C_SOFTWARE2_MATERIAL_RENDERER_H

#include "engine/video/IMaterialRenderer.h"

namespace tarn {
namespace video {

class CCinderVideoDriver;

class CSoftware2MaterialRenderer : public IMaterialRenderer
{
public:
    explicit CSoftware2MaterialRenderer(CCinderVideoDriver* driver) : Driver(driver) {}

protected:
    CCinderVideoDriver* Driver;
};

class CSoftware2MaterialRenderer_SOLID : public CSoftware2MaterialRenderer
{
public:
    using CSoftware2MaterialRenderer::CSoftware2MaterialRenderer;
};

class CSoftware2MaterialRenderer_TRANSPARENT_ADD_COLOR : public CSoftware2MaterialRenderer
{
public:
    using CSoftware2MaterialRenderer::CSoftware2MaterialRenderer;
    bool isTransparent() const override { return true; }
};

class CSoftware2MaterialRenderer_UNSUPPORTED : public CSoftware2MaterialRenderer
{
public:
    using CSoftware2MaterialRenderer::CSoftware2MaterialRenderer;
    s32 getRenderCapability() const override { return 1; }
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_SOFTWARE2_MATERIAL_RENDERER_H
