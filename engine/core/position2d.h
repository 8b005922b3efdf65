// A 2D point in pixels (or, as position2df, in fractions of a window).
#ifndef TARN_CORE_POSITION2D_H
#define TARN_CORE_POSITION2D_H

#include "engine/core/dimension2d.h"

namespace tarn {
namespace core {

template <class T>
class position2d
{
public:
    position2d() : X(0), Y(0) {}
    position2d(T x, T y) : X(x), Y(y) {}

    position2d operator+(const position2d& o) const { return position2d(X + o.X, Y + o.Y); }
    position2d operator-(const position2d& o) const { return position2d(X - o.X, Y - o.Y); }
    position2d operator+(const dimension2d<T>& size) const
    {
        return position2d(X + size.Width, Y + size.Height);
    }

    position2d& operator+=(const position2d& o) { return *this = *this + o; }
    position2d& operator-=(const position2d& o) { return *this = *this - o; }

    bool operator==(const position2d& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const position2d& o) const { return !(*this == o); }

    T X;
    T Y;
};

typedef position2d<s32> position2di;
typedef position2d<f32> position2df;

static_assert(sizeof(position2di) == 8, "position2di is stored as two 32-bit integers");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_POSITION2D_H
