// The recording layer between the Direct3D 8 driver and Direct3D for the driver tests: the
// call log, altered capabilities and multisample answers, and chosen results.
#ifndef TARN_TESTS_VIDEO_D3D8_D3D8_TEST_SUPPORT_H
#define TARN_TESTS_VIDEO_D3D8_D3D8_TEST_SUPPORT_H

#include <d3d8.h>

#include <functional>

#include "tests/engine/video/d3d/direct3DCallLog.h"

namespace tarn {
namespace test {

// What the recording layer does during one test, beside its call log: it wraps every
// Direct3D 8 object made while it exists. Installed by its constructor, removed by its
// destructor; one at a time.
//
// Noted with their arguments: SetRenderState and SetTextureStageState (state, value; stage
// first), SetTransform (state), SetVertexShader and SetPixelShader (handle), DrawPrimitiveUP
// (type, primitive count) and DrawIndexedPrimitiveUP (type, vertex count, primitive count,
// index format). Chosen results replace TestCooperativeLevel, Present and Reset.
class CD3D8Script : public CD3DCallLog
{
public:
    CD3D8Script();
    ~CD3D8Script() override;

    // Changes the capabilities both the Direct3D object and the device answer (for instance
    // MaxVertexIndex).
    std::function<void(D3DCAPS8&)> AlterCaps;
    // Answers CheckDeviceMultiSampleType instead of Direct3D; the device is then made without
    // multisampling.
    std::function<bool(D3DMULTISAMPLE_TYPE)> MultiSampleSupported;
    // The present parameters of the last CreateDevice.
    D3DPRESENT_PARAMETERS CreatedWith = {};
    // The last matrix given to SetTransform for each texture stage's transform.
    D3DMATRIX TextureTransforms[8] = {};

    static CD3D8Script* Active;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D8_D3D8_TEST_SUPPORT_H
