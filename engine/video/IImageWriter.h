// Writes images into files of one format.
#ifndef TARN_VIDEO_I_IMAGE_WRITER_H
#define TARN_VIDEO_I_IMAGE_WRITER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/io/IWriteFile.h"
#include "engine/video/IImage.h"

namespace tarn {
namespace video {

class IImageWriter : public virtual IReferenceCounted
{
public:
    virtual ~IImageWriter() {}

    // By the file name's extension (case-sensitive).
    virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
    // Writes from the file's current position; true when everything was written.
    virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_IMAGE_WRITER_H
