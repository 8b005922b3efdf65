// The vertex record of the Cinder renderer. The pipeline keeps each vertex as a pair of
// records: the clip-space form, then the projected form that the rasterizers read (screen
// x and y in pixels, w = 1/w, colour and texture coordinates multiplied by 1/w).
#ifndef TARN_VIDEO_SOFTWARE_S_CINDER_VERTEX_H
#define TARN_VIDEO_SOFTWARE_S_CINDER_VERTEX_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// Flag bits: one per clip plane that the vertex is inside, and the projected mark.
const u32 CINDER_INSIDE_ALL_PLANES = 0x3F;
const u32 CINDER_PROJECTED = 0x100;
// The format bits: texture coordinate pairs in bits 16-19, colours in bits 20-23.
const u32 CINDER_FORMAT_MASK = 0x00FF0000;

struct SCinderVertex
{
    // x, y, z, w.
    f32 Pos[4];
    // a, r, g, b.
    f32 Color[4];
    // u, v of stages 0 and 1.
    f32 Tex[2][2];
    u32 Flag;
    u32 Pad[3];
};

static_assert(sizeof(SCinderVertex) == 64, "a Cinder vertex record takes 64 bytes");

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_S_CINDER_VERTEX_H
