// A texture of a video driver: a named picture that the driver can draw with.
#ifndef TARN_VIDEO_I_TEXTURE_H
#define TARN_VIDEO_I_TEXTURE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/tarnString.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IImage.h"

namespace tarn {
namespace video {

class CNullDriver;

class ITexture : public virtual IReferenceCounted
{
public:
    // Every texture keeps its name lower-cased.
    explicit ITexture(const c8* name) : Name(name) { Name.makeLower(); }

    // Pointer to the pixels, or null.
    virtual void* lock(bool readOnly = false) = 0;
    virtual void unlock() = 0;
    // Size of the image the texture was made from.
    virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
    // Size of the texture itself, which a driver may round to powers of two.
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual E_COLOR_FORMAT getColorFormat() const = 0;
    // Bytes per row.
    virtual u32 getPitch() const = 0;
    virtual bool hasMipMaps() const { return false; }
    virtual void regenerateMipMapLevels() = 0;
    virtual bool isRenderTarget() const { return false; }

    const core::stringc& getName() const { return Name; }

protected:
    core::stringc Name;

    // The driver's renameTexture stores a new name as given.
    friend class CNullDriver;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_TEXTURE_H
