#include "engine/scene/effects/CTerrainSceneNode.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/SViewFrustum.h"
#include "engine/scene/collision/CTerrainTriangleSelector.h"
#include "engine/scene/nodes/meshDebugDrawing.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const f32 Unset = -99999.9f;
// The largest grid side loaded: a wider map (a hostile one-pixel-high image, say) would ask
// for billions of vertices.
const s32 MaxGridSide = 4097;
const f32 OutsideHeight = -999999.9f;

// The highest level a patch side supports; other sides keep the level count they are given.
s32 levelLimit(s32 patchSide)
{
    switch (patchSide) {
    case 9:
        return 3;
    case 17:
        return 4;
    case 33:
        return 5;
    case 65:
        return 6;
    case 129:
        return 7;
    default:
        return -1;
    }
}

// Grid steps per quad at a level; any level past the largest patch walks one quad.
s32 levelStep(s32 level)
{
    return 1 << core::clamp(level, 0, 30);
}

// One patch's walk at a level: its first vertex, its step and, for each edge shared with a
// coarser neighbour, the mask that pulls a point on that edge down to the neighbour's step
// (every bit set along the other edges).
class CPatchWalk
{
public:
    CPatchWalk(const STerrainGrid& grid, s32 px, s32 pz, s32 level)
        : Steps(grid.PatchSteps), GridSize(grid.GridSize), Step(levelStep(level)),
          Corner(static_cast<u32>((px * grid.GridSize + pz) * grid.PatchSteps))
    {
        const STerrainPatch& patch = grid.PatchTable[static_cast<u32>(px * grid.PatchesPerSide + pz)];
        PrevX = edgeMask(patch.PrevX, patch.Level);
        NextX = edgeMask(patch.NextX, patch.Level);
        PrevZ = edgeMask(patch.PrevZ, patch.Level);
        NextZ = edgeMask(patch.NextZ, patch.Level);
    }

    // Calls emit with the six indices of every quad, in the order of the draw buffer.
    template <class TEmit>
    void walk(TEmit& emit) const
    {
        // Without a coarser neighbour and with steps that end on the patch's edge, no point
        // moves.
        const bool unmoved = (PrevX & NextX & PrevZ & NextZ) == ~0 && Steps % Step == 0;
        for (s32 sx = 0; sx < Steps; sx += Step) {
            // Quads off the patch's edges need neither stitching nor clamping.
            const bool innerRow = unmoved || (sx > 0 && sx + Step < Steps);
            for (s32 sz = 0; sz < Steps; sz += Step) {
                if (innerRow && (unmoved || (sz > 0 && sz + Step < Steps))) {
                    const u32 origin = Corner + static_cast<u32>(sx * GridSize + sz);
                    const u32 alongX = origin + static_cast<u32>(Step * GridSize);
                    emitQuad(emit, origin, alongX, origin + static_cast<u32>(Step), alongX + static_cast<u32>(Step));
                } else {
                    emitQuad(emit, index(sx, sz), index(sx + Step, sz), index(sx, sz + Step),
                             index(sx + Step, sz + Step));
                }
            }
        }
    }

private:
    static s32 edgeMask(const STerrainPatch* neighbour, s32 level)
    {
        return neighbour && neighbour->Level > level ? ~(levelStep(neighbour->Level) - 1) : ~0;
    }

    // A quad's two triangles from its corners (sx, sz), (sx + step, sz), (sx, sz + step) and
    // (sx + step, sz + step).
    template <class TEmit>
    static void emitQuad(TEmit& emit, u32 origin, u32 alongX, u32 alongZ, u32 opposite)
    {
        emit(alongX);
        emit(origin);
        emit(opposite);
        emit(opposite);
        emit(origin);
        emit(alongZ);
    }

    // The grid index of the point sx steps along X and sz along Z: on an edge shared with a
    // coarser neighbour it moves onto the neighbour's vertices, and past the patch (a step of a
    // coarse level overshoots) it is clamped to the patch's edge.
    u32 index(s32 sx, s32 sz) const
    {
        if (sx == 0)
            sz &= PrevX;
        else if (sx == Steps)
            sz &= NextX;
        if (sz == 0)
            sx &= PrevZ;
        else if (sz == Steps)
            sx &= NextZ;
        sx = sx > Steps ? Steps : sx;
        sz = sz > Steps ? Steps : sz;
        return Corner + static_cast<u32>(sx * GridSize + sz);
    }

    s32 Steps;
    s32 GridSize;
    s32 Step;
    u32 Corner;
    s32 PrevX;
    s32 NextX;
    s32 PrevZ;
    s32 NextZ;
};

core::aabbox3df emptyBox()
{
    return core::aabbox3df(999999.9f, 999999.9f, 999999.9f, -999999.9f, -999999.9f, -999999.9f);
}

// A grid vertex at (x, height, z) facing up, with both texture coordinates (u, v).
video::S3DVertex2TCoords gridVertex(s32 x, f32 height, s32 z, video::SColor colour, f32 u, f32 v)
{
    video::S3DVertex2TCoords vertex;
    vertex.Pos.set(static_cast<f32>(x), height, static_cast<f32>(z));
    vertex.Normal.set(0, 1, 0);
    vertex.Color = colour;
    vertex.TCoords = core::vector2df(u, v);
    vertex.TCoords2 = vertex.TCoords;
    return vertex;
}

video::S3DVertex2TCoords* verticesOf(IDynamicMeshBuffer* buffer)
{
    return static_cast<video::S3DVertex2TCoords*>(buffer->getVertexBuffer().pointer());
}

// Appends a full-resolution vertex to a store of any layout: the longer tangent layout gets
// the standard part and zeroes for the rest.
void appendVertex(IVertexBuffer& store, const video::S3DVertex2TCoords& vertex)
{
    if (store.getType() == video::EVT_TANGENTS) {
        video::S3DVertexTangents longer;
        static_cast<video::S3DVertex&>(longer) = vertex;
        store.push_back(longer);
    } else {
        store.push_back(vertex);
    }
}

// One RAW sample, little-endian, as a height; sizes other than 1, 2 and 4 bytes read 0.
f32 rawHeight(const u8* bytes, s32 bytesPerSample, bool signedData, bool floatData)
{
    u32 bits = 0;
    for (s32 i = bytesPerSample - 1; i >= 0 && bytesPerSample <= 4; --i)
        bits = (bits << 8) | bytes[i];
    if (floatData) {
        f32 value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    switch (bytesPerSample) {
    case 1:
        return signedData ? static_cast<f32>(static_cast<s8>(bits)) : static_cast<f32>(bits);
    case 2:
        return (signedData ? static_cast<f32>(static_cast<s16>(bits)) : static_cast<f32>(bits)) / 256.0f;
    case 4:
        return (signedData ? static_cast<f32>(static_cast<s32>(bits)) : static_cast<f32>(bits)) / 16777216.0f;
    default:
        return 0.0f;
    }
}

void logGenerated(s32 gridSize, u32 elapsedMs)
{
    c8 text[96];
    std::snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", gridSize, gridSize,
                  static_cast<f64>(elapsedMs) / 1000.0);
    logText(text, LOG_INFORMATION);
}

// One "Count: %d, Visible: %d" line a second for all terrains.
u32 LastCountLineTime = 0;

} // namespace

CTerrainSceneNode::CTerrainSceneNode(ISceneNode* parent, ISceneManager* manager, io::IFileSystem* fileSystem, s32 id,
                                     s32 maxLOD, s32 patchSize, const core::vector3df& position,
                                     const core::vector3df& rotation, const core::vector3df& scale)
    : ITerrainSceneNode(parent, manager, id, position, rotation, scale), FullMesh(new SMesh),
      DrawBuffer(new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_16BIT)), DrawIndexCount(0),
      SelectorRefresh(false), DistancesFixed(false), PivotIsCentre(true), ForceUpdate(false),
      LastCameraPosition(Unset, Unset, Unset), LastCameraAngles(Unset, Unset, Unset), LastCameraFOV(0.0f),
      MoveThreshold(10.0f), TurnThreshold(1.0f), FOVThreshold(0.1f), TextureScale1(1.0f), TextureScale2(1.0f),
      FileSystem(fileSystem)
{
    Grid.Translation = position;
    Grid.Rotation = rotation;
    Grid.Scaling = scale;
    Grid.PatchSide = patchSize;
    Grid.PatchSteps = patchSize - 1;
    Grid.LevelCount = maxLOD;
    Grid.GridBounds = core::aabbox3df(99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f);
    if (FileSystem)
        FileSystem->grab();
    setAutomaticCulling(EAC_OFF);
}

CTerrainSceneNode::~CTerrainSceneNode()
{
    if (FileSystem)
        FileSystem->drop();
    DrawBuffer->drop();
    FullMesh->drop();
}

video::SMaterial& CTerrainSceneNode::getMaterial(u32 index)
{
    return FullMesh->getMeshBuffer(index)->getMaterial();
}

// ---- loading ----------------------------------------------------------------------------------

void CTerrainSceneNode::clearFullMesh()
{
    for (u32 i = 0; i < FullMesh->MeshBuffers.size(); ++i)
        FullMesh->MeshBuffers[i]->drop();
    FullMesh->MeshBuffers.clear();
}

bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColour, s32 smoothPasses)
{
    // A patch needs two vertices a side.
    if (!file || Grid.PatchSide < 2)
        return false;
    clearFullMesh();
    const u32 startTime = getRealTime();

    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    video::IImage* image = driver ? driver->createImageFromFile(file) : nullptr;
    if (!image) {
        logText("Unable to load heightmap.", LOG_INFORMATION);
        return false;
    }
    const core::dimension2d<s32> size = image->getDimension();
    if (size.Width > MaxGridSide) {
        image->drop();
        return false;
    }
    HeightmapName = file->getFileName();
    CDynamicMeshBuffer* grid = startGrid(size.Width);
    IVertexBuffer& vertices = grid->getVertexBuffer();
    vertices.set_used(static_cast<u32>(size.Width) * static_cast<u32>(size.Width));
    video::S3DVertex2TCoords* out = verticesOf(grid);

    const f32 step = Grid.GridSize > 1 ? 1.0f / static_cast<f32>(Grid.GridSize - 1) : 0.0f;
    f32 u = 0.0f;
    for (s32 x = 0; x < Grid.GridSize; ++x, u += step) {
        f32 v = 0.0f;
        const s32 column = Grid.GridSize - 1 - x;
        for (s32 z = 0; z < Grid.GridSize; ++z, v += step) {
            f32 height = 0.0f;
            if (z < size.Height) {
                const video::SColor pixel = image->getPixel(static_cast<u32>(column), static_cast<u32>(z));
                height = 0.3f * pixel.getRed() + 0.59f * pixel.getGreen() + 0.11f * pixel.getBlue();
            }
            out[x * Grid.GridSize + z] = gridVertex(x, height, z, vertexColour, 1.0f - u, v);
        }
    }
    image->drop();
    finishGrid(grid, smoothPasses);
    logGenerated(Grid.GridSize, getRealTime() - startTime);
    return true;
}

bool CTerrainSceneNode::loadRawHeightMap(io::IReadFile* file, s32 bitsPerPixel, bool signedData, bool floatData,
                                         s32 width, video::SColor vertexColour, s32 smoothPasses)
{
    // Samples narrower than a byte, a negative width and patches of fewer than two vertices
    // a side are refused before anything changes.
    if (!file || (floatData && bitsPerPixel != 32) || bitsPerPixel < 8 || width < 0 || Grid.PatchSide < 2)
        return false;
    const u32 startTime = getVirtualTime();
    clearFullMesh();

    const s32 bytesPerSample = bitsPerPixel / 8;
    s32 gridSize = width;
    if (width != 0) {
        const s64 samplesLeft = static_cast<s64>(file->getSize() - file->getPos()) / bytesPerSample;
        if (samplesLeft < static_cast<s64>(width) * width) {
            logTextWithHint("Error reading heightmap RAW file", "File is too small.", LOG_INFORMATION);
            return false;
        }
    } else {
        gridSize = static_cast<s32>(std::floor(std::sqrt(static_cast<f64>(file->getSize() / bytesPerSample))));
    }
    if (gridSize > MaxGridSide)
        return false;

    // Samples of other sizes are not read: the grid stays flat.
    const bool readsSamples = bytesPerSample == 1 || bytesPerSample == 2 || bytesPerSample == 4;
    const s32 sampleBytes = readsSamples ? bytesPerSample : 0;
    core::array<u8> row(static_cast<u32>(gridSize * sampleBytes));
    row.set_used(static_cast<u32>(gridSize * sampleBytes));

    const s32 previousGridSize = Grid.GridSize;
    CDynamicMeshBuffer* grid = startGrid(gridSize);
    IVertexBuffer& vertices = grid->getVertexBuffer();
    vertices.reallocate(static_cast<u32>(gridSize) * static_cast<u32>(gridSize));
    const f32 step = gridSize > 1 ? 1.0f / static_cast<f32>(gridSize - 1) : 0.0f;
    f32 u = 0.0f;
    for (s32 x = 0; x < gridSize; ++x, u += step) {
        if (file->read(row.pointer(), row.size()) != static_cast<s32>(row.size())) {
            logText("Error reading heightmap RAW file.", LOG_INFORMATION);
            grid->drop();
            Grid.GridSize = previousGridSize;
            return false;
        }
        f32 v = 0.0f;
        for (s32 z = 0; z < gridSize; ++z, v += step) {
            const f32 height = readsSamples ? rawHeight(&row[static_cast<u32>(z * sampleBytes)], bytesPerSample,
                                                        signedData, floatData)
                                            : 0.0f;
            vertices.push_back(gridVertex(x, height, z, vertexColour, 1.0f - u, v));
        }
    }
    finishGrid(grid, smoothPasses);
    logGenerated(Grid.GridSize, getVirtualTime() - startTime);
    return true;
}

CDynamicMeshBuffer* CTerrainSceneNode::startGrid(s32 gridSize)
{
    Grid.GridSize = gridSize;
    const s32 limit = levelLimit(Grid.PatchSide);
    if (limit >= 0 && Grid.LevelCount > limit)
        Grid.LevelCount = limit;
    const u64 vertexCount = static_cast<u64>(gridSize) * static_cast<u64>(gridSize);
    const video::E_INDEX_TYPE indexType = vertexCount >= 65535 ? video::EIT_32BIT : video::EIT_16BIT;
    DrawBuffer->getIndexBuffer().setType(indexType);
    return new CDynamicMeshBuffer(video::EVT_2TCOORDS, indexType);
}

void CTerrainSceneNode::finishGrid(CDynamicMeshBuffer* grid, s32 smoothPasses)
{
    smoothHeights(grid, smoothPasses);
    computeNormals(grid);
    FullMesh->addMeshBuffer(grid);

    // The draw buffer starts as the grid scaled and moved; the rotation follows below.
    const u32 count = grid->getVertexCount();
    IVertexBuffer& drawn = DrawBuffer->getVertexBuffer();
    drawn.set_used(count);
    const video::S3DVertex2TCoords* source = verticesOf(grid);
    video::S3DVertex2TCoords* target = verticesOf(DrawBuffer);
    for (u32 i = 0; i < count; ++i) {
        target[i] = source[i];
        target[i].Pos = source[i].Pos * Grid.Scaling + Grid.Translation;
    }
    grid->drop();

    computeLevelDistances();
    buildPatches();
    updatePatchBounds();
    Grid.PivotPoint = Grid.GridCentre;
    setRotation(Grid.Rotation);

    const u32 patchSteps = static_cast<u32>(Grid.PatchSteps);
    const u32 patches = static_cast<u32>(Grid.PatchesPerSide);
    DrawBuffer->getIndexBuffer().set_used(patchSteps * patchSteps * patches * patches * 6);
    DrawBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CTerrainSceneNode::smoothHeights(IMeshBuffer* grid, s32 passes) const
{
    const s32 size = Grid.GridSize;
    for (s32 pass = 0; pass < passes; ++pass) {
        for (s32 x = 1; x < size - 1; ++x) {
            for (s32 z = 1; z < size - 1; ++z) {
                const u32 i = static_cast<u32>(x * size + z);
                const f64 sum = static_cast<f64>(grid->getPosition(i - 1).Y) + grid->getPosition(i + 1).Y
                    + grid->getPosition(i - size).Y + grid->getPosition(i + size).Y;
                grid->getPosition(i).Y = static_cast<f32>(sum * 0.25);
            }
        }
    }
}

void CTerrainSceneNode::computeNormals(IMeshBuffer* grid) const
{
    const s32 size = Grid.GridSize;
    const auto at = [grid, size](s32 x, s32 z) -> const core::vector3df& {
        return grid->getPosition(static_cast<u32>(x * size + z));
    };
    const auto face = [](const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
        return (b - a).crossProduct(c - a).normalize();
    };
    for (s32 x = 0; x < size; ++x) {
        for (s32 z = 0; z < size; ++z) {
            core::vector3df sum(0, 0, 0);
            bool any = false;
            if (x > 0 && z > 0) {
                sum += face(at(x - 1, z - 1), at(x - 1, z), at(x, z)) + face(at(x - 1, z - 1), at(x, z - 1), at(x, z));
                any = true;
            }
            if (x > 0 && z < size - 1) {
                sum += face(at(x - 1, z), at(x - 1, z + 1), at(x, z + 1)) + face(at(x - 1, z), at(x, z + 1), at(x, z));
                any = true;
            }
            if (x < size - 1 && z < size - 1) {
                sum += face(at(x, z + 1), at(x, z), at(x + 1, z + 1))
                    + face(at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
                any = true;
            }
            if (x < size - 1 && z > 0) {
                sum += face(at(x, z - 1), at(x, z), at(x + 1, z)) + face(at(x, z - 1), at(x + 1, z), at(x + 1, z - 1));
                any = true;
            }
            grid->getNormal(static_cast<u32>(x * size + z)) = any ? sum.normalize() : core::vector3df(0, 1, 0);
        }
    }
}

void CTerrainSceneNode::buildPatches()
{
    Grid.PatchesPerSide = Grid.GridSize > 0 ? (Grid.GridSize - 1) / Grid.PatchSteps : 0;
    Grid.PatchTable.clear();
    Grid.PatchTable.set_used(static_cast<u32>(Grid.PatchesPerSide * Grid.PatchesPerSide));
}

void CTerrainSceneNode::updatePatchBounds()
{
    Grid.GridBounds = emptyBox();
    const s32 perSide = Grid.PatchesPerSide;
    const video::S3DVertex2TCoords* vertices = verticesOf(DrawBuffer);
    for (s32 px = 0; px < perSide; ++px) {
        for (s32 pz = 0; pz < perSide; ++pz) {
            STerrainPatch& patch = Grid.PatchTable[static_cast<u32>(px * perSide + pz)];
            patch.Level = 0;
            patch.PatchBounds = emptyBox();
            for (s32 x = px * Grid.PatchSteps; x <= (px + 1) * Grid.PatchSteps; ++x)
                for (s32 z = pz * Grid.PatchSteps; z <= (pz + 1) * Grid.PatchSteps; ++z)
                    patch.PatchBounds.addInternalPoint(vertices[x * Grid.GridSize + z].Pos);
            Grid.GridBounds.addInternalPoint(patch.PatchBounds.MinEdge);
            Grid.GridBounds.addInternalPoint(patch.PatchBounds.MaxEdge);
            patch.PatchCentre = patch.PatchBounds.getCenter();
            STerrainPatch* first = Grid.PatchTable.pointer();
            patch.PrevX = px > 0 ? &first[(px - 1) * perSide + pz] : nullptr;
            patch.NextX = px < perSide - 1 ? &first[(px + 1) * perSide + pz] : nullptr;
            patch.PrevZ = pz > 0 ? &first[px * perSide + pz - 1] : nullptr;
            patch.NextZ = pz < perSide - 1 ? &first[px * perSide + pz + 1] : nullptr;
        }
    }
    Grid.GridCentre = Grid.GridBounds.getCenter();
    if (PivotIsCentre)
        Grid.PivotPoint = Grid.GridCentre;
}

// ---- transformation ---------------------------------------------------------------------------

void CTerrainSceneNode::setScale(const core::vector3df& scale)
{
    Grid.Scaling = scale;
    applyGridTransform();
    ForceUpdate = true;
}

void CTerrainSceneNode::setRotation(const core::vector3df& rotation)
{
    Grid.Rotation = rotation;
    applyGridTransform();
    ForceUpdate = true;
}

void CTerrainSceneNode::setPosition(const core::vector3df& position)
{
    Grid.Translation = position;
    applyGridTransform();
    ForceUpdate = true;
}

void CTerrainSceneNode::setPivotPoint(const core::vector3df& pivot)
{
    PivotIsCentre = false;
    Grid.PivotPoint = pivot;
}

void CTerrainSceneNode::applyGridTransform()
{
    if (!hasGrid())
        return;
    core::matrix4 rotation;
    rotation.setEulerRotationRadians(Grid.Rotation * core::DEGTORAD);
    const video::S3DVertex2TCoords* source = verticesOf(fullBuffer());
    video::S3DVertex2TCoords* target = verticesOf(DrawBuffer);
    const u32 count = fullBuffer()->getVertexCount();
    for (u32 i = 0; i < count; ++i) {
        core::vector3df p = source[i].Pos * Grid.Scaling + Grid.Translation - Grid.PivotPoint;
        rotation.inverseRotateVector(p);
        target[i].Pos = p + Grid.PivotPoint;
    }
    computeLevelDistances();
    updatePatchBounds();
    DrawBuffer->setDirty(EBT_VERTEX);
}

void CTerrainSceneNode::computeLevelDistances()
{
    if (DistancesFixed)
        return;
    Grid.LevelDistances.clear();
    const f64 base = static_cast<f64>(Grid.PatchSide) * Grid.PatchSide * Grid.Scaling.X * Grid.Scaling.Z;
    for (s32 i = 0; i < Grid.LevelCount; ++i) {
        const f64 factor = i + i / 2 + 1;
        Grid.LevelDistances.push_back(factor * factor * base);
    }
}

bool CTerrainSceneNode::setLODDistance(s32 level, f64 distance)
{
    DistancesFixed = true;
    // Before a load the list is still empty.
    if (level < 0 || static_cast<u32>(level) >= Grid.LevelDistances.size())
        return false;
    Grid.LevelDistances[static_cast<u32>(level)] = distance * distance;
    return true;
}

// ---- levels and indices -----------------------------------------------------------------------

void CTerrainSceneNode::onRegisterSceneNode()
{
    if (!IsVisible || !SceneManager->getActiveCamera())
        return;
    updatePatchLevels();
    updateDrawIndices();
    ISceneNode::onRegisterSceneNode();
    ForceUpdate = false;
}

void CTerrainSceneNode::updatePatchLevels()
{
    SceneManager->registerForPass(this, ERP_AUTOMATIC);
    const ICameraSceneNode* camera = SceneManager->getActiveCamera();
    const core::vector3df position = camera->getAbsolutePosition();
    const core::vector3df angles = (camera->getTarget() - position).getRotationTowards();
    const f32 fov = camera->getFOV();

    const core::vector3df moved = position - LastCameraPosition;
    const bool still = std::fabs(angles.X - LastCameraAngles.X) < TurnThreshold
        && std::fabs(angles.Y - LastCameraAngles.Y) < TurnThreshold && std::fabs(moved.X) < MoveThreshold
        && std::fabs(moved.Y) < MoveThreshold && std::fabs(moved.Z) < MoveThreshold
        && std::fabs(fov - LastCameraFOV) < FOVThreshold;
    if (still && !ForceUpdate)
        return;
    LastCameraPosition = position;
    LastCameraAngles = angles;
    LastCameraFOV = fov;

    const core::aabbox3df& visible = camera->getViewFrustum()->getBoundingBox();
    for (u32 i = 0; i < Grid.PatchTable.size(); ++i) {
        STerrainPatch& patch = Grid.PatchTable[i];
        if (!patch.PatchBounds.intersectsWithBox(visible)) {
            patch.Level = -1;
            continue;
        }
        const f32 distance = (position - patch.PatchCentre).getLengthSQ();
        if (Grid.LevelCount <= 0)
            continue;
        patch.Level = 0;
        for (s32 level = Grid.LevelCount - 1; level > 0; --level) {
            if (Grid.LevelDistances[static_cast<u32>(level)] <= distance) {
                patch.Level = level;
                break;
            }
        }
    }
}

template <class TIndex>
u32 CTerrainSceneNode::writeVisiblePatches(TIndex* out) const
{
    TIndex* const first = out;
    const auto emit = [&out](u32 index) { *out++ = static_cast<TIndex>(index); };
    for (s32 px = 0; px < Grid.PatchesPerSide; ++px) {
        for (s32 pz = 0; pz < Grid.PatchesPerSide; ++pz) {
            const s32 level = Grid.PatchTable[static_cast<u32>(px * Grid.PatchesPerSide + pz)].Level;
            if (level >= 0)
                CPatchWalk(Grid, px, pz, level).walk(emit);
        }
    }
    return static_cast<u32>(out - first);
}

void CTerrainSceneNode::updateDrawIndices()
{
    IIndexBuffer& store = DrawBuffer->getIndexBuffer();
    if (store.getType() == video::EIT_32BIT)
        DrawIndexCount = writeVisiblePatches(static_cast<u32*>(store.pointer()));
    else
        DrawIndexCount = writeVisiblePatches(static_cast<u16*>(store.pointer()));
    DrawBuffer->setDirty(EBT_INDEX);

    if (SelectorRefresh && TriangleSelector) {
        CTerrainTriangleSelector* selector = dynamic_cast<CTerrainTriangleSelector*>(TriangleSelector);
        if (selector)
            selector->rebuildFromTerrain(this, -1);
    }
}

bool CTerrainSceneNode::isPatchInGrid(s32 px, s32 pz) const
{
    return px >= 0 && pz >= 0 && px < Grid.PatchesPerSide && pz < Grid.PatchesPerSide;
}

const core::aabbox3df& CTerrainSceneNode::getPatchBoundingBox(s32 px, s32 pz) const
{
    // A patch outside the grid has the grid's box.
    if (!isPatchInGrid(px, pz))
        return Grid.GridBounds;
    return Grid.PatchTable[static_cast<u32>(px * Grid.PatchesPerSide + pz)].PatchBounds;
}

void CTerrainSceneNode::setPatchLOD(s32 px, s32 pz, s32 level)
{
    if (isPatchInGrid(px, pz))
        Grid.PatchTable[static_cast<u32>(px * Grid.PatchesPerSide + pz)].Level = level;
}

s32 CTerrainSceneNode::getPatchLODs(core::array<s32>& levels)
{
    levels.clear();
    for (u32 i = 0; i < Grid.PatchTable.size(); ++i)
        levels.push_back(Grid.PatchTable[i].Level);
    return static_cast<s32>(levels.size());
}

s32 CTerrainSceneNode::getPatchIndices(core::array<u32>& indices, s32 px, s32 pz, s32 level)
{
    if (!isPatchInGrid(px, pz) || level < -1 || level >= Grid.LevelCount)
        return -1;
    STerrainPatch& patch = Grid.PatchTable[static_cast<u32>(px * Grid.PatchesPerSide + pz)];
    if (level == -1 && patch.Level < 0)
        return -2;

    // At a given level every patch takes that level for the walk, so nothing is stitched.
    core::array<s32> saved;
    if (level >= 0) {
        getPatchLODs(saved);
        for (u32 i = 0; i < Grid.PatchTable.size(); ++i)
            Grid.PatchTable[i].Level = level;
    }
    indices.set_used(static_cast<u32>(Grid.PatchSide * Grid.PatchSide * 6));
    u32 count = 0;
    const auto emit = [&](u32 index) { indices[count++] = index; };
    CPatchWalk(Grid, px, pz, patch.Level).walk(emit);
    for (u32 i = 0; i < saved.size(); ++i)
        Grid.PatchTable[i].Level = saved[i];
    return static_cast<s32>(count);
}

void CTerrainSceneNode::fillBufferForLOD(IDynamicMeshBuffer& target, s32 level)
{
    if (!hasGrid())
        return;
    level = core::clamp(level, 0, Grid.LevelCount - 1);
    const CDynamicMeshBuffer* grid = fullBuffer();
    const video::S3DVertex2TCoords* source = verticesOf(const_cast<CDynamicMeshBuffer*>(grid));
    IVertexBuffer& vertices = target.getVertexBuffer();
    vertices.reallocate(grid->getVertexCount());
    for (u32 i = 0; i < grid->getVertexCount(); ++i)
        appendVertex(vertices, source[i]);

    IIndexBuffer& indices = target.getIndexBuffer();
    indices.setType(DrawBuffer->getIndexType());
    const auto emit = [&indices](u32 index) { indices.push_back(index); };
    for (s32 px = 0; px < Grid.PatchesPerSide; ++px)
        for (s32 pz = 0; pz < Grid.PatchesPerSide; ++pz)
            CPatchWalk(Grid, px, pz, level).walk(emit);
}

// ---- queries ----------------------------------------------------------------------------------

f32 CTerrainSceneNode::getHeight(f32 x, f32 z) const
{
    if (!hasGrid())
        return 0.0f;
    core::matrix4 rotation;
    rotation.setEulerRotationRadians(Grid.Rotation * core::DEGTORAD);
    core::vector3df p(x, 0, z);
    rotation.rotateVector(p);
    const f32 gx = (p.X - Grid.Translation.X) / Grid.Scaling.X;
    const f32 gz = (p.Z - Grid.Translation.Z) / Grid.Scaling.Z;
    const f32 size = static_cast<f32>(Grid.GridSize);
    if (!(gx >= 0.0f && gx < size && gz >= 0.0f && gz < size))
        return OutsideHeight;

    const s32 ix = static_cast<s32>(std::floor(gx));
    const s32 iz = static_cast<s32>(std::floor(gz));
    // The last row and column have no far vertex: the near one stands in for it.
    const s32 nextX = core::min_(ix + 1, Grid.GridSize - 1);
    const s32 nextZ = core::min_(iz + 1, Grid.GridSize - 1);
    const IMeshBuffer* grid = fullBuffer();
    const auto height = [&](s32 vx, s32 vz) { return grid->getPosition(static_cast<u32>(vx * Grid.GridSize + vz)).Y; };
    const f32 h00 = height(ix, iz);
    const f32 h01 = height(ix, nextZ);
    const f32 h10 = height(nextX, iz);
    const f32 h11 = height(nextX, nextZ);
    const f32 dx = gx - static_cast<f32>(ix);
    const f32 dz = gz - static_cast<f32>(iz);
    const f32 h = dz < dx ? h00 + dx * (h10 - h00) + dz * (h11 - h10) : h00 + dz * (h01 - h00) + dx * (h11 - h01);
    return h * Grid.Scaling.Y + Grid.Translation.Y;
}

void CTerrainSceneNode::setTextureScales(f32 scale1, f32 scale2)
{
    TextureScale1 = scale1;
    TextureScale2 = scale2;
    const f32 steps = Grid.GridSize > 1 ? static_cast<f32>(Grid.GridSize - 1) : 1.0f;
    const f32 step1 = scale1 / steps;
    const f32 step2 = scale2 / steps;
    video::S3DVertex2TCoords* vertices = verticesOf(DrawBuffer);
    const bool twoSets = DrawBuffer->getVertexType() == video::EVT_2TCOORDS;
    f32 u1 = 0.0f;
    f32 u2 = 0.0f;
    for (s32 x = 0; x < Grid.GridSize; ++x, u1 += step1, u2 += step2) {
        f32 v1 = 0.0f;
        f32 v2 = 0.0f;
        for (s32 z = 0; z < Grid.GridSize; ++z, v1 += step1, v2 += step2) {
            video::S3DVertex2TCoords& vertex = vertices[x * Grid.GridSize + z];
            vertex.TCoords = core::vector2df(1.0f - u1, v1);
            if (twoSets)
                vertex.TCoords2 = scale2 == 0.0f ? vertex.TCoords : core::vector2df(1.0f - u2, v2);
        }
    }
    DrawBuffer->setDirty(EBT_VERTEX);
}

// ---- drawing ----------------------------------------------------------------------------------

void CTerrainSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!IsVisible || !SceneManager->getActiveCamera() || !hasGrid() || !driver)
        return;

    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(fullBuffer()->getMaterial());
    IIndexBuffer& indices = DrawBuffer->getIndexBuffer();
    const u32 allocated = indices.allocated_size();
    indices.set_used(DrawIndexCount);
    driver->drawMeshBuffer(DrawBuffer);
    indices.set_used(allocated);

    if (DebugDataVisible)
        drawDebugData(driver);
}

void CTerrainSceneNode::drawDebugData(video::IVideoDriver* driver)
{
    video::SMaterial debugMaterial;
    debugMaterial.Lighting = false;
    driver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDD_BBOX)
        driver->draw3DBox(Grid.GridBounds, video::SColor(0xFFFFFFFF));
    s32 visible = 0;
    if (DebugDataVisible & EDD_BUFFER_BBOXES) {
        for (u32 i = 0; i < Grid.PatchTable.size(); ++i) {
            driver->draw3DBox(Grid.PatchTable[i].PatchBounds, video::SColor(0xFFFF0000));
            visible += Grid.PatchTable[i].Level >= 0;
        }
    }
    if (DebugDataVisible & EDD_NORMALS) {
        const IMesh* arrow = debugNormalArrow(SceneManager);
        if (arrow)
            drawNormalArrows(driver, arrow, DrawBuffer, AbsoluteTransformation);
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    }

    const u32 now = getRealTime();
    if (now - LastCountLineTime > 1000) {
        LastCountLineTime = now;
        c8 text[64];
        std::snprintf(text, sizeof(text), "Count: %d, Visible: %d", static_cast<s32>(Grid.PatchTable.size()),
                      visible);
        logText(text, LOG_INFORMATION);
    }
}

// ---- copies and attributes --------------------------------------------------------------------

ISceneNode* CTerrainSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager, ISceneChangeListener*)
{
    CTerrainSceneNode* copy = new CTerrainSceneNode(newParent ? newParent : Parent,
                                                    newManager ? newManager : SceneManager, FileSystem, ID, 4, 17,
                                                    Grid.Translation, Grid.Rotation, Grid.Scaling);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        io::IReadFile* file =
            FileSystem && HeightmapName.size() > 0 ? FileSystem->createAndOpenFile(HeightmapName.c_str()) : nullptr;
        if (file) {
            copy->loadHeightMap(file, video::SColor(0xFFFFFFFF), 0);
            file->drop();
        }
        copy->setTextureScales(TextureScale1, TextureScale2);
        for (u32 i = 0; i < FullMesh->getMeshBufferCount() && i < copy->FullMesh->getMeshBufferCount(); ++i)
            copy->FullMesh->getMeshBuffer(i)->getMaterial() = FullMesh->getMeshBuffer(i)->getMaterial();
        copy->DrawBuffer->getMaterial() = DrawBuffer->getMaterial();
    });
}

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addString("Heightmap", HeightmapName.c_str());
    out->addFloat("TextureScale1", TextureScale1);
    out->addFloat("TextureScale2", TextureScale2);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    const core::stringc name = in->getAttributeAsString("Heightmap");
    f32 scale1 = in->getAttributeAsFloat("TextureScale1");
    f32 scale2 = in->getAttributeAsFloat("TextureScale2");

    if (name.size() > 0 && name != HeightmapName) {
        io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(name.c_str()) : nullptr;
        if (file) {
            loadHeightMap(file, video::SColor(0xFFFFFFFF), 0);
            file->drop();
        } else {
            logTextWithHint("could not open heightmap", name.c_str(), LOG_INFORMATION);
        }
    }

    // A missing scale reads as 0 and means 1.
    scale1 = core::equals(scale1, 0.0f) ? 1.0f : scale1;
    scale2 = core::equals(scale2, 0.0f) ? 1.0f : scale2;
    if (!core::equals(scale1, TextureScale1) || !core::equals(scale2, TextureScale2))
        setTextureScales(scale1, scale2);

    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace tarn
