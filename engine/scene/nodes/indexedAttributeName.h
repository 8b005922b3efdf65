// Names of numbered attributes such as "Texture1", "Texture2" or "Point3".
#ifndef TARN_SCENE_INDEXED_ATTRIBUTE_NAME_H
#define TARN_SCENE_INDEXED_ATTRIBUTE_NAME_H

#include "engine/core/tarnString.h"

namespace tarn {
namespace scene {

inline core::stringc indexedAttributeName(const c8* stem, u32 oneBasedIndex)
{
    core::stringc name = stem;
    name += static_cast<s32>(oneBasedIndex);
    return name;
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_INDEXED_ATTRIBUTE_NAME_H
