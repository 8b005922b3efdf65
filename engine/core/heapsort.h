// Heapsort over a one-based view of the array. Only operator< of the element is used.
// The exact sequence of swaps decides the final order of equal elements, which callers
// keeping sorted lists can observe, so the algorithm must not be replaced.
#ifndef TARN_CORE_HEAPSORT_H
#define TARN_CORE_HEAPSORT_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

namespace heapsortDetail {

// Swaps by copying, the way every element type of the engine supports.
template <class T>
inline void swapElements(T& a, T& b)
{
    T t(a);
    a = b;
    b = t;
}

// Sifts the one-based element k down within the bound; base[k - 1] is element k.
template <class T>
inline void siftDown(T* base, s32 k, s32 bound)
{
    while ((k << 1) < bound) {
        s32 j = k << 1;
        if (j + 1 < bound && base[j - 1] < base[j])
            j = j + 1;
        if (!(base[k - 1] < base[j - 1]))
            return;
        swapElements(base[k - 1], base[j - 1]);
        k = j;
    }
}

} // namespace heapsortDetail

template <class T>
inline void heapsort(T* array, s32 size)
{
    for (s32 i = (size - 1) / 2; i >= 0; --i)
        heapsortDetail::siftDown(array, i + 1, size + 1);

    for (s32 i = size - 1; i > 0; --i) {
        heapsortDetail::swapElements(array[0], array[i]);
        heapsortDetail::siftDown(array, 1, i + 1);
    }
}

} // namespace core
} // namespace tarn

#endif // TARN_CORE_HEAPSORT_H
