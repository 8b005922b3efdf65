// Width and height of a screen, image, texture or quad.
#ifndef TARN_CORE_DIMENSION2D_H
#define TARN_CORE_DIMENSION2D_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

template <class T>
class dimension2d
{
public:
    dimension2d() : Width(0), Height(0) {}
    dimension2d(T width, T height) : Width(width), Height(height) {}

    bool operator==(const dimension2d& o) const { return Width == o.Width && Height == o.Height; }
    bool operator!=(const dimension2d& o) const { return !(*this == o); }

    T Width;
    T Height;
};

typedef dimension2d<s32> dimension2di;
typedef dimension2d<u32> dimension2du;
typedef dimension2d<f32> dimension2df;

static_assert(sizeof(dimension2di) == 8, "dimension2di is stored as two 32-bit integers");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_DIMENSION2D_H
