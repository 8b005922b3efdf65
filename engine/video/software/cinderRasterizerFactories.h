// Factories of the Cinder rasterizers, one per class. Each returns a rasterizer with
// reference count 1 that uses the given depth buffer, or null when it cannot be allocated.
#ifndef TARN_VIDEO_SOFTWARE_CINDER_RASTERIZER_FACTORIES_H
#define TARN_VIDEO_SOFTWARE_CINDER_RASTERIZER_FACTORIES_H

#include "engine/video/software/ICinderShader.h"

namespace tarn {
namespace video {

// Textured, one stage.
ICinderShader* createTRTextureGouraud2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureGouraudNoZ2();
ICinderShader* createTRTextureGouraudAdd2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureGouraudAddNoZ2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureVertexAlpha2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureGouraudAlpha2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureGouraudAlphaNoZ(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureBlend(IDepthBuffer* depthBuffer);
ICinderShader* createCinderShader_Raster_Reference(IDepthBuffer* depthBuffer);

// Textured, two stages.
ICinderShader* createTRTextureLightMap2_M1(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureLightMap2_M2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureLightMap2_M4(IDepthBuffer* depthBuffer);
ICinderShader* createTRGTextureLightMap2_M4(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureLightMap2_Add(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureDetailMap2(IDepthBuffer* depthBuffer);

// Colour only, and lines.
ICinderShader* createTRGouraud2(IDepthBuffer* depthBuffer);
ICinderShader* createTRGouraudAlpha2(IDepthBuffer* depthBuffer);
ICinderShader* createTRGouraudAlphaNoZ2(IDepthBuffer* depthBuffer);
ICinderShader* createTRTextureWire2(IDepthBuffer* depthBuffer);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_CINDER_RASTERIZER_FACTORIES_H
