// Render targets with their shared depth surfaces, and the screenshot.
#include "engine/video/d3d/CD3D9Driver.h"

#include <cstdio>
#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/video/CImage.h"
#include "engine/video/d3d/CD3D9Texture.h"

namespace tarn {
namespace video {

namespace {

void logDepthSurfaceFailure(HRESULT hr, const core::dimension2d<s32>& size)
{
    if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        logTextWithHint("Could not create DepthBuffer", "out of video memory", LOG_ERROR);
    } else if (hr == E_OUTOFMEMORY) {
        logTextWithHint("Could not create DepthBuffer", "out of memory", LOG_ERROR);
    } else {
        c8 text[64];
        snprintf(text, sizeof(text), "Could not create DepthBuffer of %ix%i", size.Width, size.Height);
        logText(text, LOG_ERROR);
    }
}

} // namespace

ITexture* CD3D9Driver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    CD3D9Texture* texture = new CD3D9Texture(this, size, name ? name : "rt");
    assignDepthSurface(texture);
    addTexture(texture);
    texture->drop();
    return texture;
}

void CD3D9Driver::assignDepthSurface(CD3D9Texture* texture)
{
    if (!texture || DepthSurfaces.empty())
        return;
    core::dimension2d<s32> required = texture->getSize();
    if (!queryFeature(EVDF_TEXTURE_NPOT)) {
        required.Width = core::nextPowerOfTwo(required.Width);
        required.Height = core::nextPowerOfTwo(required.Height);
    }
    if (!queryFeature(EVDF_TEXTURE_NSQUARE)) {
        required.Width = required.Height = core::max_(required.Width, required.Height);
    }

    SDepthSurface* found = nullptr;
    core::dimension2d<s32> best(0x7FFFFFFF, 0x7FFFFFFF);
    for (u32 i = 0; i < DepthSurfaces.size(); ++i) {
        const core::dimension2d<s32>& size = DepthSurfaces[i]->Size;
        if (size.Width >= required.Width && size.Height >= required.Height && size.Width < best.Width
            && size.Height < best.Height) {
            found = DepthSurfaces[i];
            best = size;
        }
    }
    if (found) {
        found->grab();
        texture->setDepthSurface(found);
        return;
    }

    D3DSURFACE_DESC description = D3DSURFACE_DESC();
    if (DepthSurfaces[0]->Surface)
        DepthSurfaces[0]->Surface->GetDesc(&description);
    SDepthSurface* record = new SDepthSurface();
    DepthSurfaces.push_back(record);
    const HRESULT hr = Device->CreateDepthStencilSurface(required.Width, required.Height, description.Format,
                                                         description.MultiSampleType, description.MultiSampleQuality,
                                                         TRUE, &record->Surface, nullptr);
    if (SUCCEEDED(hr)) {
        record->Size = required;
        texture->setDepthSurface(record);
        return;
    }
    logDepthSurfaceFailure(hr, required);
    DepthSurfaces.erase(DepthSurfaces.size() - 1);
    record->Surface = nullptr;
    record->drop();
}

void CD3D9Driver::removeDepthSurface(SDepthSurface* surface)
{
    for (u32 i = 0; i < DepthSurfaces.size(); ++i) {
        if (DepthSurfaces[i] == surface) {
            DepthSurfaces.erase(i);
            return;
        }
    }
}

bool CD3D9Driver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    if (texture && texture->getDriverType() != DRIVER_DIRECT3D9) {
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    if (texture && !texture->isRenderTarget()) {
        logText("Fatal Error: Tried to set a non render target texture as render target.", LOG_ERROR);
        return false;
    }
    if (!Device)
        return false;

    bool result = true;
    if (texture) {
        CD3D9Texture* target = static_cast<CD3D9Texture*>(texture);
        if (!SavedRenderTarget && FAILED(Device->GetRenderTarget(0, &SavedRenderTarget))) {
            SavedRenderTarget = nullptr;
            logText("Could not get previous render target.", LOG_ERROR);
            return false;
        }
        if (FAILED(Device->SetRenderTarget(0, target->getRenderTargetSurface()))) {
            logText("Error: Could not set render target.", LOG_ERROR);
            return false;
        }
        RenderTargetSize = target->getSize();
        // A target without a depth surface of its own keeps the current one.
        SDepthSurface* depth = target->getDepthSurface();
        if (depth && FAILED(Device->SetDepthStencilSurface(depth->Surface)))
            logText("Error: Could not set new depth buffer.", LOG_ERROR);
    } else if (SavedRenderTarget) {
        if (FAILED(Device->SetRenderTarget(0, SavedRenderTarget))) {
            logText("Error: Could not set back to previous render target.", LOG_ERROR);
            result = false;
        }
        if (FAILED(Device->SetDepthStencilSurface(DepthSurfaces[0]->Surface)))
            logText("Error: Could not set main depth buffer.", LOG_ERROR);
        RenderTargetSize = core::dimension2d<s32>(0, 0);
        SavedRenderTarget->Release();
        SavedRenderTarget = nullptr;
    }

    if (clearBackBuffer || clearZBuffer) {
        DWORD flags = 0;
        if (clearBackBuffer)
            flags |= D3DCLEAR_TARGET;
        if (clearZBuffer)
            flags |= D3DCLEAR_ZBUFFER;
        Device->Clear(0, nullptr, flags, color.color, 1.0f, 0);
    }
    return result;
}

IImage* CD3D9Driver::createScreenShot()
{
    if (!Device)
        return nullptr;
    D3DDISPLAYMODE displayMode;
    if (FAILED(Device->GetDisplayMode(0, &displayMode)))
        return nullptr;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(Device->CreateOffscreenPlainSurface(displayMode.Width, displayMode.Height, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_SCRATCH, &surface, nullptr)))
        return nullptr;
    if (FAILED(Device->GetFrontBufferData(0, surface))) {
        surface->Release();
        return nullptr;
    }

    POINT origin = {0, 0};
    ClientToScreen(static_cast<HWND>(ExposedData.D3D9.HWnd), &origin);
    // The window may reach past the desktop; only the part on it can be read.
    RECT area = {origin.x, origin.y, origin.x + ScreenSize.Width, origin.y + ScreenSize.Height};
    if (area.left < 0 || area.top < 0 || area.right > static_cast<LONG>(displayMode.Width)
        || area.bottom > static_cast<LONG>(displayMode.Height)) {
        surface->Release();
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, &area, D3DLOCK_READONLY))) {
        surface->Release();
        return nullptr;
    }

    CImage* image = new CImage(ECF_A8R8G8B8, ScreenSize);
    u8* destination = static_cast<u8*>(image->lock());
    const u8* source = static_cast<const u8*>(locked.pBits);
    const u32 rowBytes = ScreenSize.Width * 4;
    const bool forceOpaque = displayMode.Format == D3DFMT_X8R8G8B8 && source[3] != 0xFF;
    for (s32 y = 0; y < ScreenSize.Height; ++y) {
        const u8* row = source + y * locked.Pitch;
        u8* out = destination + y * image->getPitch();
        std::memcpy(out, row, rowBytes);
        if (forceOpaque)
            for (s32 x = 0; x < ScreenSize.Width; ++x)
                out[4 * x + 3] = 0xFF;
    }
    image->unlock();
    surface->UnlockRect();
    surface->Release();
    return image;
}

} // namespace video
} // namespace tarn
