// Interlocked reference count of sources, sounds and decoded samples: the program's thread
// and the engine's update thread both grab and drop them.
#ifndef TARN_SOUND_I_SHARED_OBJECT_H
#define TARN_SOUND_I_SHARED_OBJECT_H

#include "sound/wavrelTypes.h"

#include <atomic>

namespace wavrel {

class ISharedObject
{
public:
    ISharedObject() : ReferenceCount(1) {}
    virtual ~ISharedObject() {}

    void grab() { ReferenceCount.fetch_add(1, std::memory_order_relaxed); }

    // Removes one reference; the last one destroys the object and returns true.
    bool drop()
    {
        if (ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return false;
        delete this;
        return true;
    }

    s32 getReferenceCount() const { return ReferenceCount.load(std::memory_order_relaxed); }

private:
    std::atomic<s32> ReferenceCount;
};

} // namespace wavrel

#endif // TARN_SOUND_I_SHARED_OBJECT_H
