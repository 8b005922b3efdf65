// One STL facet as both STL forms store it: the normal, then the three corners.
#ifndef TARN_SCENE_LOADERS_STL_FACET_H
#define TARN_SCENE_LOADERS_STL_FACET_H

#include "engine/core/vector3d.h"

namespace tarn {
namespace scene {

struct SSTLFacet
{
    core::vector3df Normal;
    core::vector3df Corners[3];
};

// Bytes of a binary file's header with its triangle count, and of one facet record.
const u32 STL_BINARY_HEADER_SIZE = 84;
const u32 STL_BINARY_RECORD_SIZE = 50;

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_STL_FACET_H
