// Axis-aligned 2D rectangle given by its upper-left and lower-right corners.
#ifndef TARN_CORE_RECT_H
#define TARN_CORE_RECT_H

#include "engine/core/position2d.h"
#include "engine/core/tarnMath.h"

namespace tarn {
namespace core {

template <class T>
class rect
{
public:
    rect() {}
    rect(T x1, T y1, T x2, T y2) : UpperLeftCorner(x1, y1), LowerRightCorner(x2, y2) {}
    rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
        : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight)
    {
    }
    rect(const position2d<T>& position, const dimension2d<T>& size)
        : UpperLeftCorner(position), LowerRightCorner(position + size)
    {
    }

    // The rectangle moved by an offset.
    rect operator+(const position2d<T>& offset) const
    {
        return rect(UpperLeftCorner + offset, LowerRightCorner + offset);
    }
    rect operator-(const position2d<T>& offset) const
    {
        return rect(UpperLeftCorner - offset, LowerRightCorner - offset);
    }
    rect& operator+=(const position2d<T>& offset) { return *this = *this + offset; }
    rect& operator-=(const position2d<T>& offset) { return *this = *this - offset; }

    bool operator==(const rect& o) const
    {
        return UpperLeftCorner == o.UpperLeftCorner && LowerRightCorner == o.LowerRightCorner;
    }
    bool operator!=(const rect& o) const { return !(*this == o); }

    T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
    T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }

    // Both corners count as inside.
    bool isPointInside(const position2d<T>& p) const
    {
        return UpperLeftCorner.X <= p.X && UpperLeftCorner.Y <= p.Y
            && LowerRightCorner.X >= p.X && LowerRightCorner.Y >= p.Y;
    }

    // Shrinks this rectangle to its overlap with other. Without an overlap the upper-left
    // corner is pulled onto the lower-right one: the result is empty, never inverted.
    void clipAgainst(const rect& other)
    {
        LowerRightCorner.X = min_(LowerRightCorner.X, other.LowerRightCorner.X);
        LowerRightCorner.Y = min_(LowerRightCorner.Y, other.LowerRightCorner.Y);
        UpperLeftCorner.X = max_(UpperLeftCorner.X, other.UpperLeftCorner.X);
        UpperLeftCorner.Y = max_(UpperLeftCorner.Y, other.UpperLeftCorner.Y);
        UpperLeftCorner.X = min_(UpperLeftCorner.X, LowerRightCorner.X);
        UpperLeftCorner.Y = min_(UpperLeftCorner.Y, LowerRightCorner.Y);
    }

    // Moves the rectangle, size kept, so that it lies inside other: left or up when its
    // right or bottom edge sticks out, then right or down when its left or top edge does.
    // False, and nothing moved, when it is wider or taller than other.
    bool constrainTo(const rect& other)
    {
        if (getWidth() > other.getWidth() || getHeight() > other.getHeight())
            return false;
        *this += position2d<T>(min_(other.LowerRightCorner.X - LowerRightCorner.X, T(0)),
                               min_(other.LowerRightCorner.Y - LowerRightCorner.Y, T(0)));
        *this += position2d<T>(max_(other.UpperLeftCorner.X - UpperLeftCorner.X, T(0)),
                               max_(other.UpperLeftCorner.Y - UpperLeftCorner.Y, T(0)));
        return true;
    }

    position2d<T> UpperLeftCorner;
    position2d<T> LowerRightCorner;
};

typedef rect<s32> recti;

static_assert(sizeof(recti) == 16, "recti is stored as four 32-bit integers");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_RECT_H
