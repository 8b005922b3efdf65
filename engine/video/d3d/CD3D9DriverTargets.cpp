// Render targets with their shared depth surfaces.
#include "engine/video/d3d/CD3D9Driver.h"

#include <cstdio>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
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
    if (!acceptsRenderTarget(texture))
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

    clearAfterTargetSwitch(clearBackBuffer, clearZBuffer, color);
    return result;
}

} // namespace video
} // namespace tarn
