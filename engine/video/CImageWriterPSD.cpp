// Photoshop writer: the format is not written.
#include "engine/video/CImageWriterPSD.h"

#include "engine/core/tarnLog.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

bool CImageWriterPSD::isAWriteableFileExtension(const c8* fileName) const
{
    return nameContains(fileName, ".psd");
}

bool CImageWriterPSD::writeImage(io::IWriteFile*, IImage*, u32) const
{
    logText("PSD writer not yet implemented. Image not written.", LOG_WARNING);
    return false;
}

} // namespace video
} // namespace tarn
