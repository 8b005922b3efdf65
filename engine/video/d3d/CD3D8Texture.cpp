#include "engine/video/d3d/CD3D8Texture.h"

#include "engine/core/tarnLog.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/d3d/d3dTextureFormat.h"
#include "engine/video/d3d/d3dTextureLevels.h"

namespace tarn {
namespace video {

namespace {

const SImageFailureLines ImageFailures = {"Could not create DIRECT3D8 Texture.",
                                          {"Could not lock D3D8 Texture.", nullptr},
                                          {"Could not unlock D3D8 Texture.", nullptr}};

struct SFormatInfo
{
    E_COLOR_FORMAT ColorFormat;
    s32 BytesPerPixel; // 0: unknown
};

SFormatInfo formatInfo(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return {ECF_A8R8G8B8, 4};
    case D3DFMT_R8G8B8:
        return {ECF_R8G8B8, 3};
    case D3DFMT_R5G6B5:
        return {ECF_R5G6B5, 2};
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return {ECF_A1R5G5B5, 2};
    default:
        return {ECF_A1R5G5B5, 0};
    }
}

} // namespace

// ---- construction ----------------------------------------------------------------------

CD3D8Texture::CD3D8Texture(IVideoDriver* driver, const c8* name)
    : CD3DTexture(static_cast<IDirect3DDevice8*>(driver->getExposedVideoData().D3D8.D3DDev8), name), Driver(driver)
{
}

CD3D8Texture::CD3D8Texture(IImage* image, IVideoDriver* driver, u32 flags, const c8* name)
    : CD3D8Texture(driver, name)
{
    createFromImage(image, flags, Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS), ImageFailures);
}

CD3D8Texture::CD3D8Texture(IVideoDriver* driver, const core::dimension2d<s32>& size, const c8* name)
    : CD3D8Texture(driver, name)
{
    TextureSize = size;
    ImageSize = size;
    IsRenderTarget = true;
    createRenderTarget();
}

bool CD3D8Texture::createTexture(u32 flags, IImage* image)
{
    ImageSize = image->getDimension();
    if (!Device)
        return false;
    const core::dimension2d<s32> size = Driver->queryFeature(EVDF_TEXTURE_NPOT) ? ImageSize : powerOfTwoSize(ImageSize);
    E_COLOR_FORMAT colorFormat = textureColorFormat(flags, image->getColorFormat(),
                                                     Driver->getTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL));
    D3DFORMAT format = d3dTextureFormat<SD3D8TextureApi>(colorFormat);
    const UINT levels = Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS) ? 0 : 1;

    HRESULT result = Device->CreateTexture(size.Width, size.Height, levels, 0, format, D3DPOOL_MANAGED, &Texture);
    if (FAILED(result)) {
        Texture = nullptr;
        if (!sixteenBitFallback(colorFormat))
            return false;
        format = d3dTextureFormat<SD3D8TextureApi>(colorFormat);
        result = Device->CreateTexture(size.Width, size.Height, levels, 0, format, D3DPOOL_MANAGED, &Texture);
        if (FAILED(result))
            Texture = nullptr;
    }
    setFormat(format);
    return SUCCEEDED(result);
}

void CD3D8Texture::setFormat(D3DFORMAT format)
{
    const SFormatInfo info = formatInfo(format);
    ColorFormat = info.ColorFormat;
    if (info.BytesPerPixel)
        Pitch = TextureSize.Width * info.BytesPerPixel;
}

// ---- mip maps --------------------------------------------------------------------------

bool CD3D8Texture::createMipMaps(u32 level)
{
    if (level == 0)
        return true;
    if (!Texture)
        return false;
    const auto filter = [](D3DFORMAT format, const SMipLevel& upper, const SMipLevel& lower) {
        if (format == D3DFMT_A1R5G5B5)
            downsampleMipLevel16(upper, lower, averageA1R5G5B5Fields);
        else if (format == D3DFMT_A8R8G8B8)
            downsampleMipLevel32(upper, lower);
        else
            return false;
        return true;
    };
    // A level above with a side of 1 or 2 ends the chain, and so does the first level the
    // filter cannot fill: the levels below it would share its format.
    const auto continues = [](UINT width, UINT height) { return width >= 3 && height >= 3; };
    return fillMipChain<SD3D8TextureApi>(Texture, level, filter, continues, true);
}

// ---- locking ---------------------------------------------------------------------------

void* CD3D8Texture::lock(bool readOnly)
{
    if (!Texture)
        return nullptr;
    const DWORD flags = readOnly ? D3DLOCK_READONLY : 0;
    void* bits = nullptr;
    D3DLOCKED_RECT locked;
    if (!IsRenderTarget)
        bits = lockLevel0(flags);
    else if (copyRenderTargetToSystemMemory() && SUCCEEDED(RTTSurface->LockRect(&locked, nullptr, flags)))
        bits = locked.pBits;
    if (!bits)
        logText("Could not lock DIRECT3D8 Texture.", LOG_ERROR);
    return bits;
}

bool CD3D8Texture::copyRenderTargetToSystemMemory()
{
    D3DSURFACE_DESC desc;
    Texture->GetLevelDesc(0, &desc);
    if (!RTTSurface && FAILED(Device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &RTTSurface))) {
        RTTSurface = nullptr;
        return false;
    }
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(Texture->GetSurfaceLevel(0, &surface)))
        return false;
    const HRESULT copied = Device->CopyRects(surface, nullptr, 0, RTTSurface, nullptr);
    surface->Release();
    return SUCCEEDED(copied);
}

// ---- render targets --------------------------------------------------------------------

void CD3D8Texture::createRenderTarget()
{
    TextureSize = powerOfTwoSize(TextureSize);
    if (!Device)
        return;

    IDirect3DSurface8* backBuffer = nullptr;
    if (FAILED(Device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || !backBuffer) {
        logText("Could not create RenderTarget texture: could not get BackBuffer.", LOG_WARNING);
        return;
    }
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    backBuffer->Release();
    const D3DFORMAT format = desc.Format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : desc.Format;

    setFormat(format);
    if (FAILED(Device->CreateTexture(TextureSize.Width, TextureSize.Height, 1, D3DUSAGE_RENDERTARGET, format,
                                     D3DPOOL_DEFAULT, &Texture))) {
        Texture = nullptr;
        logText("Could not create render target texture", LOG_INFORMATION);
    }
}

} // namespace video
} // namespace tarn
