// Turns image files of one format into images.
#ifndef TARN_VIDEO_I_IMAGE_LOADER_H
#define TARN_VIDEO_I_IMAGE_LOADER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/io/IReadFile.h"
#include "engine/video/IImage.h"

namespace tarn {
namespace video {

class IImageLoader : public virtual IReferenceCounted
{
public:
    // By the file name's extension.
    virtual bool acceptsFileName(const c8* fileName) const = 0;
    // By the first bytes; reads from the current position and may leave it anywhere.
    virtual bool acceptsFileContent(io::IReadFile* file) const = 0;
    // A new image owned by the caller, or null. Reads from the current position.
    virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_IMAGE_LOADER_H
