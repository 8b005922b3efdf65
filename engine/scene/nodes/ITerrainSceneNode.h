// A height-field terrain drawn with a level of detail per square patch. Its grid is loaded
// from a height-map image or RAW samples; the node answers height queries and hands out
// patch triangles to its triangle selector. Position, rotation and scale move the grid
// itself, not the node's own transformation.
#ifndef TARN_SCENE_I_TERRAIN_SCENE_NODE_H
#define TARN_SCENE_I_TERRAIN_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace io {
class IReadFile;
} // namespace io

namespace scene {

class IDynamicMeshBuffer;
class IMesh;

class ITerrainSceneNode : public ISceneNode
{
public:
    ITerrainSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                      const core::vector3df& rotation, const core::vector3df& scale)
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }

    // The world box of patch (px, pz); both lie in 0 to the patch count per side - 1.
    virtual const core::aabbox3df& getPatchBoundingBox(s32 px, s32 pz) const = 0;
    // The number of indices the last rebuild wrote.
    virtual u32 getIndexCount() const = 0;
    // The full-resolution grid in local coordinates.
    virtual IMesh* getMesh() = 0;
    // The draw buffer: the grid in world space with this frame's indices.
    virtual IDynamicMeshBuffer* getRenderBuffer() = 0;
    // Writes the whole terrain at one level (local coordinates) into an empty target.
    virtual void fillBufferForLOD(IDynamicMeshBuffer& target, s32 level) = 0;
    // Writes the triangle indices of patch (px, pz) at level (-1: its current level) and
    // returns their number; -1 for a bad argument, -2 for a patch that is not visible.
    virtual s32 getPatchIndices(core::array<u32>& indices, s32 px, s32 pz, s32 level = -1) = 0;
    // Every patch's level in patch order; returns the count.
    virtual s32 getPatchLODs(core::array<s32>& levels) = 0;
    virtual void setPatchLOD(s32 px, s32 pz, s32 level) = 0;
    virtual const core::vector3df& getCenter() const = 0;
    // The terrain height at world (x, z); -999999.9 outside the grid.
    virtual f32 getHeight(f32 x, f32 z) const = 0;
    virtual void setCameraMoveThreshold(f32 threshold) = 0;
    // Degrees.
    virtual void setCameraTurnThreshold(f32 threshold) = 0;
    // Makes every index rebuild refresh the node's terrain triangle selector.
    virtual void setSelectorUpdateFlag(bool refresh) = 0;
    // Stores distance squared as the distance from which the level applies and stops the
    // automatic distances for good; false for a level out of range or before a load.
    virtual bool setLODDistance(s32 level, f64 distance) = 0;
    virtual void setTextureScales(f32 scale1, f32 scale2) = 0;
    // Loads the grid from an image: one vertex per pixel column, heights from the grey value.
    virtual bool loadHeightMap(io::IReadFile* file, video::SColor vertexColour = video::SColor(255, 255, 255, 255),
                               s32 smoothPasses = 0) = 0;
    // Loads the grid from little-endian samples; width 0 takes the largest square the file
    // holds.
    virtual bool loadRawHeightMap(io::IReadFile* file, s32 bitsPerPixel = 16, bool signedData = false,
                                  bool floatData = false, s32 width = 0,
                                  video::SColor vertexColour = video::SColor(255, 255, 255, 255),
                                  s32 smoothPasses = 0) = 0;
    // The number of patches along one side of the grid.
    virtual s32 getPatchCountPerSide() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_TERRAIN_SCENE_NODE_H
