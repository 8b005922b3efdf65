// The Direct3D 8 driver's fixed-function material renderers: the Direct3D 9 driver's, on the
// Direct3D 8 device, with sphere mapping by the camera-space normal and type 24's own stage 0,
// which another MaterialTypeParam sets again.
#ifndef TARN_VIDEO_D3D_C_D3D8_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D8_MATERIAL_RENDERER_H

#include <d3d8.h>

#include "engine/video/d3d/CD3DMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D8Driver;

struct SD3D8MaterialApi
{
    using Device = IDirect3DDevice8;
    using Driver = CD3D8Driver;
    static constexpr DWORD SphereMapCoordinates = D3DTSS_TCI_CAMERASPACENORMAL;
    static constexpr SVertexAndTextureAlphaStage VertexAndTextureAlpha = {D3DTA_CURRENT, D3DTA_TEXTURE,
                                                                          D3DTA_DIFFUSE, true};
};

class CD3D8MaterialRenderer : public CD3DMaterialRenderer<SD3D8MaterialApi>
{
public:
    using CD3DMaterialRenderer::CD3DMaterialRenderer;
};

// Registers the 25 built-in renderers in material type order.
void addD3D8MaterialRenderers(IDirect3DDevice8* device, CD3D8Driver* driver);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_MATERIAL_RENDERER_H
