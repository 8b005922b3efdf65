#include "engine/video/d3d/CD3D9Texture.h"

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/SDepthSurface.h"
#include "engine/video/d3d/d3dTextureFormat.h"
#include "engine/video/d3d/d3dTextureLevels.h"

namespace tarn {
namespace video {

namespace {

const SImageFailureLines ImageFailures = {"Could not create DIRECT3D9 Texture.",
                                          {"Texture data not copied", "Could not LockRect D3D9 Texture."},
                                          {"Texture data not copied", "Could not UnlockRect D3D9 Texture."}};

u32 bytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return 2;
    default:
        return 0;
    }
}

const c8* renderTargetFailureHint(HRESULT result)
{
    switch (result) {
    case D3DERR_INVALIDCALL:
        return "Invalid Call";
    case D3DERR_OUTOFVIDEOMEMORY:
        return "Out of Video Memory";
    case E_OUTOFMEMORY:
        return "Out of Memory";
    default:
        return nullptr;
    }
}

} // namespace

// ---- construction ----------------------------------------------------------------------

CD3D9Texture::CD3D9Texture(CD3D9Driver* driver, const c8* name)
    : CD3DTexture(static_cast<IDirect3DDevice9*>(driver->getExposedVideoData().D3D9.D3DDev9), name), Driver(driver),
      DepthSurface(nullptr), HardwareMipMaps(false)
{
}

CD3D9Texture::CD3D9Texture(IImage* image, CD3D9Driver* driver, u32 flags, const c8* name)
    : CD3D9Texture(driver, name)
{
    createFromImage(image, flags, Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS), ImageFailures);
}

CD3D9Texture::CD3D9Texture(CD3D9Driver* driver, const core::dimension2d<s32>& size, const c8* name)
    : CD3D9Texture(driver, name)
{
    TextureSize = size;
    ImageSize = size;
    IsRenderTarget = true;
    createRenderTarget();
}

CD3D9Texture::~CD3D9Texture()
{
    releaseSurfaces();
    setDepthSurface(nullptr);
}

bool CD3D9Texture::createTexture(u32 flags, IImage* image)
{
    ImageSize = image->getDimension();
    if (!Device)
        return false;
    const core::dimension2d<s32> size = Driver->queryFeature(EVDF_TEXTURE_NPOT) ? ImageSize : powerOfTwoSize(ImageSize);

    E_COLOR_FORMAT colorFormat = textureColorFormat(flags, image->getColorFormat(),
                                                     Driver->getTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL));
    D3DFORMAT format = d3dTextureFormat<SD3D9TextureApi>(colorFormat);

    const bool mipMaps = Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
    DWORD usage = 0;
    if (mipMaps && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE)) {
        IDirect3D9* direct3D = static_cast<IDirect3D9*>(Driver->getExposedVideoData().D3D9.D3D9);
        D3DDISPLAYMODE mode;
        direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        if (direct3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_AUTOGENMIPMAP,
                                        D3DRTYPE_TEXTURE, format)
            == D3D_OK) {
            usage = D3DUSAGE_AUTOGENMIPMAP;
            HardwareMipMaps = true;
        }
    }

    const UINT levels = mipMaps ? 0 : 1;
    HRESULT result = Device->CreateTexture(size.Width, size.Height, levels, usage, format, D3DPOOL_MANAGED, &Texture,
                                           nullptr);
    if (FAILED(result)) {
        HardwareMipMaps = false;
        if (!sixteenBitFallback(colorFormat)) {
            Texture = nullptr;
            return false;
        }
        format = d3dTextureFormat<SD3D9TextureApi>(colorFormat);
        result = Device->CreateTexture(size.Width, size.Height, levels, 0, format, D3DPOOL_MANAGED, &Texture, nullptr);
        if (FAILED(result))
            Texture = nullptr;
    }
    ColorFormat = colorFormat;
    return SUCCEEDED(result);
}

// ---- mip maps --------------------------------------------------------------------------

bool CD3D9Texture::createMipMaps(u32 level)
{
    if (level == 0)
        return true;
    if (HardwareMipMaps && Texture) {
        Texture->GenerateMipSubLevels();
        return true;
    }
    if (!Texture)
        return false;
    const auto filter = [this](D3DFORMAT format, const SMipLevel& upper, const SMipLevel& lower) {
        if (format == D3DFMT_A1R5G5B5 || format == D3DFMT_R5G6B5)
            downsampleMipLevel16(upper, lower,
                                 ColorFormat == ECF_A1R5G5B5 ? averageA1R5G5B5Expanded : averageR5G6B5Expanded);
        else if (format == D3DFMT_A8R8G8B8)
            downsampleMipLevel32(upper, lower);
        else
            return false;
        return true;
    };
    // The level made from one of at most 3x3 pixels is the last one filled.
    const auto continues = [](UINT width, UINT height) { return width > 3 || height > 3; };
    return fillMipChain<SD3D9TextureApi>(Texture, level, filter, continues, false);
}

// ---- locking ---------------------------------------------------------------------------

void* CD3D9Texture::lock(bool readOnly)
{
    if (!Texture)
        return nullptr;
    const DWORD flags = readOnly ? D3DLOCK_READONLY : 0;
    if (!IsRenderTarget) {
        void* bits = lockLevel0(flags);
        if (!bits)
            logText("Could not lock DIRECT3D9 Texture.", LOG_ERROR);
        return bits;
    }
    if (const c8* failure = copyRenderTargetToSystemMemory()) {
        logTextWithHint("Could not lock DIRECT3D9 Texture", failure, LOG_ERROR);
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(RTTSurface->LockRect(&locked, nullptr, flags))) {
        logTextWithHint("Could not lock DIRECT3D9 Texture", "LockRect failed.", LOG_ERROR);
        return nullptr;
    }
    return locked.pBits;
}

const c8* CD3D9Texture::copyRenderTargetToSystemMemory()
{
    D3DSURFACE_DESC desc;
    Texture->GetLevelDesc(0, &desc);
    if (!RTTSurface
        && FAILED(Device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                      &RTTSurface, nullptr)))
        return "Offscreen surface creation failed.";
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(Texture->GetSurfaceLevel(0, &surface)))
        return "Could not get surface.";
    const HRESULT copied = Device->GetRenderTargetData(surface, RTTSurface);
    surface->Release();
    return FAILED(copied) ? "Data copy failed." : nullptr;
}

// ---- render targets --------------------------------------------------------------------

void CD3D9Texture::createRenderTarget()
{
    if (!Device)
        return;
    if (!Driver->queryFeature(EVDF_TEXTURE_NPOT)) {
        TextureSize = powerOfTwoSize(TextureSize);
        if (TextureSize != ImageSize)
            logText("RenderTarget size has to be a power of two", LOG_INFORMATION);
    }
    ColorFormat = Driver->getColorFormat();
    const D3DFORMAT format = Driver->getD3DColorFormat();
    setPitch(format);

    const HRESULT result = Device->CreateTexture(TextureSize.Width, TextureSize.Height, 1, D3DUSAGE_RENDERTARGET,
                                                 format, D3DPOOL_DEFAULT, &Texture, nullptr);
    if (FAILED(result)) {
        Texture = nullptr;
        logLine({"Could not create render target texture", renderTargetFailureHint(result)}, LOG_INFORMATION);
    }
}

void CD3D9Texture::setPitch(D3DFORMAT format)
{
    Pitch = TextureSize.Width * (s32)bytesPerPixel(format);
}

void CD3D9Texture::setDepthSurface(SDepthSurface* surface)
{
    // The driver keeps a list of its depth surfaces; the last user takes one out of it.
    if (DepthSurface) {
        if (DepthSurface->getReferenceCount() == 1)
            Driver->removeDepthSurface(DepthSurface);
        DepthSurface->drop();
    }
    DepthSurface = surface;
}

} // namespace video
} // namespace tarn
