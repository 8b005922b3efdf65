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

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void *pInitializeFunction) override
    {
        record("RegisterSoftwareDevice");
        return Real->RegisterSoftwareDevice(pInitializeFunction);
    }
    UINT STDMETHODCALLTYPE GetAdapterCount() override
    {
        record("GetAdapterCount");
        return Real->GetAdapterCount();
    }
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER8 *pIdentifier) override
    {
        record("GetAdapterIdentifier");
        return Real->GetAdapterIdentifier(Adapter, Flags, pIdentifier);
    }
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter) override
    {
        record("GetAdapterModeCount");
        return Real->GetAdapterModeCount(Adapter);
    }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE *pMode) override
    {
        record("EnumAdapterModes");
        return Real->EnumAdapterModes(Adapter, Mode, pMode);
    }
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE *pMode) override
    {
        record("GetAdapterDisplayMode");
        return Real->GetAdapterDisplayMode(Adapter, pMode);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat, WINBOOL Windowed) override
    {
        record("CheckDeviceType");
        return Real->CheckDeviceType(Adapter, CheckType, DisplayFormat, BackBufferFormat, Windowed);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override
    {
        record("CheckDeviceFormat");
        return Real->CheckDeviceFormat(Adapter, DeviceType, AdapterFormat, Usage, RType, CheckFormat);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, WINBOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType) override
    {
        record("CheckDeviceMultiSampleType");
        return Real->CheckDeviceMultiSampleType(Adapter, DeviceType, SurfaceFormat, Windowed, MultiSampleType);
    }
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override
    {
        record("CheckDepthStencilMatch");
        return Real->CheckDepthStencilMatch(Adapter, DeviceType, AdapterFormat, RenderTargetFormat, DepthStencilFormat);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8 *pCaps) override
    {
        record("GetDeviceCaps");
        return Real->GetDeviceCaps(Adapter, DeviceType, pCaps);
    }
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT Adapter) override
    {
        record("GetAdapterMonitor");
        return Real->GetAdapterMonitor(Adapter);
    }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags, D3DPRESENT_PARAMETERS *pPresentationParameters, struct IDirect3DDevice8 * *ppReturnedDeviceInterface) override
    {
        record("CreateDevice");
        return Real->CreateDevice(Adapter, DeviceType, hFocusWindow, BehaviorFlags, pPresentationParameters, ppReturnedDeviceInterface);
    }
};

class CForwardingDevice8 : public CForwarding<IDirect3DDevice8>
{
public:
    using CForwarding::CForwarding;

    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override
    {
        record("TestCooperativeLevel");
        return Real->TestCooperativeLevel();
    }
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override
    {
        record("GetAvailableTextureMem");
        return Real->GetAvailableTextureMem();
    }
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD Bytes) override
    {
        record("ResourceManagerDiscardBytes");
        return Real->ResourceManagerDiscardBytes(Bytes);
    }
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8 * *ppD3D8) override
    {
        record("GetDirect3D");
        return Real->GetDirect3D(ppD3D8);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8 *pCaps) override
    {
        record("GetDeviceCaps");
        return Real->GetDeviceCaps(pCaps);
    }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE *pMode) override
    {
        record("GetDisplayMode");
        return Real->GetDisplayMode(pMode);
    }
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS *pParameters) override
    {
        record("GetCreationParameters");
        return Real->GetCreationParameters(pParameters);
    }
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8 *pCursorBitmap) override
    {
        record("SetCursorProperties");
        return Real->SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap);
    }
    void STDMETHODCALLTYPE SetCursorPosition(UINT XScreenSpace, UINT YScreenSpace, DWORD Flags) override
    {
        record("SetCursorPosition");
        Real->SetCursorPosition(XScreenSpace, YScreenSpace, Flags);
    }
    WINBOOL STDMETHODCALLTYPE ShowCursor(WINBOOL bShow) override
    {
        record("ShowCursor");
        return Real->ShowCursor(bShow);
    }
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS *pPresentationParameters, IDirect3DSwapChain8 * *pSwapChain) override
    {
        record("CreateAdditionalSwapChain");
        return Real->CreateAdditionalSwapChain(pPresentationParameters, pSwapChain);
    }
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS *pPresentationParameters) override
    {
        record("Reset");
        return Real->Reset(pPresentationParameters);
    }
    HRESULT STDMETHODCALLTYPE Present(const RECT *src_rect, const RECT *dst_rect, HWND dst_window_override, const RGNDATA *dirty_region) override
    {
        record("Present");
        return Real->Present(src_rect, dst_rect, dst_window_override, dirty_region);
    }
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8 * *ppBackBuffer) override
    {
        record("GetBackBuffer");
        return Real->GetBackBuffer(BackBuffer, Type, ppBackBuffer);
    }
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS *pRasterStatus) override
    {
        record("GetRasterStatus");
        return Real->GetRasterStatus(pRasterStatus);
    }
    void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP *ramp) override
    {
        record("SetGammaRamp");
        Real->SetGammaRamp(flags, ramp);
    }
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP *pRamp) override
    {
        record("GetGammaRamp");
        Real->GetGammaRamp(pRamp);
    }
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8 * *ppTexture) override
    {
        record("CreateTexture");
        return Real->CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture);
    }
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture8 * *ppVolumeTexture) override
    {
        record("CreateVolumeTexture");
        return Real->CreateVolumeTexture(Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture);
    }
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture8 * *ppCubeTexture) override
    {
        record("CreateCubeTexture");
        return Real->CreateCubeTexture(EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture);
    }
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8 * *ppVertexBuffer) override
    {
        record("CreateVertexBuffer");
        return Real->CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer);
    }
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer8 * *ppIndexBuffer) override
    {
        record("CreateIndexBuffer");
        return Real->CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer);
    }
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, WINBOOL Lockable, IDirect3DSurface8 * *ppSurface) override
    {
        record("CreateRenderTarget");
        return Real->CreateRenderTarget(Width, Height, Format, MultiSample, Lockable, ppSurface);
    }
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8 * *ppSurface) override
    {
        record("CreateDepthStencilSurface");
        return Real->CreateDepthStencilSurface(Width, Height, Format, MultiSample, ppSurface);
    }
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8 * *ppSurface) override
    {
        record("CreateImageSurface");
        return Real->CreateImageSurface(Width, Height, Format, ppSurface);
    }
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8 *src_surface, const RECT *src_rects, UINT rect_count, IDirect3DSurface8 *dst_surface, const POINT *dst_points) override
    {
        record("CopyRects");
        return Real->CopyRects(src_surface, src_rects, rect_count, dst_surface, dst_points);
    }
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8 *pSourceTexture, IDirect3DBaseTexture8 *pDestinationTexture) override
    {
        record("UpdateTexture");
        return Real->UpdateTexture(pSourceTexture, pDestinationTexture);
    }
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8 *pDestSurface) override
    {
        record("GetFrontBuffer");
        return Real->GetFrontBuffer(pDestSurface);
    }
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8 *pRenderTarget, IDirect3DSurface8 *pNewZStencil) override
    {
        record("SetRenderTarget");
        return Real->SetRenderTarget(pRenderTarget, pNewZStencil);
    }
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8 * *ppRenderTarget) override
    {
        record("GetRenderTarget");
        return Real->GetRenderTarget(ppRenderTarget);
    }
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8 * *ppZStencilSurface) override
    {
        record("GetDepthStencilSurface");
        return Real->GetDepthStencilSurface(ppZStencilSurface);
    }
    HRESULT STDMETHODCALLTYPE BeginScene() override
    {
        record("BeginScene");
        return Real->BeginScene();
    }
    HRESULT STDMETHODCALLTYPE EndScene() override
    {
        record("EndScene");
        return Real->EndScene();
    }
    HRESULT STDMETHODCALLTYPE Clear(DWORD rect_count, const D3DRECT *rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override
    {
        record("Clear");
        return Real->Clear(rect_count, rects, flags, color, z, stencil);
    }
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix) override
    {
        record("SetTransform");
        return Real->SetTransform(state, matrix);
    }
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX *pMatrix) override
    {
        record("GetTransform");
        return Real->GetTransform(State, pMatrix);
    }
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix) override
    {
        record("MultiplyTransform");
        return Real->MultiplyTransform(state, matrix);
    }
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8 *viewport) override
    {
        record("SetViewport");
        return Real->SetViewport(viewport);
    }
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8 *pViewport) override
    {
        record("GetViewport");
        return Real->GetViewport(pViewport);
    }
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8 *material) override
    {
        record("SetMaterial");
        return Real->SetMaterial(material);
    }
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8 *pMaterial) override
    {
        record("GetMaterial");
        return Real->GetMaterial(pMaterial);
    }
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8 *light) override
    {
        record("SetLight");
        return Real->SetLight(index, light);
    }
    HRESULT STDMETHODCALLTYPE GetLight(DWORD Index, D3DLIGHT8 *pLight) override
    {
        record("GetLight");
        return Real->GetLight(Index, pLight);
    }
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD Index, WINBOOL Enable) override
    {
        record("LightEnable");
        return Real->LightEnable(Index, Enable);
    }
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD Index, WINBOOL *pEnable) override
    {
        record("GetLightEnable");
        return Real->GetLightEnable(Index, pEnable);
    }
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float *plane) override
    {
        record("SetClipPlane");
        return Real->SetClipPlane(index, plane);
    }
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD Index, float *pPlane) override
    {
        record("GetClipPlane");
        return Real->GetClipPlane(Index, pPlane);
    }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override
    {
        record("SetRenderState");
        return Real->SetRenderState(State, Value);
    }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE State, DWORD *pValue) override
    {
        record("GetRenderState");
        return Real->GetRenderState(State, pValue);
    }
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override
    {
        record("BeginStateBlock");
        return Real->BeginStateBlock();
    }
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD *pToken) override
    {
        record("EndStateBlock");
        return Real->EndStateBlock(pToken);
    }
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD Token) override
    {
        record("ApplyStateBlock");
        return Real->ApplyStateBlock(Token);
    }
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD Token) override
    {
        record("CaptureStateBlock");
        return Real->CaptureStateBlock(Token);
    }
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD Token) override
    {
        record("DeleteStateBlock");
        return Real->DeleteStateBlock(Token);
    }
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD *pToken) override
    {
        record("CreateStateBlock");
        return Real->CreateStateBlock(Type, pToken);
    }
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8 *clip_status) override
    {
        record("SetClipStatus");
        return Real->SetClipStatus(clip_status);
    }
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8 *pClipStatus) override
    {
        record("GetClipStatus");
        return Real->GetClipStatus(pClipStatus);
    }
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD Stage, IDirect3DBaseTexture8 * *ppTexture) override
    {
        record("GetTexture");
        return Real->GetTexture(Stage, ppTexture);
    }
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD Stage, IDirect3DBaseTexture8 *pTexture) override
    {
        record("SetTexture");
        return Real->SetTexture(Stage, pTexture);
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD *pValue) override
    {
        record("GetTextureStageState");
        return Real->GetTextureStageState(Stage, Type, pValue);
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override
    {
        record("SetTextureStageState");
        return Real->SetTextureStageState(Stage, Type, Value);
    }
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD *pNumPasses) override
    {
        record("ValidateDevice");
        return Real->ValidateDevice(pNumPasses);
    }
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD DevInfoID, void *pDevInfoStruct, DWORD DevInfoStructSize) override
    {
        record("GetInfo");
        return Real->GetInfo(DevInfoID, pDevInfoStruct, DevInfoStructSize);
    }
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT palette_idx, const PALETTEENTRY *entries) override
    {
        record("SetPaletteEntries");
        return Real->SetPaletteEntries(palette_idx, entries);
    }
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY *pEntries) override
    {
        record("GetPaletteEntries");
        return Real->GetPaletteEntries(PaletteNumber, pEntries);
    }
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT PaletteNumber) override
    {
        record("SetCurrentTexturePalette");
        return Real->SetCurrentTexturePalette(PaletteNumber);
    }
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT *PaletteNumber) override
    {
        record("GetCurrentTexturePalette");
        return Real->GetCurrentTexturePalette(PaletteNumber);
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override
    {
        record("DrawPrimitive");
        return Real->DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount);
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT minIndex, UINT NumVertices, UINT startIndex, UINT primCount) override
    {
        record("DrawIndexedPrimitive");
        return Real->DrawIndexedPrimitive(PrimitiveType, minIndex, NumVertices, startIndex, primCount);
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitive_type, UINT primitive_count, const void *data, UINT stride) override
    {
        record("DrawPrimitiveUP");
        return Real->DrawPrimitiveUP(primitive_type, primitive_count, data, stride);
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitive_type, UINT min_vertex_idx, UINT vertex_count, UINT primitive_count, const void *index_data, D3DFORMAT index_format, const void *data, UINT stride) override
    {
        record("DrawIndexedPrimitiveUP");
        return Real->DrawIndexedPrimitiveUP(primitive_type, min_vertex_idx, vertex_count, primitive_count, index_data, index_format, data, stride);
    }
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8 *pDestBuffer, DWORD Flags) override
    {
        record("ProcessVertices");
        return Real->ProcessVertices(SrcStartIndex, DestIndex, VertexCount, pDestBuffer, Flags);
    }
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD *declaration, const DWORD *byte_code, DWORD *shader, DWORD usage) override
    {
        record("CreateVertexShader");
        return Real->CreateVertexShader(declaration, byte_code, shader, usage);
    }
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD Handle) override
    {
        record("SetVertexShader");
        return Real->SetVertexShader(Handle);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD *pHandle) override
    {
        record("GetVertexShader");
        return Real->GetVertexShader(pHandle);
    }
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD Handle) override
    {
        record("DeleteVertexShader");
        return Real->DeleteVertexShader(Handle);
    }
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD reg_idx, const void *data, DWORD count) override
    {
        record("SetVertexShaderConstant");
        return Real->SetVertexShaderConstant(reg_idx, data, count);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD Register, void *pConstantData, DWORD ConstantCount) override
    {
        record("GetVertexShaderConstant");
        return Real->GetVertexShaderConstant(Register, pConstantData, ConstantCount);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD Handle, void *pData, DWORD *pSizeOfData) override
    {
        record("GetVertexShaderDeclaration");
        return Real->GetVertexShaderDeclaration(Handle, pData, pSizeOfData);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD Handle, void *pData, DWORD *pSizeOfData) override
    {
        record("GetVertexShaderFunction");
        return Real->GetVertexShaderFunction(Handle, pData, pSizeOfData);
    }
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8 *pStreamData, UINT Stride) override
    {
        record("SetStreamSource");
        return Real->SetStreamSource(StreamNumber, pStreamData, Stride);
    }
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8 * *ppStreamData, UINT *pStride) override
    {
        record("GetStreamSource");
        return Real->GetStreamSource(StreamNumber, ppStreamData, pStride);
    }
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8 *pIndexData, UINT BaseVertexIndex) override
    {
        record("SetIndices");
        return Real->SetIndices(pIndexData, BaseVertexIndex);
    }
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8 * *ppIndexData, UINT *pBaseVertexIndex) override
    {
        record("GetIndices");
        return Real->GetIndices(ppIndexData, pBaseVertexIndex);
    }
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD *byte_code, DWORD *shader) override
    {
        record("CreatePixelShader");
        return Real->CreatePixelShader(byte_code, shader);
    }
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD Handle) override
    {
        record("SetPixelShader");
        return Real->SetPixelShader(Handle);
    }
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD *pHandle) override
    {
        record("GetPixelShader");
        return Real->GetPixelShader(pHandle);
    }
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD Handle) override
    {
        record("DeletePixelShader");
        return Real->DeletePixelShader(Handle);
    }
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD reg_idx, const void *data, DWORD count) override
    {
        record("SetPixelShaderConstant");
        return Real->SetPixelShaderConstant(reg_idx, data, count);
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD Register, void *pConstantData, DWORD ConstantCount) override
    {
        record("GetPixelShaderConstant");
        return Real->GetPixelShaderConstant(Register, pConstantData, ConstantCount);
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD Handle, void *pData, DWORD *pSizeOfData) override
    {
        record("GetPixelShaderFunction");
        return Real->GetPixelShaderFunction(Handle, pData, pSizeOfData);
    }
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float *segment_count, const D3DRECTPATCH_INFO *patch_info) override
    {
        record("DrawRectPatch");
        return Real->DrawRectPatch(handle, segment_count, patch_info);
    }
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float *segment_count, const D3DTRIPATCH_INFO *patch_info) override
    {
        record("DrawTriPatch");
        return Real->DrawTriPatch(handle, segment_count, patch_info);
    }
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT Handle) override
    {
        record("DeletePatch");
        return Real->DeletePatch(Handle);
    }
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D8_FORWARDING_DIRECT3D8_H
