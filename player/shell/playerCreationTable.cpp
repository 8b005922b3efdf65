#include "player/shell/playerCreationTable.h"

#include "player/behaviours/behaviourFactory.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeCreators.h"

namespace {

// Every authored node type by its code.
const SQueltNodeType AUTHORED_NODE_TYPES[] = {
    {ESNT_AUTHORED_MESH, createQueltMeshSceneNode},
    {ESNT_AUTHORED_SKY_BOX, createQueltSkyBoxSceneNode},
    {ESNT_AUTHORED_DUMMY_TRANSFORMATION, createQueltDummyTransformationSceneNode},
    {ESNT_AUTHORED_CAMERA, createQueltCameraSceneNode},
    {ESNT_AUTHORED_ANIMATED_MESH, createQueltAnimatedMeshSceneNode},
    {ESNT_AUTHORED_BILLBOARD, createQueltBillboardSceneNode},
    {ESNT_AUTHORED_PARTICLE_SYSTEM, createQueltParticleSystemSceneNode},
    {ESNT_2D_OVERLAY, createQuelt2DOverlayNode},
    {ESNT_HOTSPOT, createQueltHotspotNode},
    {ESNT_3D_SOUND, createQuelt3DSoundSceneNode},
    {ESNT_2D_MOBILE_INPUT, createQuelt2DMobileInputNode},
    {ESNT_AUTHORED_LIGHT, createQueltLightSceneNode},
    {ESNT_PATH, createQueltPathSceneNode},
};

const SQueltCreationTable PLAYER_CREATION_TABLE = {
    AUTHORED_NODE_TYPES, sizeof(AUTHORED_NODE_TYPES) / sizeof(AUTHORED_NODE_TYPES[0]), createDocumentBehaviour,
    createQueltGeneratedMeshNode};

} // namespace

const SQueltCreationTable& getPlayerCreationTable()
{
    return PLAYER_CREATION_TABLE;
}
