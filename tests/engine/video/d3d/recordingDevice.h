// What the recording layers of both Direct3D versions do alike: on the device, the script's
// altered caps and chosen results for the frame and reset calls; on the Direct3D object, the
// altered caps and the devices it makes. Include it after the API's header: each layer
// instantiates it with its own types.
#ifndef TARN_TESTS_VIDEO_D3D_RECORDING_DEVICE_H
#define TARN_TESTS_VIDEO_D3D_RECORDING_DEVICE_H

#include "direct3DCallLog.h"

namespace tarn {
namespace test {

// Lets the active script of type TScript change caps.
template <class TScript, class TCaps>
void alterCaps(TCaps* caps)
{
    if (TScript::Active && TScript::Active->AlterCaps)
        TScript::Active->AlterCaps(*caps);
}

template <class TForwardingDevice, class TScript, class TCaps, class TPresentParameters>
class CRecordingDevice : public TForwardingDevice
{
public:
    using TForwardingDevice::TForwardingDevice;

    HRESULT STDMETHODCALLTYPE GetDeviceCaps(TCaps* caps) override
    {
        const HRESULT hr = this->Real->GetDeviceCaps(caps);
        alterCaps<TScript>(caps);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override
    {
        this->record("TestCooperativeLevel");
        HRESULT chosen;
        return chosenDirect3DResult("TestCooperativeLevel", chosen) ? chosen : this->Real->TestCooperativeLevel();
    }
    HRESULT STDMETHODCALLTYPE Present(const RECT* source, const RECT* destination, HWND window,
                                      const RGNDATA* dirty) override
    {
        this->record("Present");
        const HRESULT hr = this->Real->Present(source, destination, window, dirty);
        HRESULT chosen;
        return chosenDirect3DResult("Present", chosen) ? chosen : hr;
    }
    HRESULT STDMETHODCALLTYPE Reset(TPresentParameters* parameters) override
    {
        this->record("Reset");
        HRESULT chosen;
        return chosenDirect3DResult("Reset", chosen) ? chosen : this->Real->Reset(parameters);
    }
};

// The Direct3D object: altered caps; devices made with what Direct3D really supports where
// the layer answered otherwise (supportedParameters), the parameters asked for noted in the
// script, and each device wrapped in a TRecordingDevice.
template <class TForwardingDirect3D, class TRecordingDevice, class TScript, class TCaps, class TDevice>
class CRecordingDirect3D : public TForwardingDirect3D
{
public:
    using TForwardingDirect3D::TForwardingDirect3D;

    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, TCaps* caps) override
    {
        const HRESULT hr = this->Real->GetDeviceCaps(adapter, type, caps);
        alterCaps<TScript>(caps);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD flags,
                                           D3DPRESENT_PARAMETERS* parameters, TDevice** device) override
    {
        this->record("CreateDevice");
        D3DPRESENT_PARAMETERS supported = *parameters;
        if (TScript::Active) {
            TScript::Active->CreatedWith = *parameters;
            supportedParameters(*TScript::Active, supported);
        }
        const HRESULT hr = this->Real->CreateDevice(adapter, type, window, flags, &supported, device);
        if (SUCCEEDED(hr))
            *device = new TRecordingDevice(*device);
        return hr;
    }

protected:
    // Changes parameters where script answers for Direct3D.
    virtual void supportedParameters(const TScript& script, D3DPRESENT_PARAMETERS& parameters) const = 0;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D_RECORDING_DEVICE_H
