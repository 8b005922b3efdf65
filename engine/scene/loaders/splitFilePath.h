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
    const s32 separator = path.findLast('/') > path.findLast('\\') ? path.findLast('/') : path.findLast('\\');
    if (separator < 0)
        return wantDirectory ? core::stringc() : path;
    if (wantDirectory)
        return path.subString(0, separator + 1);
    return path.subString(static_cast<u32>(separator + 1), static_cast<s32>(path.size()) - separator - 1);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_SPLIT_FILE_PATH_H
