// Whether the driver draws a material as transparent: its material renderer says so.
#ifndef TARN_VIDEO_MATERIAL_TRANSPARENCY_H
#define TARN_VIDEO_MATERIAL_TRANSPARENCY_H

#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace video {

// False without driver or without a renderer for the material's type.
inline bool isTransparentMaterial(IVideoDriver* driver, const SMaterial& material)
{
    IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(material.MaterialType) : nullptr;
    return renderer && renderer->isTransparent();
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_MATERIAL_TRANSPARENCY_H
