// The built-in fixed-function material renderers of both Direct3D drivers, as templates over
// the API's renderer base class (a CD3DMaterialRenderer), and their registration in material
// type order. Included only by each API's material renderer source, after the API's header.
#ifndef TARN_VIDEO_D3D_D3D_MATERIAL_RENDERERS_H
#define TARN_VIDEO_D3D_D3D_MATERIAL_RENDERERS_H

#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/CD3DMaterialRenderer.h"

namespace tarn {
namespace video {
namespace d3d {

template <class Base>
class CD3DMaterialRenderer_SOLID : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->modulateOpaqueTexture();
    }

    void setEveryTimeStates() override
    {
        this->stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
    }
};

template <class Base>
class CD3DMaterialRenderer_SOLID_2_LAYER : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        this->stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        this->stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        this->stage(1, D3DTSS_TEXCOORDINDEX, 0);
        this->stage(1, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
    }
};

template <class Base>
class CD3DMaterialRenderer_LIGHTMAP : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& material) override
    {
        if (material.MaterialType >= EMT_LIGHTMAP_LIGHT) {
            this->modulateTextureWithDiffuse();
        } else {
            this->stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            this->stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        }
        this->stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        this->stage(1, D3DTSS_TEXCOORDINDEX, 1);
        this->combineTextureInStage1(lightMapOperation(material.MaterialType));
        this->stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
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

template <class Base>
class CD3DMaterialRenderer_DETAIL_MAP : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->modulateOpaqueTexture();
        this->combineTextureInStage1(D3DTOP_ADDSIGNED);
        this->stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        this->stage(1, D3DTSS_TEXCOORDINDEX, 1);
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
    }
};

// Stage 0 reads the API's sphere-map coordinates.
template <class Base>
class CD3DMaterialRenderer_SPHERE_MAP : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->modulateOpaqueTexture();
        this->stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
        this->enableSphereMapping(0, Base::Api::SphereMapCoordinates);
    }

    void OnUnsetMaterial() override { this->disableSphereMapping(0); }
};

template <class Base>
class CD3DMaterialRenderer_REFLECTION_2_LAYER : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->modulateOpaqueTexture();
        this->reflectInStage1();
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    void OnUnsetMaterial() override { this->disableSphereMapping(1); }
};

template <class Base>
class CD3DMaterialRenderer_TRANSPARENT_ADD_COLOR : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->modulateOpaqueTexture();
        this->stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        this->enableBlending(D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR);
    }

    bool isTransparent() const override { return true; }
};

template <class Base>
class CD3DMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public Base
{
public:
    CD3DMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(typename Base::Api::Device* device,
                                                   typename Base::Api::Driver* driver)
        : Base(device, driver, true)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        this->setTextureAlphaStages();
        this->enableBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        this->enableAlphaTest(material);
    }

    void OnUnsetMaterial() override { this->disableAlphaTest(); }
    bool isTransparent() const override { return true; }
};

template <class Base>
class CD3DMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& material) override
    {
        this->setTextureAlphaStages();
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
        this->enableAlphaTest(material);
    }

    void OnUnsetMaterial() override { this->disableAlphaTest(); }
};

template <class Base>
class CD3DMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& /*material*/) override
    {
        this->modulateTextureWithDiffuse();
        this->stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        this->stage(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        this->stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        this->stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        this->enableBlending(D3DBLEND_ONE, D3DBLEND_INVSRCALPHA);
    }

    bool isTransparent() const override { return true; }
};

template <class Base>
class CD3DMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public Base
{
public:
    using Base::Base;

    void setTypeStates(const SMaterial& material) override
    {
        this->modulateTextureWithDiffuse();
        this->stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        this->stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        this->reflectInStage1();
        this->state(D3DRS_ALPHABLENDENABLE, FALSE);
        this->enableBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        this->enableAlphaTest(material);
    }

    void OnUnsetMaterial() override
    {
        this->disableSphereMapping(1);
        this->disableAlphaTest();
    }
    bool isTransparent() const override { return true; }
};

template <class Base>
class CD3DMaterialRenderer_ONETEXTURE_BLEND : public Base
{
public:
    CD3DMaterialRenderer_ONETEXTURE_BLEND(typename Base::Api::Device* device, typename Base::Api::Driver* driver)
        : Base(device, driver, true)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        const SOneTextureBlend blend = unpackOneTextureBlend(material.MaterialTypeParam);
        if (blend.Source == EBF_SRC_COLOR && blend.Destination == EBF_ZERO) {
            this->state(D3DRS_ALPHABLENDENABLE, FALSE);
        } else {
            this->state(D3DRS_ALPHABLENDENABLE, TRUE);
            this->state(D3DRS_SRCBLEND, getD3DBlend(blend.Source));
            this->state(D3DRS_DESTBLEND, getD3DBlend(blend.Destination));
        }
        this->stage(0, D3DTSS_COLOROP, blend.Modulation == EMFN_MODULATE_2X   ? D3DTOP_MODULATE2X
                                       : blend.Modulation == EMFN_MODULATE_4X ? D3DTOP_MODULATE4X
                                                                              : D3DTOP_MODULATE);
        this->stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        this->stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        if (isAlphaFactor(blend.Source) || isAlphaFactor(blend.Destination)) {
            this->stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            this->stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        } else {
            this->stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        this->stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }

private:
    static DWORD getD3DBlend(u32 factor)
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
};

// Stage 0 and the re-apply condition are the API's own.
template <class Base>
class CD3DMaterialRenderer_TRANSPARENT_VERTEX_ALPHA_AND_ALPHA_CHANNEL : public Base
{
public:
    CD3DMaterialRenderer_TRANSPARENT_VERTEX_ALPHA_AND_ALPHA_CHANNEL(typename Base::Api::Device* device,
                                                                    typename Base::Api::Driver* driver)
        : Base(device, driver, Stage0.ParamMatters)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        this->stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        this->stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        this->stage(0, D3DTSS_COLORARG2, Stage0.ColorArg2);
        this->stage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        this->stage(0, D3DTSS_ALPHAARG1, Stage0.AlphaArg1);
        this->stage(0, D3DTSS_ALPHAARG2, Stage0.AlphaArg2);
        this->stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        this->stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        this->enableBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        this->enableAlphaTest(material);
    }

    void OnUnsetMaterial() override { this->disableAlphaTest(); }
    bool isTransparent() const override { return true; }

private:
    static constexpr SVertexAndTextureAlphaStage Stage0 = Base::Api::VertexAndTextureAlpha;
};

// Registers the 25 built-in renderers in material type order: the fixed-function types over
// Base, and the normal-map and parallax types (17 to 22), which register themselves.
template <class Base, class NormalMapRenderer, class ParallaxMapRenderer>
void addMaterialRenderers(typename Base::Api::Device* device, typename Base::Api::Driver* driver)
{
    auto add = [driver](IMaterialRenderer* renderer) { driver->addAndDropMaterialRenderer(renderer); };
    add(new CD3DMaterialRenderer_SOLID<Base>(device, driver));
    add(new CD3DMaterialRenderer_SOLID_2_LAYER<Base>(device, driver));

    IMaterialRenderer* lightMap = new CD3DMaterialRenderer_LIGHTMAP<Base>(device, driver);
    for (u32 type = EMT_LIGHTMAP; type <= EMT_LIGHTMAP_LIGHT_M4; ++type)
        driver->addMaterialRenderer(lightMap);
    lightMap->drop();

    add(new CD3DMaterialRenderer_DETAIL_MAP<Base>(device, driver));
    add(new CD3DMaterialRenderer_SPHERE_MAP<Base>(device, driver));
    add(new CD3DMaterialRenderer_REFLECTION_2_LAYER<Base>(device, driver));
    add(new CD3DMaterialRenderer_TRANSPARENT_ADD_COLOR<Base>(device, driver));
    add(new CD3DMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL<Base>(device, driver));
    add(new CD3DMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF<Base>(device, driver));
    add(new CD3DMaterialRenderer_TRANSPARENT_VERTEX_ALPHA<Base>(device, driver));
    add(new CD3DMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER<Base>(device, driver));

    // Over their base types: solid, additive and vertex alpha.
    const E_MATERIAL_TYPE bases[] = {EMT_SOLID, EMT_TRANSPARENT_ADD_COLOR, EMT_TRANSPARENT_VERTEX_ALPHA};
    s32 type = -1;
    for (E_MATERIAL_TYPE base : bases)
        (new NormalMapRenderer(device, driver, type, driver->getMaterialRenderer(base)))->drop();
    for (E_MATERIAL_TYPE base : bases)
        (new ParallaxMapRenderer(device, driver, type, driver->getMaterialRenderer(base)))->drop();

    add(new CD3DMaterialRenderer_ONETEXTURE_BLEND<Base>(device, driver));
    add(new CD3DMaterialRenderer_TRANSPARENT_VERTEX_ALPHA_AND_ALPHA_CHANNEL<Base>(device, driver));
}

} // namespace d3d
} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D_MATERIAL_RENDERERS_H
