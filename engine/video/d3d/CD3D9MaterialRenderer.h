// The Direct3D 9 driver's fixed-function material renderers: each sets the texture stages
// and blend states of its material type, then hands the basic states to the driver.
#ifndef TARN_VIDEO_D3D_C_D3D9_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D9_MATERIAL_RENDERER_H

#include <d3d9.h>

#include "engine/video/d3d/CD3DMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D9Driver;

struct SD3D9MaterialApi
{
    using Device = IDirect3DDevice9;
    using Driver = CD3D9Driver;
    // Sphere mapping reflects the view off the surface.
    static constexpr DWORD SphereMapCoordinates = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    static constexpr SVertexAndTextureAlphaStage VertexAndTextureAlpha = {D3DTA_DIFFUSE, D3DTA_DIFFUSE,
                                                                          D3DTA_TEXTURE, false};
};

class CD3D9MaterialRenderer : public CD3DMaterialRenderer<SD3D9MaterialApi>
{
public:
    using CD3DMaterialRenderer::CD3DMaterialRenderer;

    // Named shader constants belong to the high-level shader renderers only.
    virtual bool setVariable(bool vertexShader, const c8* name, const f32* floats, int count);
};

// Registers the 25 built-in renderers in material type order.
void addD3D9MaterialRenderers(IDirect3DDevice9* device, CD3D9Driver* driver);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_MATERIAL_RENDERER_H
