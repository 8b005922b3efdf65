// What a decoding library's file claims, checked before the library reads it: the library keeps
// most of what it reads in blocks too small to be refused one by one, so the room for all of it
// is asked for first.
#ifndef TARN_SOUND_LIBRARY_CLAIMS_H
#define TARN_SOUND_LIBRARY_CLAIMS_H

#include "engine/core/CAllocationOwner.h"
#include "sound/wavrelTypes.h"

namespace wavrel {

struct SLibraryClaims
{
    // Why the file is refused before the library reads it, or null.
    const c8* Refusal;
    // What the library will keep while it reads and plays the file.
    s64 LibraryBytes;

    // Why the library may not read the file: what refused it, or else the calling thread's
    // allocation owner's want of room for what the library will keep; null where it may.
    const c8* refusal() const
    {
        if (Refusal || tarn::core::CAllocationOwner::allows(static_cast<u64>(LibraryBytes)))
            return Refusal;
        return "there is no room for what its library would keep";
    }
};

} // namespace wavrel

#endif // TARN_SOUND_LIBRARY_CLAIMS_H
