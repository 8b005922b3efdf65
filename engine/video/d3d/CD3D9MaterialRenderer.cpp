#include "engine/video/d3d/CD3D9MaterialRenderer.h"

#include <cmath>

#include "engine/core/tarnLog.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/CD3D9NormalMapRenderer.h"
#include "engine/video/d3d/CD3D9ParallaxMapRenderer.h"

namespace tarn {
namespace video {

const D3DMATRIX SphereMapMatrixD3D9 = {{{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                        0.5f, 0.5f, 0.0f, 1.0f}}};
const D3DMATRIX UnitMatrixD3D9 = {{{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                    0.0f, 0.0f, 1.0f}}};

bool CD3D9MaterialRenderer::setVariable(bool, const c8*, const f32*, int)
{
    logText("Invalid material to set variable in.", LOG_INFORMATION);
    return false;
}

void CD3D9MaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                          IMaterialRendererServices* services)
{
    if (reset || material.MaterialType != lastMaterial.MaterialType
        || (ParamMatters && material.MaterialTypeParam != lastMaterial.MaterialTypeParam))
        setTypeStates(material);
    setEveryTimeStates();
    services->setBasicRenderStates(material, lastMaterial, reset);
}

void CD3D9MaterialRenderer::stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) const
{
    Device->SetTextureStageState(stage, type, value);
}

void CD3D9MaterialRenderer::state(D3DRENDERSTATETYPE type, DWORD value) const
{
    Device->SetRenderState(type, value);
}

void CD3D9MaterialRenderer::modulateTextureWithDiffuse() const
{
    stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

void CD3D9MaterialRenderer::enableBlending(DWORD source, DWORD destination) const
{
    state(D3DRS_ALPHABLENDENABLE, TRUE);
    state(D3DRS_SRCBLEND, source);
    state(D3DRS_DESTBLEND, destination);
}

void CD3D9MaterialRenderer::setTextureAlphaStages() const
{
    stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    stage(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void CD3D9MaterialRenderer::enableAlphaTest(const SMaterial& material) const
{
    state(D3DRS_ALPHAREF, static_cast<DWORD>(std::floor(material.MaterialTypeParam * 255.0f)));
    state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    state(D3DRS_ALPHATESTENABLE, TRUE);
}

void CD3D9MaterialRenderer::disableAlphaTest() const
{
    state(D3DRS_ALPHATESTENABLE, FALSE);
}

void CD3D9MaterialRenderer::enableSphereMapping(DWORD textureStage) const
{
    Device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + textureStage), &SphereMapMatrixD3D9);
    stage(textureStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    stage(textureStage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
}

void CD3D9MaterialRenderer::disableSphereMapping(DWORD textureStage) const
{
    stage(textureStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    stage(textureStage, D3DTSS_TEXCOORDINDEX, textureStage);
    Device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + textureStage), &UnitMatrixD3D9);
}

namespace {

class CD3D9MaterialRenderer_SOLID : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    void setEveryTimeStates() override
    {
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
    }
};

class CD3D9MaterialRenderer_SOLID_2_LAYER : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_TEXCOORDINDEX, 0);
        stage(1, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
    }
};

class CD3D9MaterialRenderer_LIGHTMAP : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& material) override
    {
        if (material.MaterialType >= EMT_LIGHTMAP_LIGHT) {
            modulateTextureWithDiffuse();
        } else {
            stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        }
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_TEXCOORDINDEX, 1);
        stage(1, D3DTSS_COLOROP, lightMapOperation(material.MaterialType));
        stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
    }

private:
    // The lit types combine with plain MODULATE whatever their factor.
    static DWORD lightMapOperation(u32 type)
    {
        switch (type) {
        case EMT_LIGHTMAP_ADD: return D3DTOP_ADD;
        case EMT_LIGHTMAP_M2: return D3DTOP_MODULATE2X;
        case EMT_LIGHTMAP_M4: return D3DTOP_MODULATE4X;
        default: return D3DTOP_MODULATE;
        }
    }
};

class CD3D9MaterialRenderer_DETAIL_MAP : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_COLOROP, D3DTOP_ADDSIGNED);
        stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_TEXCOORDINDEX, 1);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
    }
};

class CD3D9MaterialRenderer_SPHERE_MAP : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
        enableSphereMapping(0);
    }

    void OnUnsetMaterial() override { disableSphereMapping(0); }
};

class CD3D9MaterialRenderer_REFLECTION_2_LAYER : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        enableSphereMapping(1);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    void OnUnsetMaterial() override { disableSphereMapping(1); }
};

class CD3D9MaterialRenderer_TRANSPARENT_ADD_COLOR : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        enableBlending(D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR);
    }

    bool isTransparent() const override { return true; }
};

class CD3D9MaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public CD3D9MaterialRenderer
{
public:
    CD3D9MaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(IDirect3DDevice9* device, CD3D9Driver* driver)
        : CD3D9MaterialRenderer(device, driver, true)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        setTextureAlphaStages();
        enableBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        enableAlphaTest(material);
    }

    void OnUnsetMaterial() override { disableAlphaTest(); }
    bool isTransparent() const override { return true; }
};

class CD3D9MaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& material) override
    {
        setTextureAlphaStages();
        state(D3DRS_ALPHABLENDENABLE, FALSE);
        enableAlphaTest(material);
    }

    void OnUnsetMaterial() override { disableAlphaTest(); }
};

class CD3D9MaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        stage(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        enableBlending(D3DBLEND_ONE, D3DBLEND_INVSRCALPHA);
    }

    bool isTransparent() const override { return true; }
};

class CD3D9MaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& material) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        enableSphereMapping(1);
        state(D3DRS_ALPHABLENDENABLE, FALSE);
        enableBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        enableAlphaTest(material);
    }

    void OnUnsetMaterial() override
    {
        disableSphereMapping(1);
        disableAlphaTest();
    }
    bool isTransparent() const override { return true; }
};

DWORD getD3DBlend(u32 factor)
{
    switch (factor) {
    case EBF_ZERO: return D3DBLEND_ZERO;
    case EBF_ONE: return D3DBLEND_ONE;
    case EBF_DST_COLOR: return D3DBLEND_DESTCOLOR;
    case EBF_ONE_MINUS_DST_COLOR: return D3DBLEND_INVDESTCOLOR;
    case EBF_SRC_COLOR: return D3DBLEND_SRCCOLOR;
    case EBF_ONE_MINUS_SRC_COLOR: return D3DBLEND_INVSRCCOLOR;
    case EBF_SRC_ALPHA: return D3DBLEND_SRCALPHA;
    case EBF_ONE_MINUS_SRC_ALPHA: return D3DBLEND_INVSRCALPHA;
    case EBF_DST_ALPHA: return D3DBLEND_DESTALPHA;
    case EBF_ONE_MINUS_DST_ALPHA: return D3DBLEND_INVDESTALPHA;
    case EBF_SRC_ALPHA_SATURATE: return D3DBLEND_SRCALPHASAT;
    }
    return 0;
}

bool isAlphaFactor(u32 factor)
{
    return factor >= EBF_SRC_ALPHA && factor <= EBF_SRC_ALPHA_SATURATE;
}

class CD3D9MaterialRenderer_ONETEXTURE_BLEND : public CD3D9MaterialRenderer
{
public:
    CD3D9MaterialRenderer_ONETEXTURE_BLEND(IDirect3DDevice9* device, CD3D9Driver* driver)
        : CD3D9MaterialRenderer(device, driver, true)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        const u32 packed = static_cast<u32>(static_cast<s32>(material.MaterialTypeParam));
        const u32 source = (packed >> 8) & 0xFF;
        const u32 destination = packed & 0xFF;
        const u32 modulation = (packed >> 16) & 0xFF;
        if (source == EBF_SRC_COLOR && destination == EBF_ZERO) {
            state(D3DRS_ALPHABLENDENABLE, FALSE);
        } else {
            state(D3DRS_ALPHABLENDENABLE, TRUE);
            state(D3DRS_SRCBLEND, getD3DBlend(source));
            state(D3DRS_DESTBLEND, getD3DBlend(destination));
        }
        stage(0, D3DTSS_COLOROP, modulation == EMFN_MODULATE_2X   ? D3DTOP_MODULATE2X
                                 : modulation == EMFN_MODULATE_4X ? D3DTOP_MODULATE4X
                                                                  : D3DTOP_MODULATE);
        stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        if (isAlphaFactor(source) || isAlphaFactor(destination)) {
            stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        } else {
            stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
};

class CD3D9MaterialRenderer_TRANSPARENT_VERTEX_ALPHA_AND_ALPHA_CHANNEL : public CD3D9MaterialRenderer
{
public:
    using CD3D9MaterialRenderer::CD3D9MaterialRenderer;

    void setTypeStates(const SMaterial& material) override
    {
        modulateTextureWithDiffuse();
        stage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        stage(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        stage(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        enableBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        enableAlphaTest(material);
    }

    void OnUnsetMaterial() override { disableAlphaTest(); }
    bool isTransparent() const override { return true; }
};

} // namespace

void addD3D9MaterialRenderers(IDirect3DDevice9* device, CD3D9Driver* driver)
{
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_SOLID(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_SOLID_2_LAYER(device, driver));

    IMaterialRenderer* lightMap = new CD3D9MaterialRenderer_LIGHTMAP(device, driver);
    for (u32 type = EMT_LIGHTMAP; type <= EMT_LIGHTMAP_LIGHT_M4; ++type)
        driver->addMaterialRenderer(lightMap);
    lightMap->drop();

    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_DETAIL_MAP(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_SPHERE_MAP(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_REFLECTION_2_LAYER(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_TRANSPARENT_ADD_COLOR(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_TRANSPARENT_VERTEX_ALPHA(device, driver));
    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(device, driver));

    // The normal-map and parallax types over their base types: solid, additive and vertex
    // alpha. Each registers itself.
    const E_MATERIAL_TYPE bases[] = {EMT_SOLID, EMT_TRANSPARENT_ADD_COLOR, EMT_TRANSPARENT_VERTEX_ALPHA};
    s32 type = -1;
    for (E_MATERIAL_TYPE base : bases)
        (new CD3D9NormalMapRenderer(device, driver, type, driver->getMaterialRenderer(base)))->drop();
    for (E_MATERIAL_TYPE base : bases)
        (new CD3D9ParallaxMapRenderer(device, driver, type, driver->getMaterialRenderer(base)))->drop();

    driver->addAndDropMaterialRenderer(new CD3D9MaterialRenderer_ONETEXTURE_BLEND(device, driver));
    driver->addAndDropMaterialRenderer(
        new CD3D9MaterialRenderer_TRANSPARENT_VERTEX_ALPHA_AND_ALPHA_CHANNEL(device, driver));
}

} // namespace video
} // namespace tarn
