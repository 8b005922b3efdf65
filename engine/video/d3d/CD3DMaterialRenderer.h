// What the fixed-function material renderers of the Direct3D 8 and 9 drivers share, as a
// template over a traits type of each API: its Device and Driver types and the two
// points where the drivers' renderers differ (see SD3D9MaterialApi and SD3D8MaterialApi).
// Each renderer sets the texture stages and blend states of its material type, then hands
// the basic states to the driver. Include it after the API's header.
#ifndef TARN_VIDEO_D3D_C_D3D_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D_MATERIAL_RENDERER_H

#include <cmath>

#include "engine/core/tarnMath.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/d3d/d3dMatrices.h"

namespace tarn {
namespace video {

// Stage 0 of the type that multiplies vertex alpha with the texture's alpha channel (24):
// the second colour argument, the two alpha arguments, and whether another
// MaterialTypeParam sets the type's states again.
struct SVertexAndTextureAlphaStage
{
    DWORD ColorArg2;
    DWORD AlphaArg1;
    DWORD AlphaArg2;
    bool ParamMatters;
};

template <class TApi>
class CD3DMaterialRenderer : public IMaterialRenderer
{
public:
    using Api = TApi;

    // paramMatters: another MaterialTypeParam sets the type's own states again, as another
    // type does.
    CD3DMaterialRenderer(typename Api::Device* device, typename Api::Driver* driver, bool paramMatters = false)
        : Device(device), Driver(driver), ParamMatters(paramMatters)
    {
    }

    // The type's own states on a reset or a change of type (or parameter), then the basic
    // states of the material.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices* services) override
    {
        if (reset || material.MaterialType != lastMaterial.MaterialType
            || (ParamMatters && material.MaterialTypeParam != lastMaterial.MaterialTypeParam))
            setTypeStates(material);
        setEveryTimeStates();
        services->setBasicRenderStates(material, lastMaterial, reset);
    }

protected:
    // The texture stages and blending of the type.
    virtual void setTypeStates(const SMaterial& /*material*/) {}
    // States written on every OnSetMaterial, changed or not.
    virtual void setEveryTimeStates() {}

    void stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) const
    {
        Device->SetTextureStageState(stage, type, value);
    }
    void state(D3DRENDERSTATETYPE type, DWORD value) const { Device->SetRenderState(type, value); }

    // Stage 0 multiplies the texture with the vertex colour.
    void modulateTextureWithDiffuse() const
    {
        stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    }

    // The same with the texture's alpha left out.
    void modulateOpaqueTexture() const
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    // Stage 1 combines its texture with the colour so far by operation.
    void combineTextureInStage1(DWORD operation) const
    {
        stage(1, D3DTSS_COLOROP, operation);
        stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    }

    // Stage 1 multiplies in a reflection of its sphere-mapped texture.
    void reflectInStage1() const
    {
        combineTextureInStage1(D3DTOP_MODULATE);
        enableSphereMapping(1, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    }

    void enableBlending(DWORD source, DWORD destination) const
    {
        state(D3DRS_ALPHABLENDENABLE, TRUE);
        state(D3DRS_SRCBLEND, source);
        state(D3DRS_DESTBLEND, destination);
    }

    // Texture colour over the current colour, alpha from the texture (types 13 and 14).
    void setTextureAlphaStages() const
    {
        stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    // Alpha reference from the type parameter, tested greater-or-equal. The parameter comes
    // from files: the reference is held to 0..255, a NaN gives 0.
    void enableAlphaTest(const SMaterial& material) const
    {
        const f32 reference = core::clamp(std::floor(material.MaterialTypeParam * 255.0f), 0.0f, 255.0f);
        state(D3DRS_ALPHAREF, static_cast<DWORD>(reference));
        state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        state(D3DRS_ALPHATESTENABLE, TRUE);
    }

    void disableAlphaTest() const { state(D3DRS_ALPHATESTENABLE, FALSE); }

    // textureStage reads the camera-space coordinates given (a reflection vector or a normal)
    // through the sphere-map matrix.
    void enableSphereMapping(DWORD textureStage, DWORD coordinates) const
    {
        Device->SetTransform(textureTransform(textureStage), &d3d::sphereMapMatrix());
        stage(textureStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        stage(textureStage, D3DTSS_TEXCOORDINDEX, coordinates);
    }

    void disableSphereMapping(DWORD textureStage) const
    {
        stage(textureStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        stage(textureStage, D3DTSS_TEXCOORDINDEX, textureStage);
        Device->SetTransform(textureTransform(textureStage), &d3d::identityMatrix());
    }

    typename Api::Device* Device;
    typename Api::Driver* Driver;
    bool ParamMatters;

private:
    static D3DTRANSFORMSTATETYPE textureTransform(DWORD textureStage)
    {
        return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + textureStage);
    }
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D_MATERIAL_RENDERER_H
