// Writes baseline JPEG files through libjpeg; the parameter is the quality (0 means 75).
#ifndef TARN_VIDEO_C_IMAGE_WRITER_JPG_H
#define TARN_VIDEO_C_IMAGE_WRITER_JPG_H

#include "engine/video/IImageWriter.h"

namespace tarn {
namespace video {

class CImageWriterJPG : public IImageWriter
{
public:
    bool isAWriteableFileExtension(const c8* fileName) const override;
    bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_WRITER_JPG_H
