#include "engine/scene/effects/quake3Shader.h"

namespace tarn {
namespace scene {
namespace quake3 {

s32 SVarGroup::findEntry(const c8* key) const
{
    for (u32 i = 0; i < Entries.size(); ++i)
        if (Entries[i].Key == key)
            return static_cast<s32>(i);
    return -1;
}

const core::stringc& SVarGroup::entryText(const c8* key) const
{
    static const core::stringc Empty;
    const s32 entry = findEntry(key);
    return entry < 0 ? Empty : Entries[static_cast<u32>(entry)].Value;
}

bool SVarGroup::hasEntry(const c8* key, const c8* value) const
{
    for (u32 i = 0; i < Entries.size(); ++i)
        if (Entries[i].Key == key && (!value || Entries[i].Value == value))
            return true;
    return false;
}

} // namespace quake3
} // namespace scene
} // namespace tarn
