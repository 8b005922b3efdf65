// Curved surfaces of the level mesh: control grids cut into 3 x 3 sub-patches, each
// evaluated as a biquadratic Bezier patch in double precision.
#include "engine/scene/effects/CQ3LevelMesh.h"

#include <cmath>

namespace tarn {
namespace scene {

namespace {

const u32 PatchBufferVertexLimit = MAX_16BIT_INDEX + 1;

video::S3DVertex2TCoords toEngineVertex(const CQ3LevelMesh::S3DVertex2TCoords_64& v)
{
    video::S3DVertex2TCoords out;
    out.Pos.set(std::floor(static_cast<f32>(v.Pos.X) + 0.5f), std::floor(static_cast<f32>(v.Pos.Y) + 0.5f),
                std::floor(static_cast<f32>(v.Pos.Z) + 0.5f));
    out.Normal.set(static_cast<f32>(v.Normal.X), static_cast<f32>(v.Normal.Y), static_cast<f32>(v.Normal.Z));
    out.Normal.normalize();
    out.Color = v.Color.toSColor();
    out.TCoords = core::vector2df(static_cast<f32>(v.TCoords.X), static_cast<f32>(v.TCoords.Y));
    out.TCoords2 = core::vector2df(static_cast<f32>(v.TCoords2.X), static_cast<f32>(v.TCoords2.Y));
    return out;
}

} // namespace

CQ3LevelMesh::S3DVertex2TCoords_64 CQ3LevelMesh::interpolateQuadratic(const S3DVertex2TCoords_64& first,
                                                                      const S3DVertex2TCoords_64& second,
                                                                      const S3DVertex2TCoords_64& third, f64 t)
{
    const f64 w0 = (1.0 - t) * (1.0 - t);
    const f64 w1 = 2.0 * t * (1.0 - t);
    const f64 w2 = t * t;
    S3DVertex2TCoords_64 out;
    out.Pos = first.Pos * w0 + second.Pos * w1 + third.Pos * w2;
    out.Normal = first.Normal * w0 + second.Normal * w1 + third.Normal * w2;
    out.TCoords = first.TCoords * w0 + second.TCoords * w1 + third.TCoords * w2;
    out.TCoords2 = first.TCoords2 * w0 + second.TCoords2 * w1 + third.TCoords2 * w2;

    const f32 c = core::clamp(static_cast<f32>(t), 0.0f, 1.0f);
    const f32 c0 = (1.0f - c) * (1.0f - c);
    const f32 c1 = 2.0f * c * (1.0f - c);
    const f32 c2 = c * c;
    out.Color = video::SColorf(c0 * first.Color.r + c1 * second.Color.r + c2 * third.Color.r,
                               c0 * first.Color.g + c1 * second.Color.g + c2 * third.Color.g,
                               c0 * first.Color.b + c1 * second.Color.b + c2 * third.Color.b,
                               c0 * first.Color.a + c1 * second.Color.a + c2 * third.Color.a);
    return out;
}

// Y and Z swapped, positions kept exact.
CQ3LevelMesh::S3DVertex2TCoords_64 CQ3LevelMesh::controlVertex(const SBSPVertex& vertex, bool useVertexColor) const
{
    S3DVertex2TCoords_64 out;
    out.Pos.set(vertex.Position[0], vertex.Position[2], vertex.Position[1]);
    core::vector3df normal(vertex.Normal[0], vertex.Normal[2], vertex.Normal[1]);
    normal.normalize();
    out.Normal.set(normal.X, normal.Y, normal.Z);
    out.TCoords = core::vector2d<f64>(vertex.TexCoord[0], vertex.TexCoord[1]);
    out.TCoords2 = core::vector2d<f64>(vertex.LightmapCoord[0], vertex.LightmapCoord[1]);
    if (useVertexColor)
        out.Color = video::SColorf(core::min_(vertex.Color[0] * 4, 255) / 255.0f,
                                   core::min_(vertex.Color[1] * 4, 255) / 255.0f,
                                   core::min_(vertex.Color[2] * 4, 255) / 255.0f,
                                   core::min_(vertex.Color[3] * 4, 255) / 255.0f);
    else
        out.Color = video::SColorf(1.0f, 1.0f, 1.0f, 1.0f);
    return out;
}

// A face whose sub-patches would carry the buffer past 65,536 vertices is left out.
void CQ3LevelMesh::buildPatchFace(tLevelBuffer* buffer, const SBSPFace& face, s32 level, bool useVertexColor)
{
    const s32 width = face.PatchSize[0];
    const s32 height = face.PatchSize[1];
    const s32 rows = (height - 1) / 2;
    const s32 columns = (width - 1) / 2;
    if (rows <= 0 || columns <= 0 || level <= 0)
        return;
    const u64 side = static_cast<u64>(level) + 1;
    if (buffer->Vertices.size() + static_cast<u64>(rows) * columns * side * side > PatchBufferVertexLimit)
        return;

    core::array<S3DVertex2TCoords_64> grid;
    grid.reallocate(static_cast<u32>(width * height));
    for (s32 v = 0; v < width * height; ++v)
        grid.push_back(controlVertex(Vertices[face.FirstVertex + v], useVertexColor));

    Patch.Target = new tLevelBuffer;
    for (s32 j = 0; j < rows; ++j)
        for (s32 k = 0; k < columns; ++k) {
            for (s32 row = 0; row < 3; ++row)
                for (s32 column = 0; column < 3; ++column)
                    Patch.Grid[row * 3 + column] = grid[static_cast<u32>((2 * j + row) * width + 2 * k + column)];
            Patch.evaluate(level);
        }

    const u32 offset = buffer->Vertices.size();
    for (u32 i = 0; i < Patch.Target->Vertices.size(); ++i)
        buffer->Vertices.push_back(Patch.Target->Vertices[i]);
    for (u32 i = 0; i < Patch.Target->Indices.size(); ++i)
        buffer->Indices.push_back(static_cast<u16>(Patch.Target->Indices[i] + offset));
    Patch.Target->drop();
    Patch.Target = nullptr;
}

void CQ3LevelMesh::SBezierPatch::evaluate(s32 level)
{
    const f64 step = static_cast<f64>(1.0f / static_cast<f32>(level));
    for (u32 c = 0; c < 3; ++c) {
        Strips[c].set_used(static_cast<u32>(level) + 1);
        for (s32 j = 0; j <= level; ++j)
            Strips[c][static_cast<u32>(j)] = interpolateQuadratic(Grid[c], Grid[c + 3], Grid[c + 6], j * step);
    }

    const u32 base = Target->Vertices.size();
    for (s32 j = 0; j <= level; ++j)
        for (s32 i = 0; i <= level; ++i)
            Target->Vertices.push_back(toEngineVertex(interpolateQuadratic(
                Strips[0][static_cast<u32>(j)], Strips[1][static_cast<u32>(j)], Strips[2][static_cast<u32>(j)],
                i * step)));

    const u32 side = static_cast<u32>(level) + 1;
    for (u32 c = 0; c < static_cast<u32>(level); ++c)
        for (u32 r = 0; r < static_cast<u32>(level); ++r) {
            const u32 n = base + r * side + c;
            const u16 corner[] = {static_cast<u16>(n), static_cast<u16>(n + side), static_cast<u16>(n + side + 1),
                                  static_cast<u16>(n + 1)};
            const u16 triangles[] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
            for (u16 index : triangles)
                Target->Indices.push_back(index);
        }
}

} // namespace scene
} // namespace tarn
