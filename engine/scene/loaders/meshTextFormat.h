// Number texts of the text mesh writers: "%0.6f" in the C locale, joined by single spaces.
#ifndef TARN_SCENE_LOADERS_MESH_TEXT_FORMAT_H
#define TARN_SCENE_LOADERS_MESH_TEXT_FORMAT_H

#include <initializer_list>

#include "engine/core/tarnString.h"

namespace tarn {
namespace scene {

inline core::stringc floatsText(std::initializer_list<f64> values)
{
    core::stringc text;
    for (const f64 value : values) {
        if (text.size())
            text += " ";
        text += core::stringc(value);
    }
    return text;
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_MESH_TEXT_FORMAT_H
