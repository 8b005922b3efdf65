// A 2D segment from start to end.
#ifndef TARN_CORE_LINE2D_H
#define TARN_CORE_LINE2D_H

#include "engine/core/vector2d.h"

namespace tarn {
namespace core {

template <class T>
class line2d
{
public:
    line2d() : start(0, 0), end(1, 1) {}
    line2d(T startX, T startY, T endX, T endY) : start(startX, startY), end(endX, endY) {}
    line2d(const vector2d<T>& lineStart, const vector2d<T>& lineEnd) : start(lineStart), end(lineEnd) {}

    bool operator==(const line2d& o) const { return start == o.start && end == o.end; }
    bool operator!=(const line2d& o) const { return !(*this == o); }

    vector2d<T> start;
    vector2d<T> end;
};

typedef line2d<f32> line2df;
typedef line2d<s32> line2di;

static_assert(sizeof(line2df) == 16 && sizeof(line2di) == 16, "a 2D line is stored as four 32-bit values");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_LINE2D_H
