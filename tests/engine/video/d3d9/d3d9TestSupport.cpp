#include "d3d9TestSupport.h"

#include "d3d8PresentWait.h"

#include <cstdio>

#include "engine/video/d3d/direct3D9Library.h"
#include "forwardingDirect3D9.h"
#include "tests/engine/video/d3d/recordingDevice.h"

namespace tarn {
namespace test {

CD3D9Script* CD3D9Script::Active = nullptr;

namespace {

// A vertex or index buffer whose Lock is noted under its own name ("VertexBuffer::Lock",
// "IndexBuffer::Lock") and can be given a chosen result.
template <class TBuffer, class TDescription>
class CRecordingBuffer9 : public CForwarding<TBuffer>
{
public:
    CRecordingBuffer9(TBuffer* real, const char* lockName) : CForwarding<TBuffer>(real), LockName(lockName) {}

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override { return this->Real->GetDevice(device); }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size, DWORD flags) override
    {
        return this->Real->SetPrivateData(guid, data, size, flags);
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) override
    {
        return this->Real->GetPrivateData(guid, data, size);
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) override { return this->Real->FreePrivateData(guid); }
    DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override { return this->Real->SetPriority(priority); }
    DWORD STDMETHODCALLTYPE GetPriority() override { return this->Real->GetPriority(); }
    void STDMETHODCALLTYPE PreLoad() override { this->Real->PreLoad(); }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return this->Real->GetType(); }
    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        this->record(LockName);
        HRESULT chosen;
        return chosenDirect3DResult(LockName, chosen) ? chosen : this->Real->Lock(offset, size, data, flags);
    }
    HRESULT STDMETHODCALLTYPE Unlock() override { return this->Real->Unlock(); }
    HRESULT STDMETHODCALLTYPE GetDesc(TDescription* description) override { return this->Real->GetDesc(description); }

private:
    const char* LockName;
};

using CRecordingVertexBuffer9 = CRecordingBuffer9<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using CRecordingIndexBuffer9 = CRecordingBuffer9<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

// The creation's result, with the buffer made (if any) wrapped.
template <class TRecordingBuffer, class TBuffer>
HRESULT wrapCreatedBuffer(HRESULT created, TBuffer** buffer, const char* lockName)
{
    if (SUCCEEDED(created) && *buffer)
        *buffer = new TRecordingBuffer(*buffer, lockName);
    return created;
}

// The device: state calls and texture creation noted with their arguments, chosen results,
// altered caps, and buffers that are handed to Direct3D unwrapped.
class CRecordingDevice9 : public CRecordingDevice<CForwardingDevice9, CD3D9Script, D3DCAPS9, D3DPRESENT_PARAMETERS>
{
public:
    using CRecordingDevice::CRecordingDevice;

    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                        D3DMULTISAMPLE_TYPE samples, DWORD quality, WINBOOL discard,
                                                        IDirect3DSurface9** surface, HANDLE* shared) override
    {
        recordDirect3DCall("CreateDepthStencilSurface", {width, height});
        HRESULT chosen;
        if (chosenDirect3DResult("CreateDepthStencilSurface", chosen))
            return chosen;
        return Real->CreateDepthStencilSurface(width, height, format, samples, quality, discard, surface, shared);
    }
    HRESULT STDMETHODCALLTYPE SetDepthStencilSurface(IDirect3DSurface9* surface) override
    {
        recordDirect3DCall("SetDepthStencilSurface", {surface ? 1u : 0u});
        return Real->SetDepthStencilSurface(surface);
    }
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override
    {
        recordDirect3DCall("CreateTexture", {width, height, levels, usage, static_cast<DWORD>(format),
                                         static_cast<DWORD>(pool)});
        HRESULT chosen;
        if (!chosenDirect3DResult("CreateTexture", chosen))
            return Real->CreateTexture(width, height, levels, usage, format, pool, texture, shared);
        *texture = nullptr;
        return chosen;
    }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        recordDirect3DCall("SetRenderState", {static_cast<DWORD>(state), value});
        return Real->SetRenderState(state, value);
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        recordDirect3DCall("SetTextureStageState", {stage, static_cast<DWORD>(type), value});
        return Real->SetTextureStageState(stage, type, value);
    }
    HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
    {
        recordDirect3DCall("SetSamplerState", {sampler, static_cast<DWORD>(type), value});
        return Real->SetSamplerState(sampler, type, value);
    }
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT9* light) override
    {
        record("SetLight");
        if (CD3D9Script::Active)
            CD3D9Script::Active->LastLight = *light;
        return Real->SetLight(index, light);
    }
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, WINBOOL enable) override
    {
        recordDirect3DCall("LightEnable", {index, static_cast<DWORD>(enable)});
        return Real->LightEnable(index, enable);
    }
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD format, D3DPOOL pool,
                                                 IDirect3DVertexBuffer9** buffer, HANDLE* shared) override
    {
        record("CreateVertexBuffer");
        return wrapCreatedBuffer<CRecordingVertexBuffer9>(
            Real->CreateVertexBuffer(length, usage, format, pool, buffer, shared), buffer, "VertexBuffer::Lock");
    }
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DIndexBuffer9** buffer, HANDLE* shared) override
    {
        record("CreateIndexBuffer");
        return wrapCreatedBuffer<CRecordingIndexBuffer9>(
            Real->CreateIndexBuffer(length, usage, format, pool, buffer, shared), buffer, "IndexBuffer::Lock");
    }
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                              UINT stride) override
    {
        record("SetStreamSource");
        IDirect3DVertexBuffer9* real = buffer ? static_cast<CRecordingVertexBuffer9*>(buffer)->Real : nullptr;
        return Real->SetStreamSource(stream, real, offset, stride);
    }
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer9* buffer) override
    {
        record("SetIndices");
        return Real->SetIndices(buffer ? static_cast<CRecordingIndexBuffer9*>(buffer)->Real : nullptr);
    }
};

// The Direct3D object: altered identity, caps and format answers; devices wrapped.
class CRecordingDirect3D9
    : public CRecordingDirect3D<CForwardingDirect3D9, CRecordingDevice9, CD3D9Script, D3DCAPS9, IDirect3DDevice9>
{
public:
    using CRecordingDirect3D::CRecordingDirect3D;

    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                   D3DADAPTER_IDENTIFIER9* identifier) override
    {
        const HRESULT hr = Real->GetAdapterIdentifier(adapter, flags, identifier);
        if (SUCCEEDED(hr) && CD3D9Script::Active && CD3D9Script::Active->VendorId)
            identifier->VendorId = CD3D9Script::Active->VendorId;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                                D3DRESOURCETYPE resource, D3DFORMAT format) override
    {
        recordDirect3DCall("CheckDeviceFormat", {usage, static_cast<DWORD>(format)});
        if (usage == D3DUSAGE_DEPTHSTENCIL && CD3D9Script::Active && CD3D9Script::Active->DepthFormatSupported)
            return CD3D9Script::Active->DepthFormatSupported(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return Real->CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, format);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                                         WINBOOL windowed, D3DMULTISAMPLE_TYPE samples,
                                                         DWORD* qualityLevels) override
    {
        if (CD3D9Script::Active && CD3D9Script::Active->MultiSampleSupported) {
            const bool supported = CD3D9Script::Active->MultiSampleSupported(samples);
            // A supported type with a reported quality count of 0.
            if (qualityLevels)
                *qualityLevels = 0;
            return supported ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        return Real->CheckDeviceMultiSampleType(adapter, type, format, windowed, samples, qualityLevels);
    }

protected:
    void supportedParameters(const CD3D9Script& script, D3DPRESENT_PARAMETERS& parameters) const override
    {
        if (script.MultiSampleSupported) {
            parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
            parameters.MultiSampleQuality = 0;
        }
        if (script.DepthFormatSupported)
            parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    }
};

IDirect3D9* wrapDirect3D9(IDirect3D9* created)
{
    return new CRecordingDirect3D9(created);
}

} // namespace

CD3D9Script::CD3D9Script()
{
    Active = this;
    video::setDirect3D9Wrapper(wrapDirect3D9);
}

CD3D9Script::~CD3D9Script()
{
    video::setDirect3D9Wrapper(nullptr);
    Active = nullptr;
}

SDeviceCreationParameters d3dParameters(video::E_DRIVER_TYPE type, s32 width, s32 height, IEventReceiver* receiver)
{
    SDeviceCreationParameters params;
    params.DriverType = type;
    params.WindowSize = core::dimension2d<s32>(width, height);
    params.Bits = 32;
    params.EventReceiver = receiver;
    return params;
}

TarnwickDevice* createD3DDevice(video::E_DRIVER_TYPE type, s32 width, s32 height, IEventReceiver* receiver)
{
    return createDevice(d3dParameters(type, width, height, receiver));
}

SDeviceCreationParameters d3d9Parameters(s32 width, s32 height, IEventReceiver* receiver)
{
    return d3dParameters(video::DRIVER_DIRECT3D9, width, height, receiver);
}

TarnwickDevice* createD3D9Device(s32 width, s32 height, IEventReceiver* receiver)
{
    return createD3DDevice(video::DRIVER_DIRECT3D9, width, height, receiver);
}

std::string direct3DName(video::E_DRIVER_TYPE type)
{
    return type == video::DRIVER_DIRECT3D8 ? "Direct3D8" : "Direct3D9";
}

CWindowPixels::CWindowPixels(HWND window, s32 width, s32 height) : Width(width), Height(height)
{
    // From the screen: wine draws Direct3D frames into an X window of its own, which the
    // window's own device context does not see.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const HDC screenContext = GetDC(nullptr);
    const HDC memoryContext = CreateCompatibleDC(screenContext);
    const HBITMAP bitmap = CreateCompatibleBitmap(screenContext, width, height);
    const HGDIOBJ previous = SelectObject(memoryContext, bitmap);
    BitBlt(memoryContext, 0, 0, width, height, screenContext, origin.x, origin.y, SRCCOPY);
    SelectObject(memoryContext, previous);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Pixels.resize(static_cast<size_t>(width) * height);
    GetDIBits(memoryContext, bitmap, 0, height, Pixels.data(), &info, DIB_RGB_COLORS);

    DeleteObject(bitmap);
    DeleteDC(memoryContext);
    ReleaseDC(nullptr, screenContext);
}

video::SColor CWindowPixels::at(s32 x, s32 y) const
{
    // DIB pixels are blue, green, red, unused from the low byte up.
    const COLORREF value = Pixels[static_cast<size_t>(y) * Width + x];
    return video::SColor(255, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

CWindowPixels readWindow(video::IVideoDriver* driver)
{
    // Direct3D may still be presenting: an event query issued now ends after it.
    if (driver->getDriverType() == video::DRIVER_DIRECT3D9) {
        IDirect3DDevice9* device = static_cast<IDirect3DDevice9*>(driver->getExposedVideoData().D3D9.D3DDev9);
        IDirect3DQuery9* query = nullptr;
        if (SUCCEEDED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query))) {
            query->Issue(D3DISSUE_END);
            while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
                Sleep(1);
            query->Release();
        }
    } else if (driver->getDriverType() == video::DRIVER_DIRECT3D8) {
        waitForDirect3D8Present(driver->getExposedVideoData().D3D8.D3DDev8);
    }
    const HWND window = static_cast<HWND>(driver->getExposedVideoData().D3D9.HWnd);
    RECT client;
    GetClientRect(window, &client);
    return CWindowPixels(window, client.right, client.bottom);
}

bool closeTo(video::SColor a, video::SColor b, u32 tolerance)
{
    auto close = [tolerance](u32 x, u32 y) { return (x > y ? x - y : y - x) <= tolerance; };
    return close(a.getRed(), b.getRed()) && close(a.getGreen(), b.getGreen()) && close(a.getBlue(), b.getBlue());
}

std::string describe(video::SColor colour)
{
    char text[32];
    snprintf(text, sizeof(text), "(%u, %u, %u)", colour.getRed(), colour.getGreen(), colour.getBlue());
    return text;
}

} // namespace test
} // namespace tarn
