// Enumerations through which the video driver interface is called: transformation states,
// primitive and index types, and texture creation flags.
#ifndef TARN_VIDEO_E_VIDEO_DRIVER_ENUMS_H
#define TARN_VIDEO_E_VIDEO_DRIVER_ENUMS_H

namespace tarn {
namespace video {

// The drivers combine view and world as view times world.
enum E_TRANSFORMATION_STATE
{
    ETS_VIEW = 0,
    ETS_WORLD,
    ETS_PROJECTION,
    ETS_TEXTURE_0,
    ETS_TEXTURE_1,
    ETS_TEXTURE_2,
    ETS_TEXTURE_3,
    ETS_COUNT
};

// The primitive count passed with a vertex list counts primitives, not indices.
enum E_PRIMITIVE_TYPE
{
    EPT_POINTS = 0,
    EPT_LINE_STRIP,
    EPT_LINE_LOOP,
    EPT_LINES,
    EPT_TRIANGLE_STRIP,
    EPT_TRIANGLE_FAN,
    EPT_TRIANGLES,
    EPT_QUAD_STRIP,
    EPT_QUADS,
    EPT_POLYGON,
    EPT_POINT_SPRITES
};

enum E_INDEX_TYPE
{
    EIT_16BIT = 0,
    EIT_32BIT
};

// The first four exclude each other.
enum E_TEXTURE_CREATION_FLAG
{
    ETCF_ALWAYS_16_BIT = 1,
    ETCF_ALWAYS_32_BIT = 2,
    ETCF_OPTIMIZED_FOR_QUALITY = 4,
    ETCF_OPTIMIZED_FOR_SPEED = 8,
    ETCF_CREATE_MIP_MAPS = 16,
    ETCF_NO_ALPHA_CHANNEL = 32
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_E_VIDEO_DRIVER_ENUMS_H
