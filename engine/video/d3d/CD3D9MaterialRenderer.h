// The Direct3D 9 driver's fixed-function material renderers: each sets the texture stages
// and blend states of its material type, then hands the basic states to the driver.
#ifndef TARN_VIDEO_D3D_C_D3D9_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D9_MATERIAL_RENDERER_H

#include <d3d9.h>

#include "engine/video/IMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D9Driver;

class CD3D9MaterialRenderer : public IMaterialRenderer
{
public:
    // paramMatters: another MaterialTypeParam sets the type's own states again, as another
    // type does.
    CD3D9MaterialRenderer(IDirect3DDevice9* device, CD3D9Driver* driver, bool paramMatters = false)
        : Device(device), Driver(driver), ParamMatters(paramMatters)
    {
    }

    // The type's own states on a reset or a change of type (or parameter), then the basic
    // states of the material.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override;

    // Named shader constants belong to the high-level shader renderers only.
    virtual bool setVariable(bool vertexShader, const c8* name, const f32* floats, int count);

protected:
    // The texture stages and blending of the type.
    virtual void setTypeStates(const SMaterial& /*material*/) {}
    // States written on every OnSetMaterial, changed or not.
    virtual void setEveryTimeStates() {}

    void stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) const;
    void state(D3DRENDERSTATETYPE type, DWORD value) const;
    // Stage 0 multiplies the texture with the vertex colour.
    void modulateTextureWithDiffuse() const;
    void enableBlending(DWORD source, DWORD destination) const;
    // Texture colour over the current colour, alpha from the texture (types 13 and 14).
    void setTextureAlphaStages() const;
    // Alpha reference from the type parameter, tested greater-or-equal.
    void enableAlphaTest(const SMaterial& material) const;
    void disableAlphaTest() const;
    // Stage `stage` reads texture coordinates as a camera-space reflection through the
    // sphere-map matrix.
    void enableSphereMapping(DWORD stage) const;
    void disableSphereMapping(DWORD stage) const;

    IDirect3DDevice9* Device;
    CD3D9Driver* Driver;
    bool ParamMatters;
};

// The sphere-map texture matrix and the identity.
extern const D3DMATRIX SphereMapMatrixD3D9;
extern const D3DMATRIX UnitMatrixD3D9;

// Registers the 25 built-in renderers in material type order.
void addD3D9MaterialRenderers(IDirect3DDevice9* device, CD3D9Driver* driver);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_MATERIAL_RENDERER_H
