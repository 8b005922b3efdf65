// Waiting for a Direct3D 8 device, apart from the other helpers: d3d8.h and d3d9.h cannot
// meet in one file.
#ifndef TARN_TESTS_VIDEO_D3D9_D3D8_PRESENT_WAIT_H
#define TARN_TESTS_VIDEO_D3D9_D3D8_PRESENT_WAIT_H

namespace tarn {
namespace test {

// Returns once the Direct3D 8 device (an IDirect3DDevice8) has done what was queued.
void waitForDirect3D8Present(void* device);

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D9_D3D8_PRESENT_WAIT_H
