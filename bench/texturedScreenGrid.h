// The textured grid the driver benchmarks draw: quads over the whole screen in the identity
// view, and a checker texture repeated once per quad.
#ifndef TARN_BENCH_TEXTURED_SCREEN_GRID_H
#define TARN_BENCH_TEXTURED_SCREEN_GRID_H

#include <vector>

#include "engine/video/CImage.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace bench {

// columns x rows quads, where -1 .. 1 spans the screen; two triangles a quad.
inline void screenGrid(u32 columns, u32 rows, std::vector<video::S3DVertex>& vertices, std::vector<u16>& indices)
{
    for (u32 row = 0; row <= rows; ++row)
        for (u32 column = 0; column <= columns; ++column)
            vertices.push_back(video::S3DVertex((f32)column / columns * 2.0f - 1.0f, 1.0f - (f32)row / rows * 2.0f,
                                                0.5f, 0, 0, -1, video::SColor(255, 255, 200, 150), (f32)column,
                                                (f32)row));
    for (u32 row = 0; row < rows; ++row) {
        for (u32 column = 0; column < columns; ++column) {
            const u16 topLeft = (u16)(row * (columns + 1) + column);
            const u16 bottomLeft = (u16)(topLeft + columns + 1);
            indices.insert(indices.end(), {topLeft, (u16)(topLeft + 1), bottomLeft, (u16)(topLeft + 1),
                                           (u16)(bottomLeft + 1), bottomLeft});
        }
    }
}

// The texel at (x, y) of a checker of 8-pixel squares.
inline video::SColor checkerTexel(s32 x, s32 y)
{
    return ((x ^ y) & 8) ? video::SColor(255, 240, 240, 240) : video::SColor(255, 40, 90, 160);
}

// A side x side checker, added to the driver's texture cache.
inline video::ITexture* checkerTexture(video::IVideoDriver* driver, s32 side)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, {side, side});
    for (s32 y = 0; y < side; ++y)
        for (s32 x = 0; x < side; ++x)
            image->setPixel((u32)x, (u32)y, checkerTexel(x, y));
    video::ITexture* texture = driver->addTexture("checker", image);
    image->drop();
    return texture;
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_TEXTURED_SCREEN_GRID_H
