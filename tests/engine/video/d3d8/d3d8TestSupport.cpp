#include "d3d8TestSupport.h"

#include "engine/video/d3d/direct3D8Library.h"
#include "forwardingDirect3D8.h"
#include "tests/engine/video/d3d/recordingDevice.h"

namespace tarn {
namespace test {

CD3D8Script* CD3D8Script::Active = nullptr;

namespace {

// The device: state, shader and drawing calls noted with their arguments, chosen results,
// altered caps.
class CRecordingDevice8 : public CRecordingDevice<CForwardingDevice8, CD3D8Script, D3DCAPS8, D3DPRESENT_PARAMETERS>
{
public:
    using CRecordingDevice::CRecordingDevice;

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
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        recordDirect3DCall("SetTransform", {static_cast<DWORD>(state)});
        const DWORD stage = static_cast<DWORD>(state) - D3DTS_TEXTURE0;
        if (CD3D8Script::Active && stage < 8)
            CD3D8Script::Active->TextureTransforms[stage] = *matrix;
        return Real->SetTransform(state, matrix);
    }
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override
    {
        recordDirect3DCall("SetVertexShader", {handle});
        return Real->SetVertexShader(handle);
    }
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) override
    {
        recordDirect3DCall("SetPixelShader", {handle});
        return Real->SetPixelShader(handle);
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                              UINT stride) override
    {
        recordDirect3DCall("DrawPrimitiveUP", {static_cast<DWORD>(type), primitiveCount});
        return Real->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                                     UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                                     const void* vertices, UINT stride) override
    {
        recordDirect3DCall("DrawIndexedPrimitiveUP", {static_cast<DWORD>(type), vertexCount, primitiveCount,
                                                      static_cast<DWORD>(indexFormat)});
        return Real->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, indexFormat,
                                            vertices, stride);
    }
};

// The Direct3D object: altered caps and multisample answers; devices wrapped.
class CRecordingDirect3D8
    : public CRecordingDirect3D<CForwardingDirect3D8, CRecordingDevice8, CD3D8Script, D3DCAPS8, IDirect3DDevice8>
{
public:
    using CRecordingDirect3D::CRecordingDirect3D;

    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                                         WINBOOL windowed, D3DMULTISAMPLE_TYPE samples) override
    {
        record("CheckDeviceMultiSampleType");
        if (CD3D8Script::Active && CD3D8Script::Active->MultiSampleSupported)
            return CD3D8Script::Active->MultiSampleSupported(samples) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return Real->CheckDeviceMultiSampleType(adapter, type, format, windowed, samples);
    }

protected:
    void supportedParameters(const CD3D8Script& script, D3DPRESENT_PARAMETERS& parameters) const override
    {
        if (script.MultiSampleSupported)
            parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    }
};

IDirect3D8* wrapDirect3D8(IDirect3D8* created)
{
    return new CRecordingDirect3D8(created);
}

} // namespace

CD3D8Script::CD3D8Script()
{
    Active = this;
    video::setDirect3D8Wrapper(wrapDirect3D8);
}

CD3D8Script::~CD3D8Script()
{
    video::setDirect3D8Wrapper(nullptr);
    Active = nullptr;
}

} // namespace test
} // namespace tarn
