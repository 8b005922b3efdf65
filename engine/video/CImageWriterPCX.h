// Writes run-length PCX files of 8 bits per pixel in three planes.
#ifndef TARN_VIDEO_C_IMAGE_WRITER_PCX_H
#define TARN_VIDEO_C_IMAGE_WRITER_PCX_H

#include "engine/video/IImageWriter.h"

namespace tarn {
namespace video {

class CImageWriterPCX : public IImageWriter
{
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_WRITER_PCX_H
