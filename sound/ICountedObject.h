// Plain (not thread-safe) reference count: the base of the engine, the loaders, the
// logger and the file objects, which only the program's thread grabs and drops.
#ifndef TARN_SOUND_I_COUNTED_OBJECT_H
#define TARN_SOUND_I_COUNTED_OBJECT_H

#include "sound/wavrelTypes.h"

namespace wavrel {

class ICountedObject
{
public:
    ICountedObject() : ReferenceCount(1) {}
    virtual ~ICountedObject() {}

    void grab() { ++ReferenceCount; }

    // Removes one reference; the last one destroys the object and returns true.
    bool drop()
    {
        if (--ReferenceCount > 0)
            return false;
        destroy();
        return true;
    }

    s32 getReferenceCount() const { return ReferenceCount; }

protected:
    // Runs when the last reference goes. Objects that own a thread override it to stop the
    // thread before any destructor runs.
    virtual void destroy() { delete this; }

private:
    s32 ReferenceCount;
};

} // namespace wavrel

#endif // TARN_SOUND_I_COUNTED_OBJECT_H
