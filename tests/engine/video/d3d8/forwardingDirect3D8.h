// Direct3D 8 objects that forward every call to the real ones and note its name in the
// test's call log; the recording layer derives from them and changes what a test needs.
#ifndef TARN_TESTS_VIDEO_D3D8_FORWARDING_DIRECT3D8_H
#define TARN_TESTS_VIDEO_D3D8_FORWARDING_DIRECT3D8_H

#include <d3d8.h>

#include "tests/engine/video/d3d/forwardingDirect3D.h"

// The Direct3D 8 header gives its interfaces no identifiers for __uuidof.
__CRT_UUID_DECL(IDirect3D8, 0x1DD9E8DA, 0x1C77, 0x4D40, 0xB0, 0xCF, 0x98, 0xFE, 0xFD, 0xFF, 0x95, 0x12);
__CRT_UUID_DECL(IDirect3DDevice8, 0x7385E5DF, 0x8FE8, 0x41D5, 0x86, 0xB6, 0xD7, 0xB4, 0x85, 0x47, 0xB6, 0xCF);

namespace tarn {
namespace test {

class CForwardingDirect3D8 : public CForwarding<IDirect3D8>
{
public:
    using CForwarding::CForwarding;

    TARN_FORWARD(HRESULT, RegisterSoftwareDevice, (void *pInitializeFunction), (pInitializeFunction))
    TARN_FORWARD(UINT, GetAdapterCount, (), ())
    TARN_FORWARD(HRESULT, GetAdapterIdentifier, (UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER8 *pIdentifier), (Adapter, Flags, pIdentifier))
    TARN_FORWARD(UINT, GetAdapterModeCount, (UINT Adapter), (Adapter))
    TARN_FORWARD(HRESULT, EnumAdapterModes, (UINT Adapter, UINT Mode, D3DDISPLAYMODE *pMode), (Adapter, Mode, pMode))
    TARN_FORWARD(HRESULT, GetAdapterDisplayMode, (UINT Adapter, D3DDISPLAYMODE *pMode), (Adapter, pMode))
    TARN_FORWARD(HRESULT, CheckDeviceType, (UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat, WINBOOL Windowed), (Adapter, CheckType, DisplayFormat, BackBufferFormat, Windowed))
    TARN_FORWARD(HRESULT, CheckDeviceFormat, (UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat), (Adapter, DeviceType, AdapterFormat, Usage, RType, CheckFormat))
    TARN_FORWARD(HRESULT, CheckDeviceMultiSampleType, (UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, WINBOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType), (Adapter, DeviceType, SurfaceFormat, Windowed, MultiSampleType))
    TARN_FORWARD(HRESULT, CheckDepthStencilMatch, (UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat), (Adapter, DeviceType, AdapterFormat, RenderTargetFormat, DepthStencilFormat))
    TARN_FORWARD(HRESULT, GetDeviceCaps, (UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8 *pCaps), (Adapter, DeviceType, pCaps))
    TARN_FORWARD(HMONITOR, GetAdapterMonitor, (UINT Adapter), (Adapter))
    TARN_FORWARD(HRESULT, CreateDevice, (UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags, D3DPRESENT_PARAMETERS *pPresentationParameters, struct IDirect3DDevice8 * *ppReturnedDeviceInterface), (Adapter, DeviceType, hFocusWindow, BehaviorFlags, pPresentationParameters, ppReturnedDeviceInterface))
};

class CForwardingDevice8 : public CForwarding<IDirect3DDevice8>
{
public:
    using CForwarding::CForwarding;

    TARN_FORWARD(HRESULT, TestCooperativeLevel, (), ())
    TARN_FORWARD(UINT, GetAvailableTextureMem, (), ())
    TARN_FORWARD(HRESULT, ResourceManagerDiscardBytes, (DWORD Bytes), (Bytes))
    TARN_FORWARD(HRESULT, GetDirect3D, (IDirect3D8 * *ppD3D8), (ppD3D8))
    TARN_FORWARD(HRESULT, GetDeviceCaps, (D3DCAPS8 *pCaps), (pCaps))
    TARN_FORWARD(HRESULT, GetDisplayMode, (D3DDISPLAYMODE *pMode), (pMode))
    TARN_FORWARD(HRESULT, GetCreationParameters, (D3DDEVICE_CREATION_PARAMETERS *pParameters), (pParameters))
    TARN_FORWARD(HRESULT, SetCursorProperties, (UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8 *pCursorBitmap), (XHotSpot, YHotSpot, pCursorBitmap))
    TARN_FORWARD(void, SetCursorPosition, (UINT XScreenSpace, UINT YScreenSpace, DWORD Flags), (XScreenSpace, YScreenSpace, Flags))
    TARN_FORWARD(WINBOOL, ShowCursor, (WINBOOL bShow), (bShow))
    TARN_FORWARD(HRESULT, CreateAdditionalSwapChain, (D3DPRESENT_PARAMETERS *pPresentationParameters, IDirect3DSwapChain8 * *pSwapChain), (pPresentationParameters, pSwapChain))
    TARN_FORWARD(HRESULT, Reset, (D3DPRESENT_PARAMETERS *pPresentationParameters), (pPresentationParameters))
    TARN_FORWARD(HRESULT, Present, (const RECT *src_rect, const RECT *dst_rect, HWND dst_window_override, const RGNDATA *dirty_region), (src_rect, dst_rect, dst_window_override, dirty_region))
    TARN_FORWARD(HRESULT, GetBackBuffer, (UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8 * *ppBackBuffer), (BackBuffer, Type, ppBackBuffer))
    TARN_FORWARD(HRESULT, GetRasterStatus, (D3DRASTER_STATUS *pRasterStatus), (pRasterStatus))
    TARN_FORWARD(void, SetGammaRamp, (DWORD flags, const D3DGAMMARAMP *ramp), (flags, ramp))
    TARN_FORWARD(void, GetGammaRamp, (D3DGAMMARAMP *pRamp), (pRamp))
    TARN_FORWARD(HRESULT, CreateTexture, (UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8 * *ppTexture), (Width, Height, Levels, Usage, Format, Pool, ppTexture))
    TARN_FORWARD(HRESULT, CreateVolumeTexture, (UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture8 * *ppVolumeTexture), (Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture))
    TARN_FORWARD(HRESULT, CreateCubeTexture, (UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture8 * *ppCubeTexture), (EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture))
    TARN_FORWARD(HRESULT, CreateVertexBuffer, (UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8 * *ppVertexBuffer), (Length, Usage, FVF, Pool, ppVertexBuffer))
    TARN_FORWARD(HRESULT, CreateIndexBuffer, (UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer8 * *ppIndexBuffer), (Length, Usage, Format, Pool, ppIndexBuffer))
    TARN_FORWARD(HRESULT, CreateRenderTarget, (UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, WINBOOL Lockable, IDirect3DSurface8 * *ppSurface), (Width, Height, Format, MultiSample, Lockable, ppSurface))
    TARN_FORWARD(HRESULT, CreateDepthStencilSurface, (UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8 * *ppSurface), (Width, Height, Format, MultiSample, ppSurface))
    TARN_FORWARD(HRESULT, CreateImageSurface, (UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8 * *ppSurface), (Width, Height, Format, ppSurface))
    TARN_FORWARD(HRESULT, CopyRects, (IDirect3DSurface8 *src_surface, const RECT *src_rects, UINT rect_count, IDirect3DSurface8 *dst_surface, const POINT *dst_points), (src_surface, src_rects, rect_count, dst_surface, dst_points))
    TARN_FORWARD(HRESULT, UpdateTexture, (IDirect3DBaseTexture8 *pSourceTexture, IDirect3DBaseTexture8 *pDestinationTexture), (pSourceTexture, pDestinationTexture))
    TARN_FORWARD(HRESULT, GetFrontBuffer, (IDirect3DSurface8 *pDestSurface), (pDestSurface))
    TARN_FORWARD(HRESULT, SetRenderTarget, (IDirect3DSurface8 *pRenderTarget, IDirect3DSurface8 *pNewZStencil), (pRenderTarget, pNewZStencil))
    TARN_FORWARD(HRESULT, GetRenderTarget, (IDirect3DSurface8 * *ppRenderTarget), (ppRenderTarget))
    TARN_FORWARD(HRESULT, GetDepthStencilSurface, (IDirect3DSurface8 * *ppZStencilSurface), (ppZStencilSurface))
    TARN_FORWARD(HRESULT, BeginScene, (), ())
    TARN_FORWARD(HRESULT, EndScene, (), ())
    TARN_FORWARD(HRESULT, Clear, (DWORD rect_count, const D3DRECT *rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil), (rect_count, rects, flags, color, z, stencil))
    TARN_FORWARD(HRESULT, SetTransform, (D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix), (state, matrix))
    TARN_FORWARD(HRESULT, GetTransform, (D3DTRANSFORMSTATETYPE State, D3DMATRIX *pMatrix), (State, pMatrix))
    TARN_FORWARD(HRESULT, MultiplyTransform, (D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix), (state, matrix))
    TARN_FORWARD(HRESULT, SetViewport, (const D3DVIEWPORT8 *viewport), (viewport))
    TARN_FORWARD(HRESULT, GetViewport, (D3DVIEWPORT8 *pViewport), (pViewport))
    TARN_FORWARD(HRESULT, SetMaterial, (const D3DMATERIAL8 *material), (material))
    TARN_FORWARD(HRESULT, GetMaterial, (D3DMATERIAL8 *pMaterial), (pMaterial))
    TARN_FORWARD(HRESULT, SetLight, (DWORD index, const D3DLIGHT8 *light), (index, light))
    TARN_FORWARD(HRESULT, GetLight, (DWORD Index, D3DLIGHT8 *pLight), (Index, pLight))
    TARN_FORWARD(HRESULT, LightEnable, (DWORD Index, WINBOOL Enable), (Index, Enable))
    TARN_FORWARD(HRESULT, GetLightEnable, (DWORD Index, WINBOOL *pEnable), (Index, pEnable))
    TARN_FORWARD(HRESULT, SetClipPlane, (DWORD index, const float *plane), (index, plane))
    TARN_FORWARD(HRESULT, GetClipPlane, (DWORD Index, float *pPlane), (Index, pPlane))
    TARN_FORWARD(HRESULT, SetRenderState, (D3DRENDERSTATETYPE State, DWORD Value), (State, Value))
    TARN_FORWARD(HRESULT, GetRenderState, (D3DRENDERSTATETYPE State, DWORD *pValue), (State, pValue))
    TARN_FORWARD(HRESULT, BeginStateBlock, (), ())
    TARN_FORWARD(HRESULT, EndStateBlock, (DWORD *pToken), (pToken))
    TARN_FORWARD(HRESULT, ApplyStateBlock, (DWORD Token), (Token))
    TARN_FORWARD(HRESULT, CaptureStateBlock, (DWORD Token), (Token))
    TARN_FORWARD(HRESULT, DeleteStateBlock, (DWORD Token), (Token))
    TARN_FORWARD(HRESULT, CreateStateBlock, (D3DSTATEBLOCKTYPE Type, DWORD *pToken), (Type, pToken))
    TARN_FORWARD(HRESULT, SetClipStatus, (const D3DCLIPSTATUS8 *clip_status), (clip_status))
    TARN_FORWARD(HRESULT, GetClipStatus, (D3DCLIPSTATUS8 *pClipStatus), (pClipStatus))
    TARN_FORWARD(HRESULT, GetTexture, (DWORD Stage, IDirect3DBaseTexture8 * *ppTexture), (Stage, ppTexture))
    TARN_FORWARD(HRESULT, SetTexture, (DWORD Stage, IDirect3DBaseTexture8 *pTexture), (Stage, pTexture))
    TARN_FORWARD(HRESULT, GetTextureStageState, (DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD *pValue), (Stage, Type, pValue))
    TARN_FORWARD(HRESULT, SetTextureStageState, (DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value), (Stage, Type, Value))
    TARN_FORWARD(HRESULT, ValidateDevice, (DWORD *pNumPasses), (pNumPasses))
    TARN_FORWARD(HRESULT, GetInfo, (DWORD DevInfoID, void *pDevInfoStruct, DWORD DevInfoStructSize), (DevInfoID, pDevInfoStruct, DevInfoStructSize))
    TARN_FORWARD(HRESULT, SetPaletteEntries, (UINT palette_idx, const PALETTEENTRY *entries), (palette_idx, entries))
    TARN_FORWARD(HRESULT, GetPaletteEntries, (UINT PaletteNumber, PALETTEENTRY *pEntries), (PaletteNumber, pEntries))
    TARN_FORWARD(HRESULT, SetCurrentTexturePalette, (UINT PaletteNumber), (PaletteNumber))
    TARN_FORWARD(HRESULT, GetCurrentTexturePalette, (UINT *PaletteNumber), (PaletteNumber))
    TARN_FORWARD(HRESULT, DrawPrimitive, (D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount), (PrimitiveType, StartVertex, PrimitiveCount))
    TARN_FORWARD(HRESULT, DrawIndexedPrimitive, (D3DPRIMITIVETYPE PrimitiveType, UINT minIndex, UINT NumVertices, UINT startIndex, UINT primCount), (PrimitiveType, minIndex, NumVertices, startIndex, primCount))
    TARN_FORWARD(HRESULT, DrawPrimitiveUP, (D3DPRIMITIVETYPE primitive_type, UINT primitive_count, const void *data, UINT stride), (primitive_type, primitive_count, data, stride))
    TARN_FORWARD(HRESULT, DrawIndexedPrimitiveUP, (D3DPRIMITIVETYPE primitive_type, UINT min_vertex_idx, UINT vertex_count, UINT primitive_count, const void *index_data, D3DFORMAT index_format, const void *data, UINT stride), (primitive_type, min_vertex_idx, vertex_count, primitive_count, index_data, index_format, data, stride))
    TARN_FORWARD(HRESULT, ProcessVertices, (UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8 *pDestBuffer, DWORD Flags), (SrcStartIndex, DestIndex, VertexCount, pDestBuffer, Flags))
    TARN_FORWARD(HRESULT, CreateVertexShader, (const DWORD *declaration, const DWORD *byte_code, DWORD *shader, DWORD usage), (declaration, byte_code, shader, usage))
    TARN_FORWARD(HRESULT, SetVertexShader, (DWORD Handle), (Handle))
    TARN_FORWARD(HRESULT, GetVertexShader, (DWORD *pHandle), (pHandle))
    TARN_FORWARD(HRESULT, DeleteVertexShader, (DWORD Handle), (Handle))
    TARN_FORWARD(HRESULT, SetVertexShaderConstant, (DWORD reg_idx, const void *data, DWORD count), (reg_idx, data, count))
    TARN_FORWARD(HRESULT, GetVertexShaderConstant, (DWORD Register, void *pConstantData, DWORD ConstantCount), (Register, pConstantData, ConstantCount))
    TARN_FORWARD(HRESULT, GetVertexShaderDeclaration, (DWORD Handle, void *pData, DWORD *pSizeOfData), (Handle, pData, pSizeOfData))
    TARN_FORWARD(HRESULT, GetVertexShaderFunction, (DWORD Handle, void *pData, DWORD *pSizeOfData), (Handle, pData, pSizeOfData))
    TARN_FORWARD(HRESULT, SetStreamSource, (UINT StreamNumber, IDirect3DVertexBuffer8 *pStreamData, UINT Stride), (StreamNumber, pStreamData, Stride))
    TARN_FORWARD(HRESULT, GetStreamSource, (UINT StreamNumber, IDirect3DVertexBuffer8 * *ppStreamData, UINT *pStride), (StreamNumber, ppStreamData, pStride))
    TARN_FORWARD(HRESULT, SetIndices, (IDirect3DIndexBuffer8 *pIndexData, UINT BaseVertexIndex), (pIndexData, BaseVertexIndex))
    TARN_FORWARD(HRESULT, GetIndices, (IDirect3DIndexBuffer8 * *ppIndexData, UINT *pBaseVertexIndex), (ppIndexData, pBaseVertexIndex))
    TARN_FORWARD(HRESULT, CreatePixelShader, (const DWORD *byte_code, DWORD *shader), (byte_code, shader))
    TARN_FORWARD(HRESULT, SetPixelShader, (DWORD Handle), (Handle))
    TARN_FORWARD(HRESULT, GetPixelShader, (DWORD *pHandle), (pHandle))
    TARN_FORWARD(HRESULT, DeletePixelShader, (DWORD Handle), (Handle))
    TARN_FORWARD(HRESULT, SetPixelShaderConstant, (DWORD reg_idx, const void *data, DWORD count), (reg_idx, data, count))
    TARN_FORWARD(HRESULT, GetPixelShaderConstant, (DWORD Register, void *pConstantData, DWORD ConstantCount), (Register, pConstantData, ConstantCount))
    TARN_FORWARD(HRESULT, GetPixelShaderFunction, (DWORD Handle, void *pData, DWORD *pSizeOfData), (Handle, pData, pSizeOfData))
    TARN_FORWARD(HRESULT, DrawRectPatch, (UINT handle, const float *segment_count, const D3DRECTPATCH_INFO *patch_info), (handle, segment_count, patch_info))
    TARN_FORWARD(HRESULT, DrawTriPatch, (UINT handle, const float *segment_count, const D3DTRIPATCH_INFO *patch_info), (handle, segment_count, patch_info))
    TARN_FORWARD(HRESULT, DeletePatch, (UINT Handle), (Handle))
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D8_FORWARDING_DIRECT3D8_H
