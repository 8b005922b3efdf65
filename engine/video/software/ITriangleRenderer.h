// Scan-converts screen-space triangles into a 16-bit A1R5G5B5 image, for the first
// software driver. The ten renderers differ in colour source, in filling spans or only
// plotting the edges, and in their use of the z-buffer.
#ifndef TARN_VIDEO_SOFTWARE_I_TRIANGLE_RENDERER_H
#define TARN_VIDEO_SOFTWARE_I_TRIANGLE_RENDERER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/rect.h"
#include "engine/video/IImage.h"
#include "engine/video/software/IZBuffer.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace video {

class ITriangleRenderer : public virtual IReferenceCounted
{
public:
    // The image drawn into and the part of it drawn to; the lower-right corner is exclusive.
    // A null surface only lets go of the old one.
    virtual void setRenderTarget(IImage* surface, const core::rect<s32>& viewPort) = 0;
    // Counter-clockwise triangles on the screen are skipped while enabled (the default).
    virtual void setBackfaceCulling(bool enabled = true) = 0;
    // An A1R5G5B5 image with power-of-two sides; coordinates repeat across it.
    virtual void setTexture(IImage* texture) = 0;
    // Triangle i uses vertices[indexList[3i]], [3i + 1] and [3i + 2]; vertexCount is not used.
    virtual void drawIndexedTriangleList(S2DVertex* vertices, s32 vertexCount, const u16* indexList,
                                         s32 triangleCount) = 0;
};

// The renderers, each owned by the caller.
ITriangleRenderer* createTRFlat(IZBuffer* zbuffer);
ITriangleRenderer* createTRFlatWire(IZBuffer* zbuffer);
ITriangleRenderer* createTRGouraud(IZBuffer* zbuffer);
ITriangleRenderer* createTRGouraudWire(IZBuffer* zbuffer);
ITriangleRenderer* createTRTextureFlat(IZBuffer* zbuffer);
ITriangleRenderer* createTRTextureFlatWire(IZBuffer* zbuffer);
ITriangleRenderer* createTRTextureGouraud(IZBuffer* zbuffer);
ITriangleRenderer* createTRTextureGouraudWire(IZBuffer* zbuffer);
ITriangleRenderer* createTRTextureGouraudNoZ();
ITriangleRenderer* createTRTextureGouraudAdd(IZBuffer* zbuffer);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_I_TRIANGLE_RENDERER_H
