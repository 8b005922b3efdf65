// What the built-in normal-map and parallax-map material types of both Direct3D drivers share,
// as a template over a traits type of each API (SD3D9BuiltInShaders, SD3D8BuiltInShaders): its
// shader material renderer, device and driver; the renderer builds the kind's programs. They draw
// meshes with tangents only; without programs (always so on Direct3D 8) their base types'
// fixed-function states draw.
// Include it after the API's shader material renderer header.
#ifndef TARN_VIDEO_D3D_C_D3D_BUILT_IN_SHADER_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D_BUILT_IN_SHADER_RENDERER_H

#include "engine/core/tarnLog.h"
#include "engine/video/EDriverFeatures.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/IShaderConstantSetCallBack.h"
#include "engine/video/d3d/d3dBuiltInShaderConstants.h"

namespace tarn {
namespace video {

// A kind of built-in type: the pixel shader version its programs need, the first type of the
// kind, and what a draw of other vertices logs.
struct SBuiltInShaderKind
{
    E_VIDEO_DRIVER_FEATURE PixelShaderVersion;
    E_MATERIAL_TYPE FirstType;
    const c8* NotTangentsMessage;
};

template <class TShaders>
class CD3DBuiltInShaderRenderer : public TShaders::Renderer, public IShaderConstantSetCallBack
{
public:
    ~CD3DBuiltInShaderRenderer() override { this->releaseBuiltIn(this); }

    // Tangent vertices only: any other type logs the kind's message and draws nothing.
    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override
    {
        if (vertexType != EVT_TANGENTS) {
            logText(Kind.NotTangentsMessage, LOG_ERROR);
            return false;
        }
        return TShaders::Renderer::OnRender(services, vertexType);
    }

    // 0 with the needed shader versions, else 1: the base type's fixed-function states only.
    s32 getRenderCapability() const override { return shadersSupported() ? 0 : 1; }

protected:
    CD3DBuiltInShaderRenderer(typename TShaders::Device* device, typename TShaders::Driver* driver,
                              IMaterialRenderer* baseMaterial, const SBuiltInShaderKind& kind)
        : TShaders::Renderer(device, driver, nullptr, baseMaterial, 0), Kind(kind)
    {
        this->CallBack = this;
    }

    // For the most derived constructor: registers the renderer whatever happens. With the
    // shader versions the first of the kind builds the programs the others share.
    void registerKind(s32& outMaterialTypeNr)
    {
        if (shadersSupported())
            this->registerBuiltIn(outMaterialTypeNr, Kind.FirstType);
        else
            outMaterialTypeNr = this->Driver->addMaterialRenderer(this);
    }

private:
    // The driver has vertex shaders 1.1 and the pixel shader version the programs need.
    bool shadersSupported() const
    {
        return this->Driver->queryFeature(Kind.PixelShaderVersion)
               && this->Driver->queryFeature(EVDF_VERTEX_SHADER_1_1);
    }

    const SBuiltInShaderKind Kind;
};

// Per-pixel lighting by two dynamic lights from a colour map (layer 0) and a tangent-space
// normal map (layer 1).
template <class TShaders>
class CD3DNormalMapRenderer : public CD3DBuiltInShaderRenderer<TShaders>
{
public:
    CD3DNormalMapRenderer(typename TShaders::Device* device, typename TShaders::Driver* driver,
                          s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial)
        : CD3DBuiltInShaderRenderer<TShaders>(
              device, driver, baseMaterial,
              {EVDF_PIXEL_SHADER_1_1, EMT_NORMALMAP_SOLID,
               "Error: Normal map renderer only supports vertices of type EVT_TANGENTS"})
    {
        this->registerKind(outMaterialTypeNr);
    }

    void OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/) override
    {
        setNormalMapConstants(services);
    }
};

// Normal-map lighting with texture coordinates shifted towards the eye by the height in the
// normal map's alpha, scaled by the type parameter.
template <class TShaders>
class CD3DParallaxMapRenderer : public CD3DBuiltInShaderRenderer<TShaders>
{
public:
    CD3DParallaxMapRenderer(typename TShaders::Device* device, typename TShaders::Driver* driver,
                            s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial)
        : CD3DBuiltInShaderRenderer<TShaders>(
              device, driver, baseMaterial,
              {EVDF_PIXEL_SHADER_1_4, EMT_PARALLAX_MAP_SOLID,
               "Error: Parallax map renderer only supports vertices of type EVT_TANGENTS"}),
          CurrentScale(0.0f)
    {
        this->registerKind(outMaterialTypeNr);
    }

    // Also takes the height scale from the type parameter.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override
    {
        TShaders::Renderer::OnSetMaterial(material, lastMaterial, resetAllRenderstates, services);
        CurrentScale = material.MaterialTypeParam;
    }

    void OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/) override
    {
        setParallaxMapConstants(services, CurrentScale);
    }

private:
    f32 CurrentScale;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D_BUILT_IN_SHADER_RENDERER_H
