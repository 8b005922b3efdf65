// The shared driver's frames and its engine-to-device state: materials compared field by
// field with the one last applied, transforms, lights, fog, clip planes, the viewport, and
// the render modes (3D, 2D, shadow volumes, shadow fill). Included only where a driver
// instantiates CD3DDriver.
#ifndef TARN_VIDEO_D3D_C_D3D_DRIVER_STATES_H
#define TARN_VIDEO_D3D_C_D3D_DRIVER_STATES_H

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/video/d3d/CD3DDriver.h"
#include "engine/video/d3d/d3dDeviceSetup.h"
#include "engine/video/d3d/d3dMatrices.h"

namespace tarn {
namespace video {
namespace d3d {

inline DWORD floatBits(f32 value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

inline DWORD vertexFormatOf(s32 type)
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

inline DWORD addressModeOf(u32 wrap)
{
    switch (wrap) {
    case ETC_CLAMP:
    case ETC_CLAMP_TO_EDGE: return D3DTADDRESS_CLAMP;
    case ETC_CLAMP_TO_BORDER: return D3DTADDRESS_BORDER;
    case ETC_MIRROR: return D3DTADDRESS_MIRROR;
    default: return D3DTADDRESS_WRAP;
    }
}

inline bool writesNoDepthWhenTransparent(u32 type)
{
    return type == EMT_TRANSPARENT_ADD_COLOR || type == EMT_TRANSPARENT_ALPHA_CHANNEL
           || type == EMT_TRANSPARENT_VERTEX_ALPHA || type == EMT_TRANSPARENT_REFLECTION_2_LAYER || type == 24;
}

inline bool filtersDiffer(const SMaterialLayer& a, const SMaterialLayer& b)
{
    return a.BilinearFilter != b.BilinearFilter || a.TrilinearFilter != b.TrilinearFilter
           || a.AnisotropicFilter != b.AnisotropicFilter;
}

} // namespace d3d

// ---- life and frames --------------------------------------------------------------------

template <class TApi>
CD3DDriver<TApi>::CD3DDriver(const core::dimension2d<s32>& screenSize, bool stencilBuffer,
                             io::IFileSystem* fileSystem)
    : CNullDriver(fileSystem, screenSize), RenderMode(EDRM_NONE), PresentParams(), ResetAllStates(true),
      Transform3DChanged(false), StencilBuffer(stencilBuffer), BoundTexture{nullptr, nullptr, nullptr, nullptr},
      D3D(nullptr), Device(nullptr), Window(nullptr), SavedRenderTarget(nullptr), RenderTargetSize(0, 0),
      PresentWindow(nullptr), PresentSourceRect(nullptr), Caps(),
      LastVertexType(-1), AmbientLight(0.0f, 0.0f, 0.0f, 1.0f), MaxTextureUnits(0), MaxUserClipPlanes(0),
      LastLightIndex(-1), DeviceLost(false), WasReset(true)
{
}

template <class TApi>
CD3DDriver<TApi>::~CD3DDriver()
{
    if (SavedRenderTarget)
        SavedRenderTarget->Release();
    if (Device)
        Device->Release();
    if (D3D)
        D3D->Release();
}

template <class TApi>
void CD3DDriver<TApi>::releaseDeviceObjects()
{
    deleteMaterialRenderers();
    Material = SMaterial();
    LastMaterial = SMaterial();
    for (const ITexture*& bound : BoundTexture)
        bound = nullptr;
    removeAllTextures();
    removeAllHardwareBuffers();
}

template <class TApi>
void CD3DDriver<TApi>::applyInitialStates()
{
    MaxTextureUnits = core::min_(static_cast<u32>(Caps.MaxSimultaneousTextures), 4u);
    MaxUserClipPlanes = Caps.MaxUserClipPlanes;
    apply3DRenderStates();
    for (DWORD stage = 0; stage < 4; ++stage)
        TApi::setSamplerState(Device, stage, ED3DSS_MAX_ANISOTROPY,
                              core::min_(static_cast<u32>(Caps.MaxAnisotropy), 16u));
}

template <class TApi>
void CD3DDriver<TApi>::setStandardVertexFormat()
{
    LastVertexType = EVT_STANDARD;
    if (FAILED(TApi::setVertexFormat(Device, d3d::vertexFormatOf(EVT_STANDARD))))
        logText("Could not set vertex Shader.", LOG_ERROR);
}

template <class TApi>
void CD3DDriver<TApi>::setUpDevice(HWND window, bool antiAlias)
{
    Device->GetDeviceCaps(&Caps);
    d3d::checkStencilCaps(Caps, StencilBuffer);
    setStandardVertexFormat();
    if (antiAlias)
        Device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
    setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);
    Window = window;
    ResetAllStates = true;
}

template <class TApi>
bool CD3DDriver<TApi>::reset()
{
    logText(TApi::Resetting, LOG_INFORMATION);
    releaseDeviceResources();
    WasReset = true;
    const HRESULT hr = Device->Reset(&PresentParams);
    if (FAILED(hr)) {
        logResetFailure(hr);
        return false;
    }
    // Only a device that was reset can make surfaces again.
    restoreDeviceResources();
    restoreStatesAfterReset();
    return true;
}

template <class TApi>
void CD3DDriver<TApi>::restoreStatesAfterReset()
{
    DeviceLost = false;
    ResetAllStates = true;
    for (const ITexture*& bound : BoundTexture)
        bound = nullptr;
    setStandardVertexFormat();
    // A Reset puts the stages' anisotropy limit back to its default as well.
    applyInitialStates();
    setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);
    setAmbientLight(AmbientLight);
}

template <class TApi>
bool CD3DDriver<TApi>::beginScene(bool backBuffer, bool zBuffer, SColor color, void* windowId,
                                  core::rect<s32>* sourceRect)
{
    CNullDriver::beginScene(backBuffer, zBuffer, color, windowId, sourceRect);
    PresentWindow = static_cast<HWND>(windowId);
    PresentSourceRect = sourceRect;
    if (!Device)
        return false;
    if (DeviceLost && !d3d::recoverLostDevice(Device, [this] { return reset(); }))
        return false;
    return d3d::clearAndBeginScene<TApi>(Device, backBuffer, zBuffer, StencilBuffer, color);
}

template <class TApi>
bool CD3DDriver<TApi>::endScene()
{
    CNullDriver::endScene();
    WasReset = false;
    if (!Device || FAILED(Device->EndScene()))
        return false;
    const HRESULT hr = d3d::presentFrame(Device, PresentSourceRect, PresentWindow);
    if (SUCCEEDED(hr))
        return true;
    if (hr == D3DERR_DEVICELOST)
        DeviceLost = true;
    TApi::logPresentFailure(hr);
    return false;
}

template <class TApi>
void CD3DDriver<TApi>::handleResize(const core::dimension2d<s32>& size)
{
    if (!Device)
        return;
    CNullDriver::handleResize(size);
    PresentParams.BackBufferWidth = size.Width;
    PresentParams.BackBufferHeight = size.Height;
    reset();
}

template <class TApi>
void CD3DDriver<TApi>::setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled)
{
    if (flag == ETCF_CREATE_MIP_MAPS && !queryFeature(EVDF_MIP_MAP))
        enabled = false;
    CNullDriver::setTextureCreationFlag(flag, enabled);
}

template <class TApi>
bool CD3DDriver<TApi>::acceptsRenderTarget(const ITexture* texture) const
{
    if (texture && texture->getDriverType() != TApi::DriverType) {
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    if (texture && !texture->isRenderTarget()) {
        logText("Fatal Error: Tried to set a non render target texture as render target.", LOG_ERROR);
        return false;
    }
    return Device != nullptr;
}

template <class TApi>
void CD3DDriver<TApi>::clearAfterTargetSwitch(bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    if (!clearBackBuffer && !clearZBuffer)
        return;
    DWORD flags = 0;
    if (clearBackBuffer)
        flags |= D3DCLEAR_TARGET;
    if (clearZBuffer)
        flags |= D3DCLEAR_ZBUFFER;
    Device->Clear(0, nullptr, flags, color.color, 1.0f, 0);
}

// ---- transforms and textures ------------------------------------------------------------

template <class TApi>
void CD3DDriver<TApi>::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    if (state < 0 || state >= ETS_COUNT)
        return;
    if (state < ETS_TEXTURE_0 || TApi::TextureMatrixMarks3DChange)
        Transform3DChanged = true;
    if (Device) {
        switch (state) {
        case ETS_VIEW: Device->SetTransform(D3DTS_VIEW, &d3d::toD3DMatrix(mat)); break;
        case ETS_WORLD: Device->SetTransform(D3DTS_WORLD, &d3d::toD3DMatrix(mat)); break;
        case ETS_PROJECTION: Device->SetTransform(D3DTS_PROJECTION, &d3d::toD3DMatrix(mat)); break;
        default: {
            const DWORD stage = state - ETS_TEXTURE_0;
            Device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
            Device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &d3d::toD3DMatrix(mat));
        }
        }
    }
    Matrices[state] = mat;
}

template <class TApi>
void CD3DDriver<TApi>::setMaterial(const SMaterial& material)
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

template <class TApi>
bool CD3DDriver<TApi>::bindTexture(u32 stage, const ITexture* texture)
{
    if (BoundTexture[stage] == texture)
        return true;
    if (texture && texture->getDriverType() != TApi::DriverType) {
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    BoundTexture[stage] = texture;
    if (texture) {
        Device->SetTexture(stage, TApi::textureOf(texture));
    } else {
        Device->SetTexture(stage, nullptr);
        Device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return true;
}

template <class TApi>
void CD3DDriver<TApi>::unbindTexture(u32 stage)
{
    if (BoundTexture[stage])
        bindTexture(stage, nullptr);
}

template <class TApi>
void CD3DDriver<TApi>::setVertexFormat(E_VERTEX_TYPE type)
{
    if (TApi::SkipsRepeatedVertexFormat && type == LastVertexType)
        return;
    LastVertexType = type;
    const DWORD format = d3d::vertexFormatOf(type);
    if (format && FAILED(TApi::setVertexFormat(Device, format)))
        logText("Could not set vertex Shader.", LOG_ERROR);
}

// ---- fog, lights, clip planes, viewport -------------------------------------------------

template <class TApi>
void CD3DDriver<TApi>::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                              bool rangeFog)
{
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    if (!Device)
        return;
    Device->SetRenderState(D3DRS_FOGCOLOR, color.color);
    Device->SetRenderState(pixelFog ? D3DRS_FOGTABLEMODE : D3DRS_FOGVERTEXMODE,
                           linearFog ? D3DFOG_LINEAR : D3DFOG_EXP);
    if (linearFog) {
        Device->SetRenderState(D3DRS_FOGSTART, d3d::floatBits(start));
        Device->SetRenderState(D3DRS_FOGEND, d3d::floatBits(end));
    } else {
        Device->SetRenderState(D3DRS_FOGDENSITY, d3d::floatBits(density));
    }
    if (!pixelFog)
        Device->SetRenderState(D3DRS_RANGEFOGENABLE, rangeFog);
}

template <class TApi>
void CD3DDriver<TApi>::deleteAllDynamicLights()
{
    for (s32 i = 0; i <= LastLightIndex; ++i)
        Device->LightEnable(i, FALSE);
    LastLightIndex = -1;
    CNullDriver::deleteAllDynamicLights();
}

template <class TApi>
void CD3DDriver<TApi>::addDynamicLight(const SLight& light)
{
    if (LastLightIndex == static_cast<s32>(Caps.MaxActiveLights) - 1)
        return;
    CNullDriver::addDynamicLight(light);

    typename TApi::Light d3dLight = typename TApi::Light();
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

template <class TApi>
void CD3DDriver<TApi>::setAmbientLight(const SColorf& color)
{
    if (!Device)
        return;
    AmbientLight = color;
    Device->SetRenderState(D3DRS_AMBIENT, color.toSColor().color);
}

template <class TApi>
bool CD3DDriver<TApi>::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return false;
    const f32 coefficients[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
    Device->SetClipPlane(index, coefficients);
    enableClipPlane(index, enable);
    return true;
}

template <class TApi>
void CD3DDriver<TApi>::enableClipPlane(u32 index, bool enable)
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

template <class TApi>
void CD3DDriver<TApi>::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& size = TApi::ViewportClippedToScreen ? ScreenSize : getCurrentRenderTargetSize();
    core::rect<s32> clipped = area;
    clipped.clipAgainst(core::rect<s32>(0, 0, size.Width, size.Height));

    typename TApi::Viewport viewport;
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

template <class TApi>
const core::dimension2d<s32>& CD3DDriver<TApi>::getCurrentRenderTargetSize() const
{
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

template <class TApi>
void CD3DDriver<TApi>::clearZBuffer()
{
    if (FAILED(Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0)))
        logText(TApi::ClearZBufferFailed, LOG_WARNING);
}

// ---- basic render states ----------------------------------------------------------------

template <class TApi>
void CD3DDriver<TApi>::setBasicRenderStates(const SMaterial& material, const SMaterial& last, bool reset)
{
    if (reset || material.AmbientColor != last.AmbientColor || material.DiffuseColor != last.DiffuseColor
        || material.SpecularColor != last.SpecularColor || material.EmissiveColor != last.EmissiveColor
        || material.Shininess != last.Shininess) {
        typename TApi::Material colours;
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
                               && (AllowZWriteOnTransparent
                                   || !d3d::writesNoDepthWhenTransparent(material.MaterialType)));
    if (reset || material.FrontfaceCulling != last.FrontfaceCulling
        || material.BackfaceCulling != last.BackfaceCulling)
        Device->SetRenderState(D3DRS_CULLMODE, material.FrontfaceCulling  ? D3DCULL_CW
                                               : material.BackfaceCulling ? D3DCULL_CCW
                                                                          : D3DCULL_NONE);
    if (reset || material.FogEnable != last.FogEnable)
        Device->SetRenderState(D3DRS_FOGENABLE, material.FogEnable);
    if (reset || !core::equals(material.Shininess, last.Shininess, 0.000001f)) {
        Device->SetRenderState(D3DRS_SPECULARENABLE, material.Shininess != 0.0f);
        if (TApi::ShininessNormalizesNormals)
            Device->SetRenderState(D3DRS_NORMALIZENORMALS, material.Shininess != 0.0f);
        Device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    }
    if (reset || material.NormalizeNormals != last.NormalizeNormals)
        Device->SetRenderState(D3DRS_NORMALIZENORMALS, material.NormalizeNormals);
    if (reset || material.Thickness != last.Thickness)
        Device->SetRenderState(D3DRS_POINTSIZE, d3d::floatBits(material.Thickness));

    for (u32 i = 0; i < MaxTextureUnits && i < MATERIAL_MAX_TEXTURES; ++i) {
        const SMaterialLayer& layer = material.TextureLayer[i];
        if (reset || layer.TextureWrap != last.TextureLayer[i].TextureWrap) {
            const DWORD mode = d3d::addressModeOf(layer.TextureWrap);
            TApi::setSamplerState(Device, i, ED3DSS_ADDRESS_U, mode);
            TApi::setSamplerState(Device, i, ED3DSS_ADDRESS_V, mode);
        }
        if (reset || d3d::filtersDiffer(layer, last.TextureLayer[i]))
            setSamplerFilters(i, layer);
    }
}

template <class TApi>
void CD3DDriver<TApi>::setSamplerFilters(u32 stage, const SMaterialLayer& layer)
{
    if (layer.BilinearFilter || layer.TrilinearFilter || layer.AnisotropicFilter) {
        const bool anisotropic = layer.AnisotropicFilter;
        TApi::setSamplerState(Device, stage, ED3DSS_MAG_FILTER,
                              anisotropic && (Caps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC)
                                  ? D3DTEXF_ANISOTROPIC
                                  : D3DTEXF_LINEAR);
        TApi::setSamplerState(Device, stage, ED3DSS_MIN_FILTER,
                              anisotropic && (Caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC)
                                  ? D3DTEXF_ANISOTROPIC
                                  : D3DTEXF_LINEAR);
        TApi::setSamplerState(Device, stage, ED3DSS_MIP_FILTER,
                              layer.TrilinearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    } else {
        TApi::setSamplerState(Device, stage, ED3DSS_MIN_FILTER, D3DTEXF_POINT);
        TApi::setSamplerState(Device, stage, ED3DSS_MIP_FILTER, D3DTEXF_NONE);
        TApi::setSamplerState(Device, stage, ED3DSS_MAG_FILTER, D3DTEXF_POINT);
    }
}

// ---- render modes -----------------------------------------------------------------------

template <class TApi>
void CD3DDriver<TApi>::set3DTransforms()
{
    Device->SetTransform(D3DTS_VIEW, &d3d::toD3DMatrix(Matrices[ETS_VIEW]));
    Device->SetTransform(D3DTS_WORLD, &d3d::toD3DMatrix(Matrices[ETS_WORLD]));
    Device->SetTransform(D3DTS_PROJECTION, &d3d::toD3DMatrix(Matrices[ETS_PROJECTION]));
}

template <class TApi>
void CD3DDriver<TApi>::setIdentityTransforms()
{
    Device->SetTransform(D3DTS_VIEW, &d3d::identityMatrix());
    Device->SetTransform(D3DTS_WORLD, &d3d::identityMatrix());
    Device->SetTransform(D3DTS_PROJECTION, &d3d::identityMatrix());
}

template <class TApi>
void CD3DDriver<TApi>::setBlendingOn()
{
    Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

template <class TApi>
void CD3DDriver<TApi>::disableStages(DWORD first)
{
    for (DWORD stage = first; stage < 4; ++stage) {
        Device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        Device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

template <class TApi>
void CD3DDriver<TApi>::unsetMaterialRenderer(u32 type)
{
    if (type < MaterialRenderers.size())
        MaterialRenderers[type].Renderer->OnUnsetMaterial();
}

template <class TApi>
bool CD3DDriver<TApi>::apply3DRenderStates()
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

template <class TApi>
void CD3DDriver<TApi>::setPlain2DStates(DWORD wrappedStages)
{
    Device->SetRenderState(D3DRS_ZENABLE, FALSE);
    Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    disableStages(1);
    Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    for (DWORD stage = 0; stage < wrappedStages; ++stage) {
        TApi::setSamplerState(Device, stage, ED3DSS_ADDRESS_U, D3DTADDRESS_WRAP);
        TApi::setSamplerState(Device, stage, ED3DSS_ADDRESS_V, D3DTADDRESS_WRAP);
    }
    Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    Device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    Device->SetTransform(D3DTS_TEXTURE0, &d3d::identityMatrix());
}

template <class TApi>
void CD3DDriver<TApi>::enter2D()
{
    if (TApi::Enters2DThroughDefaultMaterial) {
        const bool entering = RenderMode != EDRM_2D;
        if (entering) {
            unsetMaterialRenderer(LastMaterial.MaterialType);
            const SMaterial defaults;
            setBasicRenderStates(defaults, defaults, true);
            setPlain2DStates(1);
        }
        if (entering || Transform3DChanged) {
            setIdentityTransforms();
            Transform3DChanged = false;
        }
        return;
    }
    if (RenderMode == EDRM_2D && !Transform3DChanged)
        return;
    setIdentityTransforms();
    Device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    Device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    setPlain2DStates(4);
    Transform3DChanged = false;
    if (RenderMode == EDRM_3D)
        unsetMaterialRenderer(LastMaterial.MaterialType);
}

template <class TApi>
void CD3DDriver<TApi>::apply2DRenderStates(bool alpha, bool texture, bool alphaChannel)
{
    if (!Device)
        return;
    enter2D();
    apply2DTextureStates(alpha, texture, alphaChannel);
    RenderMode = EDRM_2D;
}

template <class TApi>
void CD3DDriver<TApi>::apply2DTextureStates(bool alpha, bool texture, bool alphaChannel)
{
    if (texture) {
        TApi::setSamplerState(Device, 0, ED3DSS_MIN_FILTER, D3DTEXF_POINT);
        TApi::setSamplerState(Device, 0, ED3DSS_MIP_FILTER, D3DTEXF_NONE);
        TApi::setSamplerState(Device, 0, ED3DSS_MAG_FILTER, D3DTEXF_POINT);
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
}

template <class TApi>
void CD3DDriver<TApi>::applyShadowVolumeRenderStates(bool zfail)
{
    const bool inShadowMode = RenderMode == EDRM_SHADOW_ZFAIL || RenderMode == EDRM_SHADOW_ZPASS;
    if (!inShadowMode || Transform3DChanged) {
        set3DTransforms();
        Transform3DChanged = false;
        for (u32 stage = 0; stage < 4; ++stage)
            unbindTexture(stage);
        disableStages(0);
        TApi::setVertexFormat(Device, D3DFVF_XYZ);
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

template <class TApi>
void CD3DDriver<TApi>::applyShadowFillRenderStates(bool alpha)
{
    if (RenderMode == EDRM_SHADOW_FILL && !Transform3DChanged)
        return;
    setIdentityTransforms();
    Device->SetRenderState(D3DRS_ZENABLE, FALSE);
    Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    Device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    disableStages(1);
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

#endif // TARN_VIDEO_D3D_C_D3D_DRIVER_STATES_H
