// Growable array. Elements live in raw storage from the allocator: they are
// copy-constructed into place and destroyed explicitly. An array of pointers owns none
// of the pointees.
#ifndef TARN_CORE_TARN_ARRAY_H
#define TARN_CORE_TARN_ARRAY_H

#include "engine/core/heapsort.h"
#include "engine/core/tarnAllocator.h"
#include "engine/core/tarnTypes.h"

#include <cstring>
#include <type_traits>

namespace tarn {
namespace core {

template <class T>
class array
{
public:
    array() : data(nullptr), allocated(0), used(0), free_when_destroyed(true), is_sorted(true) {}

    explicit array(u32 startCount) : array() { reallocate(startCount); }

    array(const array& other) : array() { *this = other; }

    ~array()
    {
        if (free_when_destroyed)
            releaseStorage();
    }

    array& operator=(const array& other)
    {
        if (this == &other)
            return *this;
        T* copy = copiedStorage(other.allocated, other.data, other.used);
        releaseStorage();
        data = copy;
        used = other.used;
        allocated = other.allocated;
        free_when_destroyed = other.free_when_destroyed;
        is_sorted = other.is_sorted;
        return *this;
    }

    // Sets the capacity to n elements, keeping the first min(used, n).
    void reallocate(u32 n)
    {
        const u32 kept = used < n ? used : n;
        T* copy = copiedStorage(n, data, kept);
        releaseStorage();
        data = copy;
        allocated = n;
        used = kept;
    }

    // Appends a copy; a full array grows to used * 2 + 1 elements.
    void push_back(const T& element)
    {
        if (used + 1 > allocated) {
            // The element may live in this array, so copy it before the storage moves.
            const T copy(element);
            reallocate(used * 2 + 1);
            allocator.construct(&data[used], copy);
        } else {
            allocator.construct(&data[used], element);
        }
        ++used;
        is_sorted = false;
    }

    void push_front(const T& element) { insert(element, 0); }

    // Inserts a copy before index; a full array grows by exactly one element.
    void insert(const T& element, u32 index = 0)
    {
        const T copy(element);
        if (used + 1 > allocated)
            reallocate(used + 1);
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(data + index + 1), data + index,
                         (used - index) * sizeof(T));
            data[index] = copy;
        } else {
            for (u32 i = used; i > index; --i) {
                allocator.construct(&data[i], data[i - 1]);
                allocator.destruct(&data[i - 1]);
            }
            allocator.construct(&data[index], copy);
        }
        ++used;
        is_sorted = false;
    }

    // Destroys every element and frees the storage.
    void clear()
    {
        releaseStorage();
        data = nullptr;
        used = 0;
        allocated = 0;
        is_sorted = true;
    }

    // Sets the element count, growing the capacity to exactly usedNow when needed.
    // Elements of plain types are left uninitialised; others are default-constructed when
    // the count grows and destroyed when it shrinks, so that no raw storage is ever
    // destroyed or assigned as if it held an object.
    void set_used(u32 usedNow)
    {
        if (allocated < usedNow)
            reallocate(usedNow);
        if constexpr (!std::is_trivially_default_constructible_v<T>) {
            for (u32 i = used; i < usedNow; ++i)
                new (static_cast<void*>(&data[i])) T();
        }
        if (usedNow < used)
            destroyRange(data + usedNow, used - usedNow);
        used = usedNow;
    }

    void erase(u32 index) { erase(index, 1); }

    // Removes count elements from index on, moving the later ones down.
    void erase(u32 index, u32 count)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(data + index), data + index + count,
                         (used - index - count) * sizeof(T));
        } else {
            for (u32 i = index; i + count < used; ++i) {
                allocator.destruct(&data[i]);
                allocator.construct(&data[i], data[i + count]);
            }
            destroyRange(data + used - count, count);
        }
        used -= count;
    }

    void sort()
    {
        if (!is_sorted && used > 1)
            heapsort(data, static_cast<s32>(used));
        is_sorted = true;
    }

    // Sorts first when an insertion happened since the last sort; -1 when absent.
    s32 binary_search(const T& element)
    {
        sort();
        return binary_search(element, 0, static_cast<s32>(used) - 1);
    }

    // Searches data[left..right], which must be sorted; -1 when absent.
    s32 binary_search(const T& element, s32 left, s32 right) const
    {
        if (!used)
            return -1;
        s32 m;
        do {
            m = (left + right) >> 1;
            if (element < data[m])
                right = m - 1;
            else
                left = m + 1;
        } while ((element < data[m] || data[m] < element) && left <= right);

        if (!(element < data[m]) && !(data[m] < element))
            return m;
        return -1;
    }

    // Index of the first element equal to the given one, -1 when none.
    s32 linear_search(const T& element) const
    {
        for (u32 i = 0; i < used; ++i) {
            if (data[i] == element)
                return static_cast<s32>(i);
        }
        return -1;
    }

    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }

    T& getLast() { return data[used - 1]; }
    const T& getLast() const { return data[used - 1]; }

    T* pointer() { return data; }
    const T* const_pointer() const { return data; }

    u32 size() const { return used; }
    u32 allocated_size() const { return allocated; }
    bool empty() const { return used == 0; }

private:
    // Storage for capacity elements holding copies of the first count of source. An allocation
    // that fails on the way leaves nothing behind, and the array as it was.
    T* copiedStorage(u32 capacity, const T* source, u32 count)
    {
        T* storage = capacity ? allocator.allocate(capacity) : nullptr;
        if (!count)
            return storage;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(static_cast<void*>(storage), source, count * sizeof(T));
        } else {
            u32 made = 0;
            try {
                for (; made < count; ++made)
                    allocator.construct(&storage[made], source[made]);
            } catch (...) {
                destroyRange(storage, made);
                allocator.deallocate(storage);
                throw;
            }
        }
        return storage;
    }

    void destroyRange(T* first, u32 count)
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (u32 i = 0; i < count; ++i)
                allocator.destruct(&first[i]);
        }
    }

    void releaseStorage()
    {
        destroyRange(data, used);
        if (data)
            allocator.deallocate(data);
    }

    T* data;
    u32 allocated;
    u32 used;
    bool free_when_destroyed;
    bool is_sorted;
    tarnAllocator<T> allocator;
};

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TARN_ARRAY_H
