// Pieces shared by the particle affectors: the clock of the affectors that work per
// second, and the test for an attribute read by position.
#ifndef TARN_SCENE_PARTICLE_AFFECTOR_SUPPORT_H
#define TARN_SCENE_PARTICLE_AFFECTOR_SUPPORT_H

#include <cstring>

#include "engine/io/IAttributes.h"

namespace tarn {
namespace scene {

// The time of an affector's previous call. The first call only starts the clock; the clock
// runs on while the affector is disabled, so enabling it again causes no jump.
struct SAffectorClock
{
    // Seconds since the previous call; false on the first call.
    bool advance(u32 now, f32& seconds)
    {
        const bool started = LastTime != 0;
        seconds = static_cast<f32>(now - LastTime) / 1000.f;
        LastTime = now;
        return started;
    }

    u32 LastTime = 0;
};

// True when the attribute at index exists and has exactly that name.
inline bool isAttributeAt(const io::IAttributes* in, s32 index, const c8* name)
{
    const c8* found = in->getAttributeName(index);
    return found && std::strcmp(found, name) == 0;
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_PARTICLE_AFFECTOR_SUPPORT_H
