// The quad the driver tests draw: facing a camera that looks down +z.
#ifndef TARN_TESTS_VIDEO_FACING_QUAD_H
#define TARN_TESTS_VIDEO_FACING_QUAD_H

#include "engine/video/IVideoDriver.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace video {
namespace test {

// x and y from -half to half at depth z; texture coordinates 0 .. 1, v growing downward.
inline void drawFacingQuad(IVideoDriver* driver, f32 half, f32 z, SColor color)
{
    const S3DVertex vertices[4] = {
        S3DVertex(-half, -half, z, 0, 0, -1, color, 0, 1), S3DVertex(half, -half, z, 0, 0, -1, color, 1, 1),
        S3DVertex(half, half, z, 0, 0, -1, color, 1, 0), S3DVertex(-half, half, z, 0, 0, -1, color, 0, 0)};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    driver->drawIndexedTriangleList(vertices, 4, indices, 2);
}

} // namespace test
} // namespace video
} // namespace tarn

#endif // TARN_TESTS_VIDEO_FACING_QUAD_H
