#include "engine/scene/meshes/CGeometryCreator.h"

#include <cmath>
#include <cstdio>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnTimer.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/meshTriangles.h"
#include "engine/video/CImage.h"

namespace tarn {
namespace scene {

namespace {

const f32 TWO_PI = 6.2831855f;

// The number of vertices 16-bit indices can name.
const u32 MAX_16BIT_VERTICES = MAX_16BIT_INDEX + 1;

// Vertex colour of the sphere: white with alpha 100.
const video::SColor SPHERE_COLOUR(0x64FFFFFF);

// The new mesh takes the buffer; the mesh's box is recalculated from it.
SMesh* meshOf(SMeshBuffer* buffer)
{
    SMesh* mesh = new SMesh;
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

void addTriangle(SMeshBuffer* buffer, u32 a, u32 b, u32 c)
{
    buffer->Indices.push_back(static_cast<u16>(a));
    buffer->Indices.push_back(static_cast<u16>(b));
    buffer->Indices.push_back(static_cast<u16>(c));
}

// A vertex whose normal is its own normalised position.
void addRadialVertex(SMeshBuffer* buffer, const core::vector3df& pos, video::SColor colour, f32 u, f32 v)
{
    core::vector3df normal = pos;
    normal.normalize();
    buffer->Vertices.push_back(video::S3DVertex(pos.X, pos.Y, pos.Z, normal.X, normal.Y, normal.Z, colour, u, v));
}

// 0 counts as 1; a count whose vertices would pass the 16-bit range is lowered.
u32 boundedTesselation(u32 tesselation, u32 verticesPerStep, u32 extraVertices)
{
    const u32 largest = (MAX_16BIT_VERTICES - extraVertices) / verticesPerStep;
    return core::clamp(tesselation, 1u, largest);
}

// Raises the counts to 2 and keeps polyCountX x polyCountY within 32767, so every index
// fits in 16 bits. When both counts are large, lowering one by the rule leaves it below 2;
// it is then raised to 2 and the other lowered in its place.
void boundSphereCounts(u32& polyCountX, u32& polyCountY)
{
    const u32 limit = 32767;
    polyCountX = core::max_(polyCountX, 2u);
    polyCountY = core::max_(polyCountY, 2u);
    if (static_cast<u64>(polyCountX) * polyCountY > limit) {
        if (polyCountY < polyCountX)
            polyCountX = core::max_(limit / polyCountY, 1u) - 1;
        else
            polyCountY = limit / (polyCountX + 1);
    }
    if (polyCountX < 2) {
        polyCountX = 2;
        polyCountY = limit / (polyCountX + 1);
    }
    if (polyCountY < 2) {
        polyCountY = 2;
        polyCountX = limit / polyCountY - 1;
    }
}

void addSphereIndices(SMeshBuffer* buffer, u32 polyCountX, u32 polyCountY)
{
    const u32 pitch = polyCountX + 1;
    for (u32 ring = 0; ring + 1 < polyCountY; ++ring) {
        for (u32 x = 0; x < polyCountX; ++x) {
            const u32 c = ring * pitch + x;
            addTriangle(buffer, c + pitch, c, c + 1);
            addTriangle(buffer, c + pitch, c + 1, c + pitch + 1);
        }
    }
    const u32 top = pitch * polyCountY;
    const u32 bottom = top + 1;
    const u32 last = (polyCountY - 1) * pitch;
    for (u32 x = 0; x + 1 < polyCountX; ++x) {
        addTriangle(buffer, top, x + 1, x);
        addTriangle(buffer, last + x, last + x + 1, bottom);
    }
    addTriangle(buffer, top, polyCountX, polyCountX - 1);
    addTriangle(buffer, last + polyCountX - 1, last, bottom);
}

// u of a vertex on the first ring, from its normal and the ring's angle.
f32 firstRingU(const core::vector3df& normal, f32 sinAy)
{
    f32 u = 0.5f;
    if (normal.Y != -1.f && normal.Y != 1.f)
        u = std::acos(core::clamp(normal.X / sinAy, -1.f, 1.f)) / TWO_PI;
    if (normal.Z < 0.f)
        u = 1.f - u;
    return u;
}

void addSphereVertices(SMeshBuffer* buffer, f32 radius, u32 polyCountX, u32 polyCountY)
{
    const u32 pitch = polyCountX + 1;
    f32 ay = 0.f;
    for (u32 ring = 0; ring < polyCountY; ++ring) {
        ay += core::PI / polyCountY;
        const f32 sinAy = std::sin(ay);
        const u32 first = buffer->Vertices.size();
        for (u32 x = 0; x < polyCountX; ++x) {
            const f32 axz = x * TWO_PI / polyCountX;
            const core::vector3df pos(radius * std::cos(axz) * sinAy, radius * std::cos(ay),
                                      radius * std::sin(axz) * sinAy);
            addRadialVertex(buffer, pos, SPHERE_COLOUR, 0.f, ay / core::PI);
            video::S3DVertex& vertex = buffer->Vertices.getLast();
            vertex.TCoords.X = ring == 0 ? firstRingU(vertex.Normal, sinAy)
                                         : buffer->Vertices[first + x - pitch].TCoords.X;
        }
        // The seam vertex closes the texture: the ring's first vertex with u = 1.
        video::S3DVertex seam = buffer->Vertices[first];
        seam.TCoords.X = 1.f;
        buffer->Vertices.push_back(seam);
    }
    buffer->Vertices.push_back(video::S3DVertex(0, radius, 0, 0, 1, 0, SPHERE_COLOUR, 0.5f, 0.f));
    buffer->Vertices.push_back(video::S3DVertex(0, -radius, 0, 0, -1, 0, SPHERE_COLOUR, 0.5f, 1.f));
}

// The cylinder's side: quads between the bottom (even) and top (odd) ring vertices.
void addCylinderSide(SMeshBuffer* buffer, u32 n)
{
    for (u32 k = 0; k + 4 <= n; k += 2) {
        addTriangle(buffer, k + 2, k, k + 1);
        addTriangle(buffer, k + 2, k + 1, k + 3);
    }
    addTriangle(buffer, 0, n - 2, n - 1);
    addTriangle(buffer, 0, n - 1, 1);
}

void closeCylinderBottom(SMeshBuffer* buffer, u32 n, video::SColor colour)
{
    const u32 centre = buffer->Vertices.size();
    buffer->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, -1, 0, colour, 1.f, 1.f));
    for (u32 k = 0; k + 4 <= n; k += 2)
        addTriangle(buffer, centre, k, k + 2);
    addTriangle(buffer, centre, n - 2, 0);
}

void closeCylinderTop(SMeshBuffer* buffer, u32 n, f32 length, f32 oblique, video::SColor colour)
{
    const u32 centre = buffer->Vertices.size();
    buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0, 0, 1, 0, colour, 0.f, 0.f));
    for (u32 k = 0; k + 4 <= n; k += 2)
        addTriangle(buffer, k + 1, centre, k + 3);
    addTriangle(buffer, n - 1, centre, 1);
}

u32 heightOf(video::IImage* heightmap, u32 x, u32 y)
{
    const video::SColor pixel = heightmap->getPixel(x, y);
    return (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3;
}

// Where a terrain block lies in the height map and how many vertices it has.
struct STerrainBlock
{
    u32 X;
    u32 Y;
    u32 Width;
    u32 Height;
};

void addTerrainGrid(SMeshBuffer* buffer, const STerrainBlock& block, video::IImage* heightmap,
                    const core::dimension2d<f32>& stretchSize, f32 heightScale)
{
    buffer->Vertices.reallocate(block.Width * block.Height);
    for (u32 y = 0; y < block.Height; ++y) {
        for (u32 x = 0; x < block.Width; ++x) {
            const u32 mapX = block.X + x;
            const u32 mapY = block.Y + y;
            buffer->Vertices.push_back(video::S3DVertex(
                mapX * stretchSize.Width, heightOf(heightmap, mapX, mapY) * heightScale, mapY * stretchSize.Height,
                0, 0, 0, video::SColor(0xFFFFFFFF), (x + 0.5f) / block.Width, (y + 0.5f) / block.Height));
        }
    }
    for (u32 y = 0; y + 1 < block.Height; ++y) {
        for (u32 x = 0; x + 1 < block.Width; ++x) {
            const u32 c = y * block.Width + x;
            addTriangle(buffer, c, c + block.Width, c + 1);
            addTriangle(buffer, c + 1, c + block.Width, c + block.Width + 1);
        }
    }
    setFlatNormals(buffer);
}

// Cuts the block's part out of the terrain texture and puts it on layer 0.
void addTerrainTexture(SMeshBuffer* buffer, const STerrainBlock& block, video::IImage* texture,
                       const core::dimension2d<f32>& relation, const c8* name, const TerrainTextureMaker& makeTexture)
{
    const core::position2d<s32> pos(static_cast<s32>(std::floor(block.X * relation.Width)),
                                    static_cast<s32>(std::floor(block.Y * relation.Height)));
    const core::dimension2d<s32> size(static_cast<s32>(std::floor(block.Width * relation.Width)),
                                      static_cast<s32>(std::floor(block.Height * relation.Height)));
    video::IImage* image = new video::CImage(texture, pos, size);
    video::ITexture* made = makeTexture ? makeTexture(name, image) : nullptr;
    if (made) {
        buffer->Material.setTexture(0, made);
        c8 text[256];
        std::snprintf(text, sizeof(text), "Generated terrain texture (%dx%d): %s", made->getSize().Width,
                      made->getSize().Height, name);
        logText(text, LOG_INFORMATION);
    } else {
        logTextWithHint("Could not create terrain texture.", name, LOG_ERROR);
    }
    image->drop();
}

// The block size limited so that a block's vertices stay within the 16-bit range: only
// when the largest block actually cut would pass it are the sizes lowered. Both sizes
// still exceed borderSkip, so the blocks keep advancing.
core::dimension2d<u32> fittedBlockSize(const core::dimension2d<s32>& maxBlock, u32 mapWidth, u32 mapHeight,
                                       u32 borderSkip)
{
    core::dimension2d<u32> block(static_cast<u32>(maxBlock.Width), static_cast<u32>(maxBlock.Height));
    const u64 largest = static_cast<u64>(core::min_(block.Width, mapWidth)) * core::min_(block.Height, mapHeight);
    if (largest <= MAX_16BIT_VERTICES)
        return block;
    block.Width = core::min_(block.Width, MAX_16BIT_VERTICES / (borderSkip + 1));
    block.Height = core::min_(block.Height, MAX_16BIT_VERTICES / block.Width);
    return block;
}

} // namespace

SMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY)
{
    boundSphereCounts(polyCountX, polyCountY);
    SMeshBuffer* buffer = new SMeshBuffer;
    buffer->Vertices.reallocate((polyCountX + 1) * polyCountY + 2);
    buffer->Indices.reallocate(polyCountX * polyCountY * 6);
    addSphereIndices(buffer, polyCountX, polyCountY);
    addSphereVertices(buffer, radius, polyCountX, polyCountY);

    // The box of the poles and the equator's four extreme points.
    buffer->BoundingBox.reset(0, -radius, 0);
    buffer->BoundingBox.addInternalPoint(0, radius, 0);
    buffer->BoundingBox.addInternalPoint(radius, 0, 0);
    buffer->BoundingBox.addInternalPoint(-radius, 0, 0);
    buffer->BoundingBox.addInternalPoint(0, 0, radius);
    buffer->BoundingBox.addInternalPoint(0, 0, -radius);
    return meshOf(buffer);
}

SMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colour, bool closeTop,
                          f32 oblique, bool closeBottom)
{
    tesselation = boundedTesselation(tesselation, 4, 2);
    SMeshBuffer* buffer = new SMeshBuffer;
    buffer->Vertices.reallocate(4 * tesselation + 1 + (closeTop ? 1 : 0));
    buffer->Indices.reallocate((closeTop ? 24 : 18) * tesselation);

    const f32 half = core::PI / tesselation;
    const f32 halfU = 0.5f / tesselation;
    for (u32 i = 0; i < tesselation; ++i) {
        const f32 angle = i * TWO_PI / tesselation;
        const f32 u = static_cast<f32>(i) / tesselation;
        // A bottom and a top vertex at the angle, then both again half a step further.
        for (u32 step = 0; step < 2; ++step) {
            const f32 a = angle + step * half;
            const f32 x = radius * std::cos(a);
            const f32 z = radius * std::sin(a);
            const f32 ringU = u + step * halfU;
            addRadialVertex(buffer, core::vector3df(x, 0, z), colour, ringU, 0.f);
            addRadialVertex(buffer, core::vector3df(x + oblique, length, z), colour, ringU, 1.f);
        }
    }
    const u32 n = 4 * tesselation;
    addCylinderSide(buffer, n);
    if (closeBottom)
        closeCylinderBottom(buffer, n, colour);
    if (closeTop)
        closeCylinderTop(buffer, n, length, oblique, colour);
    buffer->recalculateBoundingBox();
    return meshOf(buffer);
}

SMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colourTop,
                      const video::SColor& colourBottom, f32 oblique, bool closeBottom)
{
    tesselation = boundedTesselation(tesselation, 2, 2);
    SMeshBuffer* buffer = new SMeshBuffer;
    const f32 half = core::PI / tesselation;
    for (u32 i = 0; i < tesselation; ++i) {
        const f32 angle = i * TWO_PI / tesselation;
        const f32 u = static_cast<f32>(i) / tesselation;
        addRadialVertex(buffer, core::vector3df(radius * std::cos(angle), 0, radius * std::sin(angle)), colourTop, u,
                        1.f);
        addRadialVertex(buffer,
                        core::vector3df(radius * std::cos(angle + half), 0, radius * std::sin(angle + half)),
                        colourTop, u + 0.5f / tesselation, 1.f);
    }
    const u32 m = 2 * tesselation;
    const u32 apex = buffer->Vertices.size();
    buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0, 0, 1, 0, colourTop, 0.f, 0.f));
    for (u32 i = 0; i + 1 < m; ++i)
        addTriangle(buffer, i, apex, i + 1);
    addTriangle(buffer, m - 1, apex, 0);

    if (closeBottom) {
        const u32 centre = buffer->Vertices.size();
        buffer->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, -1, 0, colourBottom, 0.f, 0.f));
        for (u32 i = 0; i + 1 < m; ++i)
            addTriangle(buffer, centre, i, i + 1);
        addTriangle(buffer, centre, m - 1, 0);
    }
    buffer->recalculateBoundingBox();
    return meshOf(buffer);
}

SMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                       f32 widthCylinder, f32 widthCone, video::SColor colourCylinder, video::SColor colourCone)
{
    SMesh* shaft =
        createCylinderMesh(widthCylinder, cylinderHeight, tesselationCylinder, colourCylinder, false, 0.f, true);
    SMesh* head = createConeMesh(widthCone, height - cylinderHeight, tesselationCone, colourCone, colourCylinder,
                                 0.f, true);
    for (u32 b = 0; b < head->getMeshBufferCount(); ++b) {
        IMeshBuffer* buffer = head->getMeshBuffer(b);
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            buffer->getPosition(i).Y += cylinderHeight;
        buffer->recalculateBoundingBox();
        shaft->addMeshBuffer(buffer);
    }
    head->drop();
    shaft->recalculateBoundingBox();
    return shaft;
}

SMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                           const video::SMaterial* material, f32 hillHeight, const core::dimension2d<f32>& countHills,
                           const core::dimension2d<f32>& textureRepeatCount)
{
    const u32 columns = tileCount.Width + 1;
    const u32 rows = tileCount.Height + 1;
    if (static_cast<u64>(columns) * rows > MAX_16BIT_VERTICES) {
        logText("Hill plane refused: too many tiles for 16-bit indices.", LOG_ERROR);
        SMesh* empty = new SMesh;
        empty->recalculateBoundingBox();
        return empty;
    }
    const f32 hillsW = countHills.Width < 0.01f ? 1.f : countHills.Width;
    const f32 hillsH = countHills.Height < 0.01f ? 1.f : countHills.Height;
    const f32 centreW = tileSize.Width * tileCount.Width / 2.f;
    const f32 centreH = tileSize.Height * tileCount.Height / 2.f;
    const f32 stepU = textureRepeatCount.Width / tileCount.Width;
    const f32 stepV = textureRepeatCount.Height / tileCount.Height;

    SMeshBuffer* buffer = new SMeshBuffer;
    buffer->Vertices.reallocate(columns * rows);
    for (u32 x = 0; x < columns; ++x) {
        for (u32 y = 0; y < rows; ++y) {
            video::S3DVertex vertex(x * tileSize.Width - centreW, 0, y * tileSize.Height - centreH, 0, 0, 0,
                                    video::SColor(0xFFFFFFFF), x * stepU, 1.f - y * stepV);
            if (hillHeight != 0.f)
                vertex.Pos.Y = hillHeight * std::sin(vertex.Pos.X * hillsW * core::PI / centreW)
                             * std::cos(vertex.Pos.Z * hillsH * core::PI / centreH);
            buffer->Vertices.push_back(vertex);
        }
    }
    buffer->Indices.reallocate(tileCount.Width * tileCount.Height * 6);
    for (u32 x = 0; x < tileCount.Width; ++x) {
        for (u32 y = 0; y < tileCount.Height; ++y) {
            const u32 o = x * rows + y;
            addTriangle(buffer, o, o + 1, o + rows);
            addTriangle(buffer, o + 1, o + rows + 1, o + rows);
        }
    }
    setFlatNormals(buffer);
    if (material)
        buffer->Material = *material;
    buffer->recalculateBoundingBox();
    return meshOf(buffer);
}

SMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap, const core::dimension2d<f32>& stretchSize,
                         f32 maxHeight, const TerrainTextureMaker& makeTexture,
                         const core::dimension2d<s32>& maxVertexBlockSize, bool debugBorders)
{
    if (!texture || !heightmap)
        return nullptr;
    // Without debug borders neighbouring blocks share one row or column of vertices.
    const s32 borderSkip = debugBorders ? 0 : 1;
    if (maxVertexBlockSize.Width <= borderSkip || maxVertexBlockSize.Height <= borderSkip) {
        logText("Terrain mesh refused: the block size must exceed the shared border.", LOG_ERROR);
        return nullptr;
    }
    const f32 heightScale = maxHeight / 255.f;
    const core::dimension2d<s32>& mapSize = heightmap->getDimension();
    const core::dimension2d<s32>& textureSize = texture->getDimension();
    const core::dimension2d<f32> relation(static_cast<f32>(textureSize.Width) / mapSize.Width,
                                          static_cast<f32>(textureSize.Height) / mapSize.Height);
    const u32 seconds = getRealTime() / 1000;
    const u32 mapWidth = static_cast<u32>(core::max_(mapSize.Width, 0));
    const u32 mapHeight = static_cast<u32>(core::max_(mapSize.Height, 0));
    const core::dimension2d<u32> blockSize = fittedBlockSize(maxVertexBlockSize, mapWidth, mapHeight, borderSkip);

    SMesh* mesh = new SMesh;
    for (u32 blockY = 0; blockY < mapHeight; blockY += blockSize.Height - borderSkip) {
        for (u32 blockX = 0; blockX < mapWidth; blockX += blockSize.Width - borderSkip) {
            const STerrainBlock block = {blockX, blockY, core::min_(blockSize.Width, mapWidth - blockX),
                                         core::min_(blockSize.Height, mapHeight - blockY)};
            SMeshBuffer* buffer = new SMeshBuffer;
            buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
            addTerrainGrid(buffer, block, heightmap, stretchSize, heightScale);
            if (!buffer->Vertices.empty()) {
                c8 name[64];
                std::snprintf(name, sizeof(name), "terrain%u_%u", seconds, mesh->getMeshBufferCount());
                addTerrainTexture(buffer, block, texture, relation, name, makeTexture);
            }
            buffer->recalculateBoundingBox();
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace scene
} // namespace tarn
