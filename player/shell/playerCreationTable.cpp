#include "player/shell/playerCreationTable.h"

#include "player/behaviours/behaviourFactory.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeCreators.h"

namespace {

// Every authored node type by its code.
const SQueltNodeType AUTHORED_NODE_TYPES[] = {
    {ESNT_AUTHORED_MESH, createQueltMeshSceneNode, "mesh"},
    {ESNT_AUTHORED_SKY_BOX, createQueltSkyBoxSceneNode, "skyBox"},
    {ESNT_AUTHORED_DUMMY_TRANSFORMATION, createQueltDummyTransformationSceneNode, "dummyTransformation"},
    {ESNT_AUTHORED_CAMERA, createQueltCameraSceneNode, "camera"},
    {ESNT_AUTHORED_ANIMATED_MESH, createQueltAnimatedMeshSceneNode, "animatedMesh"},
    {ESNT_AUTHORED_BILLBOARD, createQueltBillboardSceneNode, "billboard"},
    {ESNT_AUTHORED_PARTICLE_SYSTEM, createQueltParticleSystemSceneNode, "particleSystem"},
    {ESNT_2D_OVERLAY, createQuelt2DOverlayNode, "overlay2D"},
    {ESNT_HOTSPOT, createQueltHotspotNode, "hotspot"},
    {ESNT_3D_SOUND, createQuelt3DSoundSceneNode, "sound3D"},
    {ESNT_2D_MOBILE_INPUT, createQuelt2DMobileInputNode, "mobileInput2D"},
    {ESNT_AUTHORED_LIGHT, createQueltLightSceneNode, "light"},
    {ESNT_PATH, createQueltPathSceneNode, "path"},
};

const SQueltCreationTable PLAYER_CREATION_TABLE = {
    AUTHORED_NODE_TYPES, sizeof(AUTHORED_NODE_TYPES) / sizeof(AUTHORED_NODE_TYPES[0]), createDocumentBehaviour,
    createQueltGeneratedMeshNode};

} // namespace

const SQueltCreationTable& getPlayerCreationTable()
{
    return PLAYER_CREATION_TABLE;
}
