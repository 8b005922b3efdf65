// Hints that tell a hardware driver whether and how to keep a buffer's data in video
// memory, and which part of a buffer a hint or a change concerns.
#ifndef TARN_SCENE_E_HARDWARE_BUFFER_FLAGS_H
#define TARN_SCENE_E_HARDWARE_BUFFER_FLAGS_H

namespace tarn {
namespace scene {

enum E_HARDWARE_MAPPING
{
    EHM_NEVER = 0,
    EHM_STATIC,
    EHM_DYNAMIC,
    EHM_STREAM
};

enum E_BUFFER_TYPE
{
    EBT_NONE = 0,
    EBT_VERTEX,
    EBT_INDEX,
    EBT_VERTEX_AND_INDEX
};

inline bool selectsVertices(E_BUFFER_TYPE buffer)
{
    return buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX;
}

inline bool selectsIndices(E_BUFFER_TYPE buffer)
{
    return buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX;
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_E_HARDWARE_BUFFER_FLAGS_H
