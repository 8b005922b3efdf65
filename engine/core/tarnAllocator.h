// Allocator object carried by every string and array: raw memory from the global heap,
// plus in-place construction and destruction of single elements.
#ifndef TARN_CORE_TARN_ALLOCATOR_H
#define TARN_CORE_TARN_ALLOCATOR_H

#include <cstddef>
#include <new>

namespace tarn {
namespace core {

template <typename T>
class tarnAllocator
{
public:
    virtual ~tarnAllocator() {}

    // Uninitialised storage for count elements.
    T* allocate(std::size_t count) { return static_cast<T*>(internalNew(count * sizeof(T))); }

    void deallocate(T* ptr) { internalDelete(ptr); }

    // Copy-constructs value at place; a null place is skipped.
    void construct(T* place, const T& value)
    {
        if (place)
            new (static_cast<void*>(place)) T(value);
    }

    void destruct(T* ptr) { ptr->~T(); }

protected:
    virtual void* internalNew(std::size_t bytes) { return ::operator new(bytes); }
    virtual void internalDelete(void* ptr) { ::operator delete(ptr); }
};

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TARN_ALLOCATOR_H
