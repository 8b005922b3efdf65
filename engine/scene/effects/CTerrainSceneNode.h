// The engine's terrain node (geo-mipmapping). The grid lives twice: in local coordinates in
// a full-resolution mesh, and transformed to world space in the draw buffer. The grid is cut
// into square patches that share their border vertices; whenever the camera has moved or
// turned far enough each visible patch gets a level of detail from its distance, and every
// frame the draw buffer's indices are rebuilt in place from those levels, an edge shared
// with a coarser neighbour using only the neighbour's vertices so that no crack opens.
#ifndef TARN_SCENE_C_TERRAIN_SCENE_NODE_H
#define TARN_SCENE_C_TERRAIN_SCENE_NODE_H

#include "engine/core/tarnString.h"
#include "engine/scene/meshes/CDynamicMeshBuffer.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/meshes/SMesh.h"

namespace tarn {
namespace io {
class IFileSystem;
} // namespace io

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

struct STerrainPatch
{
    // -1: not visible.
    s32 Level = -1;
    core::aabbox3df PatchBounds;
    core::vector3df PatchCentre;
    // The neighbours that share the first row, the last row, the last and the first column.
    STerrainPatch* PrevX = nullptr;
    STerrainPatch* NextX = nullptr;
    STerrainPatch* NextZ = nullptr;
    STerrainPatch* PrevZ = nullptr;
};

struct STerrainGrid
{
    s32 GridSize = 0;
    core::vector3df Translation;
    core::vector3df Rotation;
    core::vector3df PivotPoint;
    core::vector3df Scaling;
    core::vector3df GridCentre;
    s32 PatchSide = 0;
    s32 PatchSteps = 0;
    s32 PatchesPerSide = 0;
    s32 LevelCount = 0;
    core::aabbox3df GridBounds;
    // Squared camera distance from which each level applies.
    core::array<f64> LevelDistances;
    core::array<STerrainPatch> PatchTable;
};

class CTerrainSceneNode : public ITerrainSceneNode
{
public:
    CTerrainSceneNode(ISceneNode* parent, ISceneManager* manager, io::IFileSystem* fileSystem, s32 id,
                      s32 maxLOD = 5, s32 patchSize = 17, const core::vector3df& position = core::vector3df(0, 0, 0),
                      const core::vector3df& rotation = core::vector3df(0, 0, 0),
                      const core::vector3df& scale = core::vector3df(1, 1, 1));
    ~CTerrainSceneNode() override;
    CTerrainSceneNode(const CTerrainSceneNode&) = delete;
    CTerrainSceneNode& operator=(const CTerrainSceneNode&) = delete;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Grid.GridBounds; }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return FullMesh->getMeshBufferCount(); }
    using ISceneNode::setPosition;
    using ISceneNode::setRotation;
    using ISceneNode::setScale;
    const core::vector3df& getScale() const override { return Grid.Scaling; }
    void setScale(const core::vector3df& scale) override;
    const core::vector3df& getRotation() const override { return Grid.Rotation; }
    void setRotation(const core::vector3df& rotation) override;
    const core::vector3df& getPosition() const override { return Grid.Translation; }
    void setPosition(const core::vector3df& position) override;
    E_SCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }
    // Reloads the height-map image by name with 4 levels and patch size 17.
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    const core::aabbox3df& getPatchBoundingBox(s32 px, s32 pz) const override;
    u32 getIndexCount() const override { return DrawIndexCount; }
    IMesh* getMesh() override { return FullMesh; }
    IDynamicMeshBuffer* getRenderBuffer() override { return DrawBuffer; }
    void fillBufferForLOD(IDynamicMeshBuffer& target, s32 level) override;
    s32 getPatchIndices(core::array<u32>& indices, s32 px, s32 pz, s32 level = -1) override;
    s32 getPatchLODs(core::array<s32>& levels) override;
    // Patches outside the grid are ignored.
    void setPatchLOD(s32 px, s32 pz, s32 level) override;
    const core::vector3df& getCenter() const override { return Grid.GridCentre; }
    f32 getHeight(f32 x, f32 z) const override;
    void setCameraMoveThreshold(f32 threshold) override { MoveThreshold = threshold; }
    void setCameraTurnThreshold(f32 threshold) override { TurnThreshold = threshold; }
    void setSelectorUpdateFlag(bool refresh) override { SelectorRefresh = refresh; }
    bool setLODDistance(s32 level, f64 distance) override;
    void setTextureScales(f32 scale1, f32 scale2) override;
    bool loadHeightMap(io::IReadFile* file, video::SColor vertexColour = video::SColor(255, 255, 255, 255),
                       s32 smoothPasses = 0) override;
    bool loadRawHeightMap(io::IReadFile* file, s32 bitsPerPixel = 16, bool signedData = false, bool floatData = false,
                          s32 width = 0, video::SColor vertexColour = video::SColor(255, 255, 255, 255),
                          s32 smoothPasses = 0) override;
    s32 getPatchCountPerSide() const override { return Grid.PatchesPerSide; }

    // Clears the pivot-follows-centre rule; the grid turns about the new pivot from the next
    // change of its transformation on.
    virtual void setPivotPoint(const core::vector3df& pivot);
    // Chooses the patch levels when the camera has moved, turned or zoomed past its
    // thresholds (or an update is forced).
    virtual void updatePatchLevels();
    // Rewrites the draw buffer's indices from the patch levels.
    virtual void updateDrawIndices();

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // Creates the new full-resolution buffer and switches both buffers to the index width its
    // vertex count needs.
    CDynamicMeshBuffer* startGrid(s32 gridSize);
    // Smooths, computes normals, copies the grid into the draw buffer and builds the patches.
    void finishGrid(CDynamicMeshBuffer* grid, s32 smoothPasses);
    void clearFullMesh();
    bool hasGrid() const { return FullMesh->getMeshBufferCount() > 0; }
    CDynamicMeshBuffer* fullBuffer() const { return static_cast<CDynamicMeshBuffer*>(FullMesh->getMeshBuffer(0)); }
    bool isPatchInGrid(s32 px, s32 pz) const;

    void smoothHeights(IMeshBuffer* grid, s32 passes) const;
    void computeNormals(IMeshBuffer* grid) const;
    void buildPatches();
    void updatePatchBounds();
    void applyGridTransform();
    void computeLevelDistances();
    void drawDebugData(video::IVideoDriver* driver);

    // Writes the indices of every visible patch at its level; their number.
    template <class TIndex>
    u32 writeVisiblePatches(TIndex* out) const;

    STerrainGrid Grid;
    SMesh* FullMesh;
    CDynamicMeshBuffer* DrawBuffer;
    u32 DrawIndexCount;
    bool SelectorRefresh;
    bool DistancesFixed;
    bool PivotIsCentre;
    bool ForceUpdate;
    core::vector3df LastCameraPosition;
    core::vector3df LastCameraAngles;
    f32 LastCameraFOV;
    f32 MoveThreshold;
    f32 TurnThreshold;
    f32 FOVThreshold;
    f32 TextureScale1;
    f32 TextureScale2;
    core::stringc HeightmapName;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TERRAIN_SCENE_NODE_H
