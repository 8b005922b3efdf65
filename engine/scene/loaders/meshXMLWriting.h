// Texts of vectors and counts for the XML mesh writers.
#ifndef TARN_SCENE_LOADERS_MESH_XML_WRITING_H
#define TARN_SCENE_LOADERS_MESH_XML_WRITING_H

#include "engine/core/vector3d.h"
#include "engine/scene/loaders/meshTextFormat.h"

namespace tarn {
namespace scene {

inline core::stringw vectorText(const core::vector3df& v)
{
    return core::stringw(floatsText({v.X, v.Y, v.Z}).c_str());
}

inline core::stringw countText(u32 count)
{
    return core::stringw(core::stringc(count).c_str());
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_MESH_XML_WRITING_H
