#include "fuzz/fuzzImageLoaders.h"

#include "engine/io/CMemoryReadFile.h"
#include "engine/video/CImageLoaderBMP.h"
#include "engine/video/CImageLoaderJPG.h"
#include "engine/video/CImageLoaderPCX.h"
#include "engine/video/CImageLoaderPPM.h"
#include "engine/video/CImageLoaderPSD.h"
#include "engine/video/CImageLoaderPng.h"
#include "engine/video/CImageLoaderTGA.h"
#include "engine/video/CImageLoaderWAL.h"
#include "engine/video/IImage.h"

#include <cstring>

namespace tarn {
namespace fuzz {

namespace {

// Reads the whole pixel area, so a wrong pitch or size shows up under the sanitizers.
u32 sumPixels(video::IImage* image)
{
    const u8* bytes = static_cast<const u8*>(image->lock());
    const u32 size = image->getPitch() * static_cast<u32>(image->getDimension().Height);
    u32 sum = 0;
    for (u32 i = 0; i < size; ++i)
        sum += bytes[i];
    image->unlock();
    return sum;
}

void offerTo(video::IImageLoader& loader, const u8* data, std::size_t size)
{
    u8* copy = new u8[size + 1];
    if (size)
        std::memcpy(copy, data, size);
    io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<s32>(size), "fuzz", true);
    loader.acceptsFileContent(file);
    file->seek(0);
    if (video::IImage* image = loader.loadImage(file)) {
        volatile u32 sum = sumPixels(image);
        (void)sum;
        image->drop();
    }
    file->drop();
}

} // namespace

void fuzzImageLoaders(const u8* data, std::size_t size)
{
    if (size > 0x7FFFFFFF)
        return;
    video::IImageLoader* loaders[] = {
        new video::CImageLoaderBMP(), new video::CImageLoaderJPG(), new video::CImageLoaderTGA(),
        new video::CImageLoaderPSD(), new video::CImageLoaderPCX(), new video::CImageLoaderPng(),
        new video::CImageLoaderWAL(), new video::CImageLoaderPPM(),
    };
    for (video::IImageLoader* loader : loaders) {
        offerTo(*loader, data, size);
        loader->drop();
    }
}

} // namespace fuzz
} // namespace tarn
