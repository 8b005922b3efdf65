// Writes text pixmaps (P3): three-digit samples, a line break after every fifth pixel of
// the whole file and two spaces after the others.
#include "engine/video/CImageWriterPPM.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

bool writeText(io::IWriteFile* file, const std::string& text)
{
    return writeExactly(file, text.data(), (u32)text.size());
}

} // namespace

bool CImageWriterPPM::isAWriteableFileExtension(const c8* fileName) const
{
    return nameContains(fileName, ".ppm");
}

bool CImageWriterPPM::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    const core::dimension2d<s32>& size = image->getDimension();
    c8 buffer[64];
    std::snprintf(buffer, sizeof(buffer), "P3\n%d %d\n255\n", size.Width, size.Height);
    if (!writeText(file, buffer))
        return false;

    const void* pixels = image->lock();
    if (!pixels && size.Width > 0 && size.Height > 0)
        return false;
    std::vector<u32> colors((size_t)core::max_(size.Width, 0));
    std::string line;
    u32 pixelCount = 0;
    bool complete = true;
    for (s32 y = 0; y < size.Height && complete; ++y) {
        convertRowToARGB(image, pixels, y, colors.data());
        line.clear();
        for (const SColor color : colors) {
            ++pixelCount;
            std::snprintf(buffer, sizeof(buffer), "%.3u %.3u %.3u%s", color.getRed(), color.getGreen(),
                          color.getBlue(), pixelCount % 5 == 0 ? "\n" : "  ");
            line += buffer;
        }
        complete = writeText(file, line);
    }
    image->unlock();
    return complete;
}

} // namespace video
} // namespace tarn
