#include "d3d8PresentWait.h"

#include <d3d8.h>

namespace tarn {
namespace test {

void waitForDirect3D8Present(void* device)
{
    // Direct3D 8 has no queries. Direct3D does its work in order: a pixel of the back buffer
    // copied now is readable only after what was queued before, the present included.
    IDirect3DDevice8* d3dDevice = static_cast<IDirect3DDevice8*>(device);
    IDirect3DSurface8* backBuffer = nullptr;
    if (FAILED(d3dDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return;
    D3DSURFACE_DESC description;
    IDirect3DSurface8* copy = nullptr;
    if (SUCCEEDED(backBuffer->GetDesc(&description))
        && SUCCEEDED(d3dDevice->CreateImageSurface(1, 1, description.Format, &copy))) {
        const RECT pixel = {0, 0, 1, 1};
        const POINT origin = {0, 0};
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(d3dDevice->CopyRects(backBuffer, &pixel, 1, copy, &origin))
            && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
            copy->UnlockRect();
        copy->Release();
    }
    backBuffer->Release();
}

} // namespace test
} // namespace tarn
