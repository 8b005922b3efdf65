// Root of every engine object: one reference count, shared by every interface an object
// implements (the engine's interfaces inherit this class virtually).
#ifndef TARN_CORE_I_REFERENCE_COUNTED_H
#define TARN_CORE_I_REFERENCE_COUNTED_H

#include "engine/core/tarnTypes.h"

namespace tarn {

class IReferenceCounted
{
public:
    IReferenceCounted() : ReferenceCounter(1), DebugName(nullptr) {}

    virtual ~IReferenceCounted() {}

    // Adds one reference.
    void grab() const { ++ReferenceCounter; }

    // Removes one reference; the last one destroys the object and returns true.
    // Dropping an object whose count is already 0 is the caller's error.
    bool drop() const
    {
        --ReferenceCounter;
        if (ReferenceCounter == 0) {
            delete this;
            return true;
        }
        return false;
    }

    s32 getReferenceCount() const { return ReferenceCounter; }

    const c8* getDebugName() const { return DebugName; }

protected:
    void setDebugName(const c8* newName) { DebugName = newName; }

private:
    mutable s32 ReferenceCounter;
    const c8* DebugName;
};

// Runs step, which hands the caller's reference of object on; a failure on the way (an
// exception, such as a refused allocation) drops that reference and goes on.
template <class TStep>
void dropIfThrows(const IReferenceCounted* object, TStep step)
{
    try {
        step();
    } catch (...) {
        object->drop();
        throw;
    }
}

// Runs step, which may set held to an object whose reference it takes; a failure on the way
// drops that reference (a constructor's, whose destructor does not run) and goes on.
template <class T, class TStep>
void releaseIfThrows(T*& held, TStep step)
{
    try {
        step();
    } catch (...) {
        if (held)
            held->drop();
        throw;
    }
}

} // namespace tarn

#endif // TARN_CORE_I_REFERENCE_COUNTED_H
