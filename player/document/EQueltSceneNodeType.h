// Type codes of the authored scene nodes, beside the engine's E_SCENE_NODE_TYPE: four
// characters, the first in the lowest byte.
#ifndef PLAYER_DOCUMENT_E_QUELT_SCENE_NODE_TYPE_H
#define PLAYER_DOCUMENT_E_QUELT_SCENE_NODE_TYPE_H

#include "engine/scene/nodes/ESceneNodeTypes.h"

enum E_QUELT_SCENE_NODE_TYPE : tarn::u32
{
    ESNT_AUTHORED_MESH = tarn::scene::makeSceneNodeTypeCode('q', 'm', 's', 'h'),
    ESNT_AUTHORED_SKY_BOX = tarn::scene::makeSceneNodeTypeCode('q', 's', 'k', 'y'),
    ESNT_AUTHORED_DUMMY_TRANSFORMATION = tarn::scene::makeSceneNodeTypeCode('q', 'd', 'y', 't'),
    ESNT_AUTHORED_CAMERA = tarn::scene::makeSceneNodeTypeCode('q', 'c', 'a', 'm'),
    ESNT_AUTHORED_ANIMATED_MESH = tarn::scene::makeSceneNodeTypeCode('q', 'a', 'n', 'm'),
    ESNT_AUTHORED_BILLBOARD = tarn::scene::makeSceneNodeTypeCode('q', 'b', 'l', 'l'),
    ESNT_AUTHORED_PARTICLE_SYSTEM = tarn::scene::makeSceneNodeTypeCode('q', 'p', 't', 'c'),
    ESNT_AUTHORED_LIGHT = tarn::scene::makeSceneNodeTypeCode('q', 'l', 'g', 'h'),
    ESNT_3D_SOUND = tarn::scene::makeSceneNodeTypeCode('q', '3', 'd', 's'),
    ESNT_2D_OVERLAY = tarn::scene::makeSceneNodeTypeCode('q', '2', 'd', 'o'),
    ESNT_2D_MOBILE_INPUT = tarn::scene::makeSceneNodeTypeCode('q', '2', 'd', 'm'),
    ESNT_PATH = tarn::scene::makeSceneNodeTypeCode('q', 'p', 't', 'h'),
    ESNT_HOTSPOT = tarn::scene::makeSceneNodeTypeCode('h', 's', 'p', 't')
};

#endif // PLAYER_DOCUMENT_E_QUELT_SCENE_NODE_TYPE_H
