// Type codes of the scene nodes, the culling modes and the debug-data flags.
#ifndef TARN_SCENE_E_SCENE_NODE_TYPES_H
#define TARN_SCENE_E_SCENE_NODE_TYPES_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace scene {

// Four characters packed into 32 bits, the first in the lowest byte.
constexpr u32 makeSceneNodeTypeCode(c8 a, c8 b, c8 c, c8 d)
{
    return static_cast<u32>(static_cast<u8>(a)) | (static_cast<u32>(static_cast<u8>(b)) << 8)
        | (static_cast<u32>(static_cast<u8>(c)) << 16) | (static_cast<u32>(static_cast<u8>(d)) << 24);
}

enum E_SCENE_NODE_TYPE : u32
{
    ESNT_CUBE = makeSceneNodeTypeCode('c', 'u', 'b', 'e'),
    ESNT_SPHERE = makeSceneNodeTypeCode('s', 'p', 'h', 'r'),
    ESNT_TEXT = makeSceneNodeTypeCode('t', 'e', 'x', 't'),
    ESNT_WATER_SURFACE = makeSceneNodeTypeCode('w', 'a', 't', 'r'),
    ESNT_TERRAIN = makeSceneNodeTypeCode('t', 'e', 'r', 'r'),
    ESNT_SKY_BOX = makeSceneNodeTypeCode('s', 'k', 'y', '_'),
    ESNT_SHADOW_VOLUME = makeSceneNodeTypeCode('s', 'h', 'd', 'w'),
    ESNT_OCT_TREE = makeSceneNodeTypeCode('o', 'c', 't', 't'),
    ESNT_MESH = makeSceneNodeTypeCode('m', 'e', 's', 'h'),
    ESNT_LIGHT = makeSceneNodeTypeCode('l', 'g', 'h', 't'),
    ESNT_EMPTY = makeSceneNodeTypeCode('e', 'm', 't', 'y'),
    ESNT_DUMMY_TRANSFORMATION = makeSceneNodeTypeCode('d', 'm', 'm', 'y'),
    ESNT_CAMERA = makeSceneNodeTypeCode('c', 'a', 'm', '_'),
    ESNT_BILLBOARD = makeSceneNodeTypeCode('b', 'i', 'l', 'l'),
    ESNT_ANIMATED_MESH = makeSceneNodeTypeCode('a', 'm', 's', 'h'),
    ESNT_PARTICLE_SYSTEM = makeSceneNodeTypeCode('p', 't', 'c', 'l'),
    ESNT_CAMERA_MAYA = makeSceneNodeTypeCode('c', 'a', 'm', 'M'),
    ESNT_CAMERA_FPS = makeSceneNodeTypeCode('c', 'a', 'm', 'F'),
    // Matches every type in the searches.
    ESNT_ANY = makeSceneNodeTypeCode('a', 'n', 'y', '_'),
    ESNT_UNKNOWN = makeSceneNodeTypeCode('u', 'n', 'k', 'n')
};

enum E_AUTOMATIC_CULLING
{
    EAC_OFF = 0,
    EAC_BOX = 1,
    EAC_FRUSTUM_BOX = 2,
    EAC_FRUSTUM_SPHERE = 3
};

// The enumeration literals of "AutomaticCulling" in attribute sets, null-terminated.
const c8* const AutomaticCullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", nullptr};

enum E_DEBUG_DATA_FLAGS
{
    EDD_OFF = 0,
    EDD_BBOX = 1,
    EDD_NORMALS = 2,
    EDD_SKELETON = 4,
    EDD_WIRE_OVERLAY = 8,
    EDD_HALF_TRANSPARENT = 16,
    EDD_BUFFER_BBOXES = 32
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_E_SCENE_NODE_TYPES_H
