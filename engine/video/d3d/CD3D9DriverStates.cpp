// Engine state to device state: materials compared field by field with the one last
// applied, transforms, lights, fog, clip planes, the viewport, and the render modes (3D,
// 2D, shadow volumes, shadow fill).
#include "engine/video/d3d/CD3D9Driver.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/video/d3d/CD3D9HLSLMaterialRenderer.h"
#include "engine/video/d3d/CD3D9MaterialRenderer.h"
#include "engine/video/d3d/CD3D9Texture.h"

namespace tarn {
namespace video {

namespace {

DWORD floatBits(f32 value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

const D3DMATRIX& toD3DMatrix(const core::matrix4& matrix)
{
    static_assert(sizeof(D3DMATRIX) == 16 * sizeof(f32), "D3DMATRIX is 16 floats");
    return *reinterpret_cast<const D3DMATRIX*>(matrix.pointer());
}

DWORD vertexFormatOf(s32 type)
{
    switch (type) {
    case EVT_STANDARD: return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    case EVT_2TCOORDS: return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;
    case EVT_TANGENTS:
        return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1)
               | D3DFVF_TEXCOORDSIZE3(2);
    }
    return 0;
}

DWORD addressModeOf(u32 wrap)
{
    switch (wrap) {
    case ETC_CLAMP:
    case ETC_CLAMP_TO_EDGE: return D3DTADDRESS_CLAMP;
    case ETC_CLAMP_TO_BORDER: return D3DTADDRESS_BORDER;
    case ETC_MIRROR: return D3DTADDRESS_MIRROR;
    default: return D3DTADDRESS_WRAP;
    }
}

bool writesNoDepthWhenTransparent(u32 type)
{
    return type == EMT_TRANSPARENT_ADD_COLOR || type == EMT_TRANSPARENT_ALPHA_CHANNEL
           || type == EMT_TRANSPARENT_VERTEX_ALPHA || type == EMT_TRANSPARENT_REFLECTION_2_LAYER || type == 24;
}

bool filtersDiffer(const SMaterialLayer& a, const SMaterialLayer& b)
{
    return a.BilinearFilter != b.BilinearFilter || a.TrilinearFilter != b.TrilinearFilter
           || a.AnisotropicFilter != b.AnisotropicFilter;
}

} // namespace

// ---- transforms and textures ----------------------------------------------------------

void CD3D9Driver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    if (state < 0 || state >= ETS_COUNT)
        return;
    Transform3DChanged = true;
    if (Device) {
        switch (state) {
        case ETS_VIEW: Device->SetTransform(D3DTS_VIEW, &toD3DMatrix(mat)); break;
        case ETS_WORLD: Device->SetTransform(D3DTS_WORLD, &toD3DMatrix(mat)); break;
        case ETS_PROJECTION: Device->SetTransform(D3DTS_PROJECTION, &toD3DMatrix(mat)); break;
        default: {
            const DWORD stage = state - ETS_TEXTURE_0;
            Device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
            Device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &toD3DMatrix(mat));
        }
        }
    }
    Matrices[state] = mat;
}

const core::matrix4& CD3D9Driver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return Matrices[state];
}

void CD3D9Driver::setMaterial(const SMaterial& material)
{
    Material = material;
    if (TexturesDisabled) {
        Material.Wireframe = true;
        Material.setTexture(0, nullptr);
        Material.setTexture(1, nullptr);
    }
    for (u32 i = 0; i < MaxTextureUnits; ++i) {
        bindTexture(i, i < MATERIAL_MAX_TEXTURES ? Material.getTexture(i) : nullptr);
        const bool ownMatrix = i < MATERIAL_MAX_TEXTURES && material.TextureLayer[i].hasTextureMatrix();
        setTransform(static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + i),
                     ownMatrix ? material.TextureLayer[i].getTextureMatrix() : core::matrix4());
    }
}

bool CD3D9Driver::bindTexture(u32 stage, const ITexture* texture)
{
    if (BoundTexture[stage] == texture)
        return true;
    if (texture && texture->getDriverType() != DRIVER_DIRECT3D9) {
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    BoundTexture[stage] = texture;
    if (texture) {
        Device->SetTexture(stage, static_cast<const CD3D9Texture*>(texture)->getDX9Texture());
    } else {
        Device->SetTexture(stage, nullptr);
        Device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return true;
}

void CD3D9Driver::unbindTexture(u32 stage)
{
    if (BoundTexture[stage])
        bindTexture(stage, nullptr);
}

void CD3D9Driver::setVertexFormat(E_VERTEX_TYPE type)
{
    if (type == LastVertexType)
        return;
    LastVertexType = type;
    const DWORD format = vertexFormatOf(type);
    if (format && FAILED(Device->SetFVF(format)))
        logText("Could not set vertex Shader.", LOG_ERROR);
}

// ---- fog, lights, clip planes, viewport -----------------------------------------------

void CD3D9Driver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    if (!Device)
        return;
    Device->SetRenderState(D3DRS_FOGCOLOR, color.color);
    Device->SetRenderState(pixelFog ? D3DRS_FOGTABLEMODE : D3DRS_FOGVERTEXMODE,
                           linearFog ? D3DFOG_LINEAR : D3DFOG_EXP);
    if (linearFog) {
        Device->SetRenderState(D3DRS_FOGSTART, floatBits(start));
        Device->SetRenderState(D3DRS_FOGEND, floatBits(end));
    } else {
        Device->SetRenderState(D3DRS_FOGDENSITY, floatBits(density));
    }
    if (!pixelFog)
        Device->SetRenderState(D3DRS_RANGEFOGENABLE, rangeFog);
}

void CD3D9Driver::deleteAllDynamicLights()
{
    for (s32 i = 0; i <= LastLightIndex; ++i)
        Device->LightEnable(i, FALSE);
    LastLightIndex = -1;
    CNullDriver::deleteAllDynamicLights();
}

void CD3D9Driver::addDynamicLight(const SLight& light)
{
    if (LastLightIndex == static_cast<s32>(Caps.MaxActiveLights) - 1)
        return;
    CNullDriver::addDynamicLight(light);

    D3DLIGHT9 d3dLight = D3DLIGHT9();
    switch (light.Type) {
    case ELT_SPOT: d3dLight.Type = D3DLIGHT_SPOT; break;
    case ELT_DIRECTIONAL: d3dLight.Type = D3DLIGHT_DIRECTIONAL; break;
    default: d3dLight.Type = D3DLIGHT_POINT; break;
    }
    d3dLight.Diffuse = D3DCOLORVALUE{light.DiffuseColor.r, light.DiffuseColor.g, light.DiffuseColor.b,
                                     light.DiffuseColor.a};
    d3dLight.Specular = D3DCOLORVALUE{light.SpecularColor.r, light.SpecularColor.g, light.SpecularColor.b,
                                      light.SpecularColor.a};
    d3dLight.Ambient = D3DCOLORVALUE{light.AmbientColor.r, light.AmbientColor.g, light.AmbientColor.b,
                                     light.AmbientColor.a};
    d3dLight.Position = D3DVECTOR{light.Position.X, light.Position.Y, light.Position.Z};
    d3dLight.Direction = D3DVECTOR{light.Direction.X, light.Direction.Y, light.Direction.Z};
    d3dLight.Range = 3.4028235e38f;
    d3dLight.Falloff = 1.0f;
    d3dLight.Attenuation0 = light.Attenuation.X;
    d3dLight.Attenuation1 = light.Attenuation.Y;
    d3dLight.Attenuation2 = light.Attenuation.Z;
    d3dLight.Theta = light.InnerCone * 2.0f * core::DEGTORAD;
    d3dLight.Phi = light.OuterCone * 2.0f * core::DEGTORAD;

    ++LastLightIndex;
    Device->SetLight(LastLightIndex, &d3dLight);
    Device->LightEnable(LastLightIndex, TRUE);
}

void CD3D9Driver::setAmbientLight(const SColorf& color)
{
    if (!Device)
        return;
    AmbientLight = color;
    Device->SetRenderState(D3DRS_AMBIENT, color.toSColor().color);
}

bool CD3D9Driver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return false;
    const f32 coefficients[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
    Device->SetClipPlane(index, coefficients);
    enableClipPlane(index, enable);
    return true;
}

void CD3D9Driver::enableClipPlane(u32 index, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return;
    DWORD planes = 0;
    Device->GetRenderState(D3DRS_CLIPPLANEENABLE, &planes);
    if (enable)
        planes |= 1u << index;
    else
        planes &= ~(1u << index);
    Device->SetRenderState(D3DRS_CLIPPLANEENABLE, planes);
}

void CD3D9Driver::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    core::rect<s32> clipped = area;
    clipped.clipAgainst(core::rect<s32>(0, 0, size.Width, size.Height));

    D3DVIEWPORT9 viewport;
    viewport.X = clipped.UpperLeftCorner.X;
    viewport.Y = clipped.UpperLeftCorner.Y;
    viewport.Width = clipped.getWidth();
    viewport.Height = clipped.getHeight();
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    if (clipped.getWidth() <= 0 || clipped.getHeight() <= 0 || !Device || FAILED(Device->SetViewport(&viewport)))
        logText("Failed setting the viewport.", LOG_WARNING);
    ViewPort = clipped;
}

const core::dimension2d<s32>& CD3D9Driver::getCurrentRenderTargetSize() const
{
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

void CD3D9Driver::clearZBuffer()
{
    if (FAILED(Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0)))
        logText("CD3D9Driver clearZBuffer() failed.", LOG_WARNING);
}

// ---- renderer services ----------------------------------------------------------------

void CD3D9Driver::setBasicRenderStates(const SMaterial& material, const SMaterial& last, bool reset)
{
    if (reset || material.AmbientColor != last.AmbientColor || material.DiffuseColor != last.DiffuseColor
        || material.SpecularColor != last.SpecularColor || material.EmissiveColor != last.EmissiveColor
        || material.Shininess != last.Shininess) {
        D3DMATERIAL9 colours;
        colours.Diffuse = toD3DColorValue(material.DiffuseColor);
        colours.Ambient = toD3DColorValue(material.AmbientColor);
        colours.Specular = toD3DColorValue(material.SpecularColor);
        colours.Emissive = toD3DColorValue(material.EmissiveColor);
        colours.Power = material.Shininess;
        Device->SetMaterial(&colours);
    }
    if (reset || material.Wireframe != last.Wireframe || material.PointCloud != last.PointCloud)
        Device->SetRenderState(D3DRS_FILLMODE, material.Wireframe    ? D3DFILL_WIREFRAME
                                               : material.PointCloud ? D3DFILL_POINT
                                                                     : D3DFILL_SOLID);
    if (reset || material.GouraudShading != last.GouraudShading)
        Device->SetRenderState(D3DRS_SHADEMODE, material.GouraudShading ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
    if (reset || material.Lighting != last.Lighting)
        Device->SetRenderState(D3DRS_LIGHTING, material.Lighting);
    if (reset || material.ZBuffer != last.ZBuffer) {
        if (material.ZBuffer == 0) {
            Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        } else if (material.ZBuffer <= 2) {
            Device->SetRenderState(D3DRS_ZENABLE, TRUE);
            Device->SetRenderState(D3DRS_ZFUNC, material.ZBuffer == 1 ? D3DCMP_LESSEQUAL : D3DCMP_EQUAL);
        }
    }
    Device->SetRenderState(D3DRS_ZWRITEENABLE,
                           material.ZWriteEnable
                               && (AllowZWriteOnTransparent || !writesNoDepthWhenTransparent(material.MaterialType)));
    if (reset || material.FrontfaceCulling != last.FrontfaceCulling
        || material.BackfaceCulling != last.BackfaceCulling)
        Device->SetRenderState(D3DRS_CULLMODE, material.FrontfaceCulling  ? D3DCULL_CW
                                               : material.BackfaceCulling ? D3DCULL_CCW
                                                                          : D3DCULL_NONE);
    if (reset || material.FogEnable != last.FogEnable)
        Device->SetRenderState(D3DRS_FOGENABLE, material.FogEnable);
    if (reset || !core::equals(material.Shininess, last.Shininess, 0.000001f)) {
        Device->SetRenderState(D3DRS_SPECULARENABLE, material.Shininess != 0.0f);
        Device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    }
    if (reset || material.NormalizeNormals != last.NormalizeNormals)
        Device->SetRenderState(D3DRS_NORMALIZENORMALS, material.NormalizeNormals);
    if (reset || material.Thickness != last.Thickness)
        Device->SetRenderState(D3DRS_POINTSIZE, floatBits(material.Thickness));

    for (u32 i = 0; i < MaxTextureUnits && i < MATERIAL_MAX_TEXTURES; ++i) {
        const SMaterialLayer& layer = material.TextureLayer[i];
        if (reset || layer.TextureWrap != last.TextureLayer[i].TextureWrap) {
            const DWORD mode = addressModeOf(layer.TextureWrap);
            Device->SetSamplerState(i, D3DSAMP_ADDRESSU, mode);
            Device->SetSamplerState(i, D3DSAMP_ADDRESSV, mode);
        }
        if (reset || filtersDiffer(layer, last.TextureLayer[i]))
            setSamplerFilters(i, layer);
    }
}

void CD3D9Driver::setSamplerFilters(u32 stage, const SMaterialLayer& layer)
{
    if (layer.BilinearFilter || layer.TrilinearFilter || layer.AnisotropicFilter) {
        const bool anisotropic = layer.AnisotropicFilter;
        Device->SetSamplerState(stage, D3DSAMP_MAGFILTER,
                                anisotropic && (Caps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC)
                                    ? D3DTEXF_ANISOTROPIC
                                    : D3DTEXF_LINEAR);
        Device->SetSamplerState(stage, D3DSAMP_MINFILTER,
                                anisotropic && (Caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC)
                                    ? D3DTEXF_ANISOTROPIC
                                    : D3DTEXF_LINEAR);
        Device->SetSamplerState(stage, D3DSAMP_MIPFILTER, layer.TrilinearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    } else {
        Device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        Device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        Device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
}

void CD3D9Driver::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    if (data)
        Device->SetVertexShaderConstantF(startRegister, data, constantAmount);
}

void CD3D9Driver::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    if (data)
        Device->SetPixelShaderConstantF(startRegister, data, constantAmount);
}

bool CD3D9Driver::setVertexShaderConstant(const c8* name, const f32* floats, s32 count)
{
    if (Material.MaterialType >= MaterialRenderers.size())
        return false;
    return static_cast<CD3D9MaterialRenderer*>(MaterialRenderers[Material.MaterialType].Renderer)
        ->setVariable(true, name, floats, count);
}

bool CD3D9Driver::setPixelShaderConstant(const c8* name, const f32* floats, s32 count)
{
    if (Material.MaterialType >= MaterialRenderers.size())
        return false;
    return static_cast<CD3D9MaterialRenderer*>(MaterialRenderers[Material.MaterialType].Renderer)
        ->setVariable(false, name, floats, count);
}

// ---- shader materials -----------------------------------------------------------------

s32 CD3D9Driver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    s32 materialType = -1;
    IMaterialRenderer* renderer =
        new CD3D9ShaderMaterialRenderer(Device, this, materialType, vertexShaderProgram, pixelShaderProgram, callback,
                                        getMaterialRenderer(baseMaterial), userData);
    renderer->drop();
    return materialType;
}

s32 CD3D9Driver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                            u32 vsCompileTarget, const c8* pixelShaderProgram,
                                            const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    s32 materialType = -1;
    IMaterialRenderer* renderer = new CD3D9HLSLMaterialRenderer(
        Device, this, materialType, vertexShaderProgram, vertexShaderEntryPointName, vsCompileTarget,
        pixelShaderProgram, pixelShaderEntryPointName, psCompileTarget, callback, getMaterialRenderer(baseMaterial),
        userData);
    renderer->drop();
    return materialType;
}

// ---- render modes ---------------------------------------------------------------------

void CD3D9Driver::set3DTransforms()
{
    Device->SetTransform(D3DTS_VIEW, &toD3DMatrix(Matrices[ETS_VIEW]));
    Device->SetTransform(D3DTS_WORLD, &toD3DMatrix(Matrices[ETS_WORLD]));
    Device->SetTransform(D3DTS_PROJECTION, &toD3DMatrix(Matrices[ETS_PROJECTION]));
}

void CD3D9Driver::setIdentityTransforms()
{
    Device->SetTransform(D3DTS_VIEW, &UnitMatrixD3D9);
    Device->SetTransform(D3DTS_WORLD, &UnitMatrixD3D9);
    Device->SetTransform(D3DTS_PROJECTION, &UnitMatrixD3D9);
}

void CD3D9Driver::setBlendingOn()
{
    Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void CD3D9Driver::unsetMaterialRenderer(u32 type)
{
    if (type < MaterialRenderers.size())
        MaterialRenderers[type].Renderer->OnUnsetMaterial();
}

bool CD3D9Driver::apply3DRenderStates()
{
    if (!Device)
        return false;
    if (RenderMode != EDRM_3D) {
        set3DTransforms();
        Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        ResetAllStates = true;
    }
    const u32 type = Material.MaterialType;
    const bool validType = type < MaterialRenderers.size();
    if (ResetAllStates || LastMaterial != Material) {
        if (RenderMode == EDRM_3D && LastMaterial.MaterialType != type)
            unsetMaterialRenderer(LastMaterial.MaterialType);
        if (validType)
            MaterialRenderers[type].Renderer->OnSetMaterial(Material, LastMaterial, ResetAllStates, this);
    }
    const bool result =
        !validType || MaterialRenderers[type].Renderer->OnRender(this, static_cast<E_VERTEX_TYPE>(LastVertexType));
    LastMaterial = Material;
    ResetAllStates = false;
    RenderMode = EDRM_3D;
    return result;
}

void CD3D9Driver::apply2DRenderStates(bool alpha, bool texture, bool alphaChannel)
{
    if (!Device)
        return;
    const bool entering = RenderMode != EDRM_2D;
    if (entering) {
        unsetMaterialRenderer(LastMaterial.MaterialType);
        const SMaterial defaults;
        setBasicRenderStates(defaults, defaults, true);
        Device->SetRenderState(D3DRS_ZENABLE, FALSE);
        Device->SetRenderState(D3DRS_LIGHTING, FALSE);
        for (DWORD stage = 1; stage < 4; ++stage) {
            Device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            Device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        Device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        Device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        Device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        Device->SetTransform(D3DTS_TEXTURE0, &UnitMatrixD3D9);
    }
    if (entering || Transform3DChanged) {
        setIdentityTransforms();
        Transform3DChanged = false;
    }

    if (texture) {
        Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        Device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    const bool textureAlpha = texture && alphaChannel;
    if (textureAlpha || alpha) {
        if (texture && !alphaChannel) {
            Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        } else {
            Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            if (textureAlpha && alpha) {
                Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            } else {
                Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, textureAlpha ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
            }
        }
        setBlendingOn();
    } else {
        Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    RenderMode = EDRM_2D;
}

void CD3D9Driver::applyShadowVolumeRenderStates(bool zfail)
{
    const bool inShadowMode = RenderMode == EDRM_SHADOW_ZFAIL || RenderMode == EDRM_SHADOW_ZPASS;
    if (!inShadowMode || Transform3DChanged) {
        set3DTransforms();
        Transform3DChanged = false;
        for (u32 stage = 0; stage < 4; ++stage)
            unbindTexture(stage);
        for (DWORD stage = 0; stage < 4; ++stage) {
            Device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            Device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        Device->SetFVF(D3DFVF_XYZ);
        LastVertexType = -1;
        Device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        Device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
        Device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        if (RenderMode == EDRM_3D)
            unsetMaterialRenderer(Material.MaterialType);
    }

    const E_DRIVER_RENDER_MODE wanted = zfail ? EDRM_SHADOW_ZFAIL : EDRM_SHADOW_ZPASS;
    if (RenderMode != wanted) {
        Device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
        Device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
        Device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
        if (zfail)
            Device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        Device->SetRenderState(D3DRS_STENCILREF, zfail ? 0 : 1);
        Device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
        Device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
        Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    RenderMode = wanted;
}

void CD3D9Driver::applyShadowFillRenderStates(bool alpha)
{
    if (RenderMode == EDRM_SHADOW_FILL && !Transform3DChanged)
        return;
    setIdentityTransforms();
    Device->SetRenderState(D3DRS_ZENABLE, FALSE);
    Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    Device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    for (DWORD stage = 1; stage < 4; ++stage) {
        Device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        Device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    Device->SetRenderState(D3DRS_STENCILREF, 1);
    Device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
    Device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    Device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    Device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
    Device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Transform3DChanged = false;
    Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    if (alpha) {
        Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        setBlendingOn();
    } else {
        Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    RenderMode = EDRM_SHADOW_FILL;
}

} // namespace video
} // namespace tarn
