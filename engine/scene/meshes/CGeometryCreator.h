// Procedural meshes: sphere, cylinder, cone, arrow, hill plane and a terrain cut into blocks
// from a height map. Each function returns a new SMesh with one reference that belongs to
// the caller; its buffers are S3DVertex buffers held only by the mesh. Angles are in
// radians.
#ifndef TARN_SCENE_C_GEOMETRY_CREATOR_H
#define TARN_SCENE_C_GEOMETRY_CREATOR_H

#include <functional>

#include "engine/core/dimension2d.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IImage.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace scene {

// polyCountX columns and polyCountY rings, each at least 2; when their product passes 32767
// they are lowered so that every index stays within 16 bits.
SMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY);

// A tesselation of 0 counts as 1; one that would need more vertices than 16-bit indices
// can number is lowered to the largest that fits.
SMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colour, bool closeTop,
                          f32 oblique, bool closeBottom);

// The tesselation is bounded as for the cylinder.
SMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colourTop,
                      const video::SColor& colourBottom, f32 oblique, bool closeBottom);

// A cylinder (buffer 0) with a cone on top (buffer 1), standing on the origin along +Y with
// its tip at height.
SMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                       f32 widthCylinder, f32 widthCone, video::SColor colourCylinder, video::SColor colourCone);

// A grid of tiles centred on the origin in the XZ plane. A tile count whose vertices
// 16-bit indices cannot number gives a mesh without buffers, with an error line.
SMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                           const video::SMaterial* material, f32 hillHeight, const core::dimension2d<f32>& countHills,
                           const core::dimension2d<f32>& textureRepeatCount);

// Makes a texture of the given name from an image, or returns null; the texture stays
// owned by whoever made it (the video driver's texture cache).
typedef std::function<video::ITexture*(const c8* name, video::IImage* image)> TerrainTextureMaker;

// The height map cut into blocks of at most maxVertexBlockSize vertices (fewer when a block
// would need more vertices than 16-bit indices can number), each with a texture cut out of
// texture. Null for a null texture or height map, and for a block size that does not
// exceed the one row or column neighbouring blocks share (none with debugBorders).
SMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap, const core::dimension2d<f32>& stretchSize,
                         f32 maxHeight, const TerrainTextureMaker& makeTexture,
                         const core::dimension2d<s32>& maxVertexBlockSize, bool debugBorders);

// The same with a video driver making the textures through its addTexture(name, image).
template <class TDriver>
SMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap, const core::dimension2d<f32>& stretchSize,
                         f32 maxHeight, TDriver* driver, const core::dimension2d<s32>& maxVertexBlockSize,
                         bool debugBorders)
{
    const TerrainTextureMaker makeTexture = [driver](const c8* name, video::IImage* image) -> video::ITexture* {
        return driver ? driver->addTexture(name, image) : nullptr;
    };
    return createTerrainMesh(texture, heightmap, stretchSize, maxHeight, makeTexture, maxVertexBlockSize,
                             debugBorders);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_GEOMETRY_CREATOR_H
