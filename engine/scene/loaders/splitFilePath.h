// Splits a path at its last '/' or '\\': the loaders look for textures next to the mesh
// file with it.
#ifndef TARN_SCENE_LOADERS_SPLIT_FILE_PATH_H
#define TARN_SCENE_LOADERS_SPLIT_FILE_PATH_H

#include "engine/core/tarnString.h"

namespace tarn {
namespace scene {

// The directory part including the separator ("" without one), or the file part after it
// (the whole path without one).
inline core::stringc splitFilePath(const core::stringc& path, bool wantDirectory)
{
    s32 separator = -1;
    for (u32 i = 0; i < path.size(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            separator = static_cast<s32>(i);
    if (separator < 0)
        return wantDirectory ? core::stringc() : path;
    const u32 cut = static_cast<u32>(separator) + 1;
    return wantDirectory ? core::stringc(path.c_str(), cut) : core::stringc(path.c_str() + cut);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_SPLIT_FILE_PATH_H
