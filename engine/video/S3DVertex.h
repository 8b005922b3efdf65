// Vertex records. Vertex arrays reach the drivers and the document reader as raw memory,
// so the layouts (36, 44 and 60 bytes) are fixed.
#ifndef TARN_VIDEO_S3D_VERTEX_H
#define TARN_VIDEO_S3D_VERTEX_H

#include <cstddef>

#include "engine/core/position2d.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {

enum E_VERTEX_TYPE
{
    EVT_STANDARD = 0,
    EVT_2TCOORDS,
    EVT_TANGENTS
};

struct S3DVertex
{
    S3DVertex() {}

    S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor color, f32 tu, f32 tv)
        : Pos(x, y, z), Normal(nx, ny, nz), Color(color), TCoords(tu, tv)
    {
    }

    core::vector3df Pos;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
};

// The default constructor sets every float to 0 and leaves Color unset.
struct S3DVertex2TCoords : public S3DVertex
{
    S3DVertex2TCoords() {}

    core::vector2df TCoords2;
};

struct S3DVertexTangents : public S3DVertex
{
    S3DVertexTangents() {}

    core::vector3df Tangent;
    core::vector3df Binormal;
};

// Screen-space vertex of the first software renderer.
struct S2DVertex
{
    // Pixel position.
    core::position2d<s32> Pos;
    // Fixed point.
    core::position2d<s32> TCoords;
    u16 ZValue;
    // A1R5G5B5.
    u16 Color;
};

static_assert(sizeof(S3DVertex) == 36, "S3DVertex is read as 36 raw bytes");
static_assert(sizeof(S3DVertex2TCoords) == 44, "S3DVertex2TCoords is read as 44 raw bytes");
static_assert(sizeof(S3DVertexTangents) == 60, "S3DVertexTangents is read as 60 raw bytes");
static_assert(offsetof(S3DVertex, Normal) == 12 && offsetof(S3DVertex, Color) == 24
                  && offsetof(S3DVertex, TCoords) == 28,
              "S3DVertex field offsets");

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_S3D_VERTEX_H
