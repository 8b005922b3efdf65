// What the recording layers of both Direct3D versions do alike on the device: the script's
// altered caps, and chosen results for the frame and reset calls. Needs no Direct3D header:
// each layer instantiates it with its own types.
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

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D_RECORDING_DEVICE_H
