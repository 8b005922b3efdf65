// The vertex type code and the size of each vertex layout.
#ifndef TARN_SCENE_VERTEX_TYPE_TRAITS_H
#define TARN_SCENE_VERTEX_TYPE_TRAITS_H

#include <type_traits>

#include "engine/video/S3DVertex.h"

namespace tarn {
namespace scene {

template <class T>
video::E_VERTEX_TYPE vertexTypeOf();

template <>
inline video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertex>()
{
    return video::EVT_STANDARD;
}

template <>
inline video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertex2TCoords>()
{
    return video::EVT_2TCOORDS;
}

template <>
inline video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertexTangents>()
{
    return video::EVT_TANGENTS;
}

// Bytes per vertex, or 0 for an unknown type.
inline u32 vertexStride(video::E_VERTEX_TYPE type)
{
    switch (type) {
    case video::EVT_STANDARD: return sizeof(video::S3DVertex);
    case video::EVT_2TCOORDS: return sizeof(video::S3DVertex2TCoords);
    case video::EVT_TANGENTS: return sizeof(video::S3DVertexTangents);
    }
    return 0;
}

// Calls f with a null pointer of the layout's type, so that a generic lambda can name the
// type; false for an unknown type.
template <class F>
bool withVertexType(video::E_VERTEX_TYPE type, F&& f)
{
    switch (type) {
    case video::EVT_STANDARD: f(static_cast<video::S3DVertex*>(nullptr)); return true;
    case video::EVT_2TCOORDS: f(static_cast<video::S3DVertex2TCoords*>(nullptr)); return true;
    case video::EVT_TANGENTS: f(static_cast<video::S3DVertexTangents*>(nullptr)); return true;
    }
    return false;
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_VERTEX_TYPE_TRAITS_H
