#include "engine/scene/CDefaultSceneNodeFactory.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/IBillboardSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IDummyTransformationSceneNode.h"
#include "engine/scene/nodes/ILightSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/nodes/ITextSceneNode.h"
#include "engine/scene/effects/IParticleSystemSceneNode.h"

namespace tarn {
namespace scene {

namespace {

const CDefaultSceneNodeFactory::SSceneNodeTypePair NodeTypeTable[] = {
    {ESNT_CUBE, "cube"},
    {ESNT_SPHERE, "sphere"},
    {ESNT_TEXT, "text"},
    {ESNT_WATER_SURFACE, "waterSurface"},
    {ESNT_TERRAIN, "terrain"},
    {ESNT_SKY_BOX, "skyBox"},
    // Listed so that the name is known; never created here.
    {ESNT_SHADOW_VOLUME, "shadowVolume"},
    {ESNT_OCT_TREE, "octTree"},
    {ESNT_MESH, "mesh"},
    {ESNT_LIGHT, "light"},
    {ESNT_EMPTY, "empty"},
    {ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
    {ESNT_CAMERA, "camera"},
    {ESNT_BILLBOARD, "billBoard"},
    {ESNT_ANIMATED_MESH, "animatedMesh"},
    {ESNT_PARTICLE_SYSTEM, "particleSystem"},
    {ESNT_CAMERA_MAYA, "cameraMaya"},
    {ESNT_CAMERA_FPS, "cameraFPS"},
};

} // namespace

CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* manager) : Manager(manager)
{
    for (const SSceneNodeTypePair& entry : NodeTypeTable)
        SupportedSceneNodeTypes.push_back(entry);
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
    return addSceneNode(getTypeFromName(typeName), parent);
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(E_SCENE_NODE_TYPE type, ISceneNode* parent)
{
    const core::vector3df position(0, 0, 0);
    const core::vector3df rotation(0, 0, 0);
    const core::vector3df scale(1, 1, 1);
    const s32 id = -1;

    switch (type) {
    case ESNT_CUBE:
        return Manager->addCubeSceneNode(10, parent, id, position, rotation, scale);
    case ESNT_SPHERE:
        return Manager->addSphereSceneNode(5, 16, parent, id, position, rotation, scale);
    case ESNT_TEXT:
        return addTextNode(id);
    case ESNT_WATER_SURFACE:
        return Manager->addWaterSurfaceSceneNode(nullptr, 2, 300, 10, parent, id, position, rotation, scale);
    case ESNT_SKY_BOX:
        return Manager->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, parent, id);
    case ESNT_OCT_TREE:
        return Manager->addOctTreeSceneNode(static_cast<IMesh*>(nullptr), parent, id, 128, true);
    case ESNT_MESH:
        return Manager->addMeshSceneNode(nullptr, parent, id, position, rotation, scale, true);
    case ESNT_LIGHT:
        return Manager->addLightSceneNode(parent, position, video::SColorf(1, 1, 1, 1), 100, id);
    case ESNT_EMPTY:
        return Manager->addEmptySceneNode(parent, id);
    case ESNT_DUMMY_TRANSFORMATION:
        return Manager->addDummyTransformationSceneNode(parent, id);
    case ESNT_CAMERA:
        return Manager->addCameraSceneNode(parent, position, core::vector3df(0, 0, 100), id);
    case ESNT_BILLBOARD:
        return Manager->addBillboardSceneNode(parent, core::dimension2d<f32>(10, 10), position, id, 0xFFFFFFFF,
                                              0xFFFFFFFF);
    case ESNT_CAMERA_MAYA:
        return Manager->addCameraSceneNodeMaya(parent, -1500, 200, 1500, id);
    case ESNT_CAMERA_FPS:
        return Manager->addCameraSceneNodeFPS(parent, 100, 0.5f, id, nullptr, 0, false, 0);
    case ESNT_ANIMATED_MESH:
        return Manager->addAnimatedMeshSceneNode(nullptr, parent, id, position, rotation, scale, true);
    case ESNT_PARTICLE_SYSTEM:
        return Manager->addParticleSystemSceneNode(true, parent, id, position, rotation, scale);
    case ESNT_TERRAIN:
        return Manager->addTerrainSceneNode(static_cast<io::IReadFile*>(nullptr), parent, id, position, rotation,
                                            scale, video::SColor(0xFFFFFFFF), 4, 17, 0, true);
    default:
        return nullptr;
    }
}

// Below the root whatever the parent, in the GUI environment's built-in font; none without
// an environment.
ISceneNode* CDefaultSceneNodeFactory::addTextNode(s32 id)
{
    gui::IGUIEnvironment* environment = Manager->getGUIEnvironment();
    if (!environment)
        return nullptr;
    return Manager->addTextSceneNode(environment->getBuiltInFont(), L"example", video::SColor(0x64FFFFFF), nullptr,
                                     core::vector3df(0, 0, 0), id);
}

E_SCENE_NODE_TYPE CDefaultSceneNodeFactory::getTypeFromName(const c8* name) const
{
    if (!name)
        return ESNT_UNKNOWN;
    for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i) {
        if (SupportedSceneNodeTypes[i].TypeName == name)
            return SupportedSceneNodeTypes[i].Type;
    }
    return ESNT_UNKNOWN;
}

E_SCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreatableSceneNodeType(u32 index) const
{
    return index < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[index].Type : ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreatableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const
{
    for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i) {
        if (SupportedSceneNodeTypes[i].Type == type)
            return SupportedSceneNodeTypes[i].TypeName.c_str();
    }
    return nullptr;
}

const c8* CDefaultSceneNodeFactory::getCreatableSceneNodeTypeName(u32 index) const
{
    return index < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[index].TypeName.c_str() : nullptr;
}

} // namespace scene
} // namespace tarn
