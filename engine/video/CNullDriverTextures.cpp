// The texture cache, images and image files, texture creation flags, and the colour-key
// and normal-map processing of textures.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/video/CImage.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/imageFileHelpers.h"
#include "engine/video/software/CSoftwareTexture.h"

namespace tarn {
namespace video {

// ---- texture cache --------------------------------------------------------------------

ITexture* CNullDriver::findTexture(const c8* filename)
{
    core::stringc name(filename ? filename : "");
    name.makeLower();
    const s32 index = Textures.search(name);
    return index == -1 ? nullptr : Textures[(u32)index];
}

ITexture* CNullDriver::getTexture(const core::stringc& filename)
{
    return getTexture(filename.c_str());
}

namespace {

// The key of a name among the failed ones: lower-cased, as the cache's.
std::string failureKey(const c8* name)
{
    core::stringc key(name);
    key.makeLower();
    return key.c_str();
}

} // namespace

// A name that failed is remembered by its absolute form: a later call of it, as a script's
// drawing of a missing picture every frame, fails quietly without opening the file again. A
// picture refused for a size limit in force may load under a wider one: it is not remembered.
ITexture* CNullDriver::getTexture(const c8* filename)
{
    if (!filename)
        filename = "";
    const core::stringc absolutePath = FileSystem ? FileSystem->getAbsolutePath(filename) : core::stringc(filename);

    ITexture* texture = findTexture(absolutePath.c_str());
    if (!texture)
        texture = findTexture(filename);
    if (texture)
        return texture;
    const std::string failure = failureKey(absolutePath.c_str());
    if (FailedTextureNames.count(failure) != 0)
        return nullptr;

    io::IReadFile* file = nullptr;
    if (FileSystem) {
        file = FileSystem->createAndOpenFile(absolutePath.c_str());
        if (!file)
            file = FileSystem->createAndOpenFile(filename);
    }
    if (!file) {
        logTextWithHint("Could not open file of texture", filename, LOG_WARNING);
        FailedTextureNames.insert(failure);
        return nullptr;
    }

    bool refusedForSize = false;
    {
        // The limit in force, held here to tell this load's refusal, which its holder is told too.
        const CImageSizeLimit sameLimit(CImageSizeLimit::bytes());
        texture = loadTextureFromFile(file);
        refusedForSize = sameLimit.passed();
    }
    file->drop();
    if (refusedForSize)
        CImageSizeLimit::tellPassed();
    if (!texture) {
        logTextWithHint("Could not load texture", filename, LOG_ERROR);
        if (!refusedForSize)
            FailedTextureNames.insert(failure);
        return nullptr;
    }
    return addTextureToCache(texture);
}

ITexture* CNullDriver::getTexture(io::IReadFile* file)
{
    if (!file) {
        logText("Could not load texture", LOG_WARNING);
        return nullptr;
    }
    ITexture* texture = findTexture(file->getFileName());
    if (texture)
        return texture;

    texture = loadTextureFromFile(file);
    if (!texture) {
        logTextWithHint("Could not load texture", file->getFileName(), LOG_WARNING);
        return nullptr;
    }
    return addTextureToCache(texture);
}

ITexture* CNullDriver::loadTextureFromFile(io::IReadFile* file, const c8* name)
{
    IImage* image = createImageFromFile(file);
    if (!image)
        return nullptr;
    ITexture* texture = createDeviceDependentTexture(image, name ? name : file->getFileName());
    logTextWithHint("Loaded texture", file->getFileName(), LOG_INFORMATION);
    image->drop();
    return texture;
}

ITexture* CNullDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return new CSoftwareTexture(image, name, false);
}

void CNullDriver::addTexture(ITexture* texture)
{
    if (!texture)
        return;
    texture->grab();
    insertTextureEntry(texture, Textures.size());
}

bool CNullDriver::isTextureNamed(u32 index, const core::stringc& name) const
{
    if (index >= Textures.size())
        return false;
    const core::stringc& entryName = Textures[index]->getName();
    return !(entryName < name) && !(name < entryName);
}

bool CNullDriver::isNameShared(u32 index) const
{
    const core::stringc& name = Textures[index]->getName();
    return (index > 0 && isTextureNamed(index - 1, name)) || isTextureNamed(index + 1, name);
}

s32 CNullDriver::cachedTextureIndex(const ITexture* texture) const
{
    const core::stringc& name = texture->getName();
    for (u32 i = Textures.firstNotBelow(name); isTextureNamed(i, name); ++i) {
        if (Textures[i] == texture)
            return (s32)i;
    }
    return -1;
}

// A texture that takes a name that failed makes the name load again, by its absolute form too.
void CNullDriver::insertTextureEntry(ITexture* texture, u32 unsortedIndex)
{
    const c8* name = texture->getName().c_str();
    FailedTextureNames.erase(failureKey(name));
    if (FileSystem)
        FailedTextureNames.erase(failureKey(FileSystem->getAbsolutePath(name).c_str()));
    const u32 sortedIndex = Textures.firstNotBelow(texture->getName());
    const bool shared = isTextureNamed(sortedIndex, texture->getName());
    Textures.insert(SharedNameEntries == 0 && !shared ? sortedIndex : unsortedIndex, texture);
    if (shared)
        ++SharedNameEntries;
    sortSharedNames();
}

void CNullDriver::eraseTextureEntry(u32 index)
{
    if (SharedNameEntries > 0 && isNameShared(index))
        --SharedNameEntries;
    Textures.erase(index);
}

void CNullDriver::sortSharedNames()
{
    if (SharedNameEntries > 0)
        Textures.heapsortByName();
}

ITexture* CNullDriver::addTextureToCache(ITexture* texture)
{
    if (texture) {
        addTexture(texture);
        texture->drop();
    }
    return texture;
}

ITexture* CNullDriver::getTextureByIndex(u32 index)
{
    return index < Textures.size() ? Textures[index] : nullptr;
}

u32 CNullDriver::getTextureCount() const
{
    return Textures.size();
}

void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
    if (!texture)
        return;
    const s32 index = cachedTextureIndex(texture);
    if (index != -1)
        eraseTextureEntry((u32)index);
    texture->Name = newName ? newName : "";
    if (index != -1)
        insertTextureEntry(texture, (u32)index);
    else
        sortSharedNames();
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
    if (!name || !image)
        return nullptr;
    return addTextureToCache(createDeviceDependentTexture(image, name));
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, E_COLOR_FORMAT format)
{
    if (!name)
        return nullptr;
    IImage* image = new CImage(format, size);
    ITexture* texture = createDeviceDependentTexture(image, name);
    image->drop();
    return addTextureToCache(texture);
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>& /*size*/, const c8* /*name*/)
{
    return nullptr;
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    logText("createRenderTargetTexture is deprecated, use addRenderTargetTexture instead", LOG_INFORMATION);
    ITexture* texture = addRenderTargetTexture(size, name);
    if (texture)
        texture->grab();
    return texture;
}

void CNullDriver::removeTexture(ITexture* texture)
{
    if (!texture)
        return;
    const s32 index = cachedTextureIndex(texture);
    if (index == -1)
        return;
    eraseTextureEntry((u32)index);
    texture->drop();
}

void CNullDriver::removeAllTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        Textures[i]->drop();
    Textures.clear();
    SharedNameEntries = 0;
    FailedTextureNames.clear();
}

// ---- image loaders and writers --------------------------------------------------------

void CNullDriver::addImageLoader(IImageLoader* loader)
{
    if (!loader)
        return;
    loader->grab();
    SurfaceLoader.push_back(loader);
}

u32 CNullDriver::getImageLoaderCount() const
{
    return SurfaceLoader.size();
}

IImageLoader* CNullDriver::getImageLoader(u32 index)
{
    return index < SurfaceLoader.size() ? SurfaceLoader[index] : nullptr;
}

void CNullDriver::addImageWriter(IImageWriter* writer)
{
    if (!writer)
        return;
    writer->grab();
    SurfaceWriter.push_back(writer);
}

IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
    if (!file)
        return nullptr;

    // First the loaders that know the extension, then every loader that knows the content.
    for (u32 i = 0; i < SurfaceLoader.size(); ++i) {
        if (!SurfaceLoader[i]->acceptsFileName(file->getFileName()))
            continue;
        file->seek(0);
        IImage* image = SurfaceLoader[i]->loadImage(file);
        if (image)
            return image;
    }
    for (u32 i = 0; i < SurfaceLoader.size(); ++i) {
        file->seek(0);
        if (!SurfaceLoader[i]->acceptsFileContent(file))
            continue;
        file->seek(0);
        IImage* image = SurfaceLoader[i]->loadImage(file);
        if (image)
            return image;
    }
    return nullptr;
}

IImage* CNullDriver::createImageFromFile(const c8* filename)
{
    if (!filename)
        return nullptr;
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        logTextWithHint("Could not open file of image", filename, LOG_WARNING);
        return nullptr;
    }
    IImage* image = createImageFromFile(file);
    file->drop();
    return image;
}

bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
    if (!filename || !FileSystem)
        return false;
    for (u32 i = 0; i < SurfaceWriter.size(); ++i) {
        if (!SurfaceWriter[i]->isAWriteableFileExtension(filename))
            continue;
        io::IWriteFile* file = FileSystem->createAndWriteFile(filename, false);
        if (!file)
            continue;
        const bool written = SurfaceWriter[i]->writeImage(file, image, param);
        file->drop();
        if (written)
            return true;
    }
    return false;
}

bool CNullDriver::writeImageToFile(IImage* image, io::IWriteFile* file, u32 param)
{
    if (!file)
        return false;
    for (u32 i = 0; i < SurfaceWriter.size(); ++i) {
        if (SurfaceWriter[i]->isAWriteableFileExtension(file->getFileName())
            && SurfaceWriter[i]->writeImage(file, image, param))
            return true;
    }
    return false;
}

IImage* CNullDriver::createImageFromData(E_COLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
    return new CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(IImage* source, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
{
    return new CImage(source, pos, size);
}

IImage* CNullDriver::createImage(E_COLOR_FORMAT format, IImage* source)
{
    return new CImage(format, source);
}

IImage* CNullDriver::createImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return new CImage(format, size);
}

// ---- texture creation flags -----------------------------------------------------------

void CNullDriver::setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled)
{
    // The bit depth and optimisation flags exclude each other.
    if (enabled
        && (flag == ETCF_ALWAYS_16_BIT || flag == ETCF_ALWAYS_32_BIT || flag == ETCF_OPTIMIZED_FOR_QUALITY
            || flag == ETCF_OPTIMIZED_FOR_SPEED)) {
        setTextureCreationFlag(ETCF_ALWAYS_16_BIT, false);
        setTextureCreationFlag(ETCF_ALWAYS_32_BIT, false);
        setTextureCreationFlag(ETCF_OPTIMIZED_FOR_QUALITY, false);
        setTextureCreationFlag(ETCF_OPTIMIZED_FOR_SPEED, false);
    }
    TextureCreationFlags = (TextureCreationFlags & ~(u32)flag) | (enabled ? (u32)flag : 0u);
}

bool CNullDriver::getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const
{
    return (TextureCreationFlags & (u32)flag) != 0;
}

// ---- colour key -----------------------------------------------------------------------

namespace {

bool isKeyableFormat(const ITexture* texture)
{
    return texture->getColorFormat() == ECF_A1R5G5B5 || texture->getColorFormat() == ECF_A8R8G8B8;
}

// Every pixel becomes opaque, and the ones equal to the (opaque) key fully transparent.
template <class Pixel>
void applyColorKey(ITexture* texture, void* pixels, Pixel key, Pixel opaqueBit)
{
    const u32 pitch = texture->getPitch();
    const u32 pixelsPerRow = pitch / sizeof(Pixel);
    u8* row = static_cast<u8*>(pixels);
    for (s32 y = 0; y < texture->getSize().Height; ++y, row += pitch) {
        Pixel* p = reinterpret_cast<Pixel*>(row);
        for (u32 x = 0; x < pixelsPerRow; ++x) {
            const Pixel opaque = (Pixel)(p[x] | opaqueBit);
            p[x] = opaque == key ? (Pixel)0 : opaque;
        }
    }
}

// Locks the texture when it can carry a colour key; null, with the error line, otherwise.
void* lockForColorKey(ITexture* texture)
{
    if (!isKeyableFormat(texture)) {
        logText("Error: Unsupported texture color format for making color key channel.", LOG_ERROR);
        return nullptr;
    }
    void* pixels = texture->lock(false);
    if (!pixels)
        logText("Could not lock texture for making color key channel.", LOG_ERROR);
    return pixels;
}

// A texture's pixel at (x, y) inside its locked data, or false when outside.
template <class Pixel>
bool readPixel(const ITexture* texture, const void* pixels, const core::position2d<s32>& pos, Pixel& out)
{
    const core::dimension2d<s32>& size = texture->getSize();
    if (pos.X < 0 || pos.Y < 0 || pos.X >= size.Width || pos.Y >= size.Height)
        return false;
    out = static_cast<const Pixel*>(pixels)[pos.X + pos.Y * size.Width];
    return true;
}

} // namespace

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const
{
    if (!texture)
        return;
    void* pixels = lockForColorKey(texture);
    if (!pixels)
        return;
    if (texture->getColorFormat() == ECF_A1R5G5B5)
        applyColorKey<u16>(texture, pixels, (u16)(A8R8G8B8toA1R5G5B5(color.color) | 0x8000), 0x8000);
    else
        applyColorKey<u32>(texture, pixels, color.color | 0xFF000000u, 0xFF000000u);
    texture->unlock();
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const
{
    if (!texture)
        return;
    void* pixels = lockForColorKey(texture);
    if (!pixels)
        return;
    // A position outside the texture gives no key; the texture is left unchanged.
    if (texture->getColorFormat() == ECF_A1R5G5B5) {
        u16 key;
        if (readPixel(texture, pixels, colorKeyPixelPos, key))
            applyColorKey<u16>(texture, pixels, (u16)(key | 0x8000), 0x8000);
    } else {
        u32 key;
        if (readPixel(texture, pixels, colorKeyPixelPos, key))
            applyColorKey<u32>(texture, pixels, key | 0xFF000000u, 0xFF000000u);
    }
    texture->unlock();
}

// ---- normal map -----------------------------------------------------------------------

namespace {

// Heights of the pixels of a locked texture, read from a copy taken before the pixels
// are overwritten; coordinates wrap around.
class CHeightField
{
public:
    CHeightField(const void* pixels, s32 width, s32 height, bool is32Bit)
        : Width(width), Height(height), Is32Bit(is32Bit),
          Copy(static_cast<const u8*>(pixels), static_cast<const u8*>(pixels) + bytesFor(width, height, is32Bit))
    {
    }

    f32 at(s32 x, s32 y) const
    {
        x = wrap(x, Width);
        y = wrap(y, Height);
        const size_t index = (size_t)y * (size_t)Width + (size_t)x;
        if (Is32Bit) {
            u32 pixel;
            std::memcpy(&pixel, &Copy[index * 4], 4);
            return (f32)((pixel >> 16) & 0xFF);
        }
        u16 pixel;
        std::memcpy(&pixel, &Copy[index * 2], 2);
        const u32 sum = ((pixel >> 10) & 0x1F) + ((pixel >> 5) & 0x1F) + (pixel & 0x1F);
        return std::floor(8.f * (f32)sum / 3.f);
    }

private:
    static size_t bytesFor(s32 width, s32 height, bool is32Bit)
    {
        return (size_t)width * (size_t)height * (is32Bit ? 4u : 2u);
    }

    static s32 wrap(s32 v, s32 size) { return v < 0 ? size - 1 : (v >= size ? 0 : v); }

    s32 Width;
    s32 Height;
    bool Is32Bit;
    std::vector<u8> Copy;
};

u32 normalComponentToByte(f32 component)
{
    return (u32)core::truncateToS32((component * 0.5f + 0.5f) * 255.f);
}

} // namespace

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
    if (!texture)
        return;
    if (!isKeyableFormat(texture)) {
        logText("Error: Unsupported texture color format for making normal map.", LOG_ERROR);
        return;
    }
    void* pixels = texture->lock(false);
    if (!pixels) {
        logText("Could not lock texture for making normal map.", LOG_ERROR);
        return;
    }

    const bool is32Bit = texture->getColorFormat() == ECF_A8R8G8B8;
    const s32 width = (s32)(texture->getPitch() / (is32Bit ? 4u : 2u));
    const s32 height = texture->getSize().Height;
    const CHeightField heights(pixels, width, height, is32Bit);

    amplitude = amplitude / 255.f;
    const f32 w = (f32)texture->getSize().Width;
    const f32 h = (f32)texture->getSize().Height;
    const f32 a = w / h;
    const f32 b = h / w;

    for (s32 x = 0; x < width; ++x) {
        for (s32 y = 0; y < height; ++y) {
            const core::vector3df hA((f32)(x - 1) * a, amplitude * heights.at(x - 1, y), (f32)y * b);
            const core::vector3df hB((f32)(x + 1) * a, amplitude * heights.at(x + 1, y), (f32)y * b);
            const core::vector3df vA((f32)x * a, amplitude * heights.at(x, y - 1), (f32)(y - 1) * b);
            const core::vector3df vB((f32)x * a, amplitude * heights.at(x, y + 1), (f32)(y + 1) * b);
            core::vector3df n = (vA - vB).crossProduct(hA - hB);
            n.normalize();

            const u32 r = normalComponentToByte(n.X);
            const u32 g = normalComponentToByte(n.Z);
            const u32 bl = normalComponentToByte(n.Y);
            const size_t index = (size_t)y * (size_t)width + (size_t)x;
            if (is32Bit) {
                const u32 alpha = (u32)heights.at(x, y);
                static_cast<u32*>(pixels)[index] = (alpha << 24) | (r << 16) | (g << 8) | bl;
            } else {
                static_cast<u16*>(pixels)[index] = (u16)(0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (bl >> 3));
            }
        }
    }

    texture->unlock();
    texture->regenerateMipMapLevels();
}

} // namespace video
} // namespace tarn
