// The scene manager's services between frames: creating nodes and meshes, loading meshes,
// events, the deletion queue, searches and the factory lists.
#include "engine/scene/CSceneManager.h"

#include <cstring>
#include <vector>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/scratchRoom.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/CAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/CBillboardSceneNode.h"
#include "engine/scene/nodes/CBillboardTextSceneNode.h"
#include "engine/scene/nodes/CCameraSceneNode.h"
#include "engine/scene/nodes/CCubeSceneNode.h"
#include "engine/scene/nodes/CDummyTransformationSceneNode.h"
#include "engine/scene/nodes/CEmptySceneNode.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/nodes/CLightSceneNode.h"
#include "engine/scene/nodes/CMeshSceneNode.h"
#include "engine/scene/nodes/COctTreeSceneNode.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCameraFPS.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCameraMaya.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCollisionResponse.h"
#include "engine/scene/nodes/CSceneNodeAnimatorDelete.h"
#include "engine/scene/nodes/CSceneNodeAnimatorFlyCircle.h"
#include "engine/scene/nodes/CSceneNodeAnimatorFlyStraight.h"
#include "engine/scene/nodes/CSceneNodeAnimatorFollowSpline.h"
#include "engine/scene/nodes/CSceneNodeAnimatorRotation.h"
#include "engine/scene/nodes/CSceneNodeAnimatorTexture.h"
#include "engine/scene/nodes/CSkyBoxSceneNode.h"
#include "engine/scene/nodes/CSkyDomeSceneNode.h"
#include "engine/scene/nodes/CSphereSceneNode.h"
#include "engine/scene/nodes/CTextSceneNode.h"
#include "engine/scene/nodes/CWaterSurfaceSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/collision/CMetaTriangleSelector.h"
#include "engine/scene/collision/COctTreeTriangleSelector.h"
#include "engine/scene/collision/CTerrainTriangleSelector.h"
#include "engine/scene/collision/CTriangleBBSelector.h"
#include "engine/scene/collision/CTriangleSelectorRegistry.h"
#include "engine/scene/effects/CParticleSystemSceneNode.h"
#include "engine/scene/effects/CQuake3ShaderSceneNode.h"
#include "engine/scene/effects/CTerrainSceneNode.h"
#include "engine/scene/effects/CVolumeLightSceneNode.h"
#include "engine/scene/loaders/CColladaMeshWriter.h"
#include "engine/scene/loaders/COBJMeshWriter.h"
#include "engine/scene/loaders/CSTLMeshWriter.h"
#include "engine/scene/loaders/CTarnMeshWriter.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// Hands a node made with a parent over to that parent.
template <class TNode>
TNode* attached(TNode* node)
{
    node->drop();
    return node;
}

// The thread keeps the search's list for every scene it searches: its growth counts for no owner
// of allocations, not for the one whose pass happens to search the largest scene first.
void pushAhead(std::vector<ISceneNode*>& ahead, ISceneNode* node)
{
    if (ahead.size() == ahead.capacity()) {
        const core::CAllocationOwner nobody(0);
        ahead.reserve(ahead.capacity() * 2 + 16);
    }
    ahead.push_back(node);
}

// The first of start and the nodes below it that matches, or null; parents come before their
// children, and children in their order. Walks without recursion: a tree of any depth takes
// no more of the stack than a flat one. The nodes ahead stay on one list a thread, kept from
// search to search, so that a search made each frame allocates nothing; a search started from
// matches works above the part of the list that the search which called it uses.
template <class TMatch>
ISceneNode* findFirst(ISceneNode* start, const TMatch& matches)
{
    thread_local std::vector<ISceneNode*> ahead;
    const size_t base = ahead.size();
    pushAhead(ahead, start);
    ISceneNode* found = nullptr;
    while (ahead.size() > base) {
        ISceneNode* node = ahead.back();
        ahead.pop_back();
        if (matches(node)) {
            found = node;
            break;
        }
        const core::list<ISceneNode*>& children = node->getChildren();
        for (auto child = children.getLast(); child != children.end(); --child)
            pushAhead(ahead, *child);
    }
    ahead.resize(base);
    return found;
}

void collectOfType(ISceneNode* start, E_SCENE_NODE_TYPE type, core::array<ISceneNode*>& out)
{
    findFirst(start, [type, &out](ISceneNode* node) {
        if (node->getType() == type || type == ESNT_ANY)
            out.push_back(node);
        return false;
    });
}

} // namespace

// ---- nodes --------------------------------------------------------------------------------

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
                                                   video::SColor foot, video::SColor tail,
                                                   const core::vector3df& position, const core::vector3df& rotation,
                                                   const core::vector3df& scale)
{
    return attached(new CVolumeLightSceneNode(parent ? parent : this, this, id, subdivU, subdivV, foot, tail,
                                              position, rotation, scale));
}

IMeshSceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id,
                                                const core::vector3df& position, const core::vector3df& rotation,
                                                const core::vector3df& scale)
{
    return attached(new CCubeSceneNode(size, parent ? parent : this, this, id, position, rotation, scale));
}

IMeshSceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                                  const core::vector3df& position, const core::vector3df& rotation,
                                                  const core::vector3df& scale)
{
    const u32 count = polyCount > 0 ? static_cast<u32>(polyCount) : 0;
    return attached(
        new CSphereSceneNode(radius, count, count, parent ? parent : this, this, id, position, rotation, scale));
}

IAnimatedMeshSceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                                                const core::vector3df& position,
                                                                const core::vector3df& rotation,
                                                                const core::vector3df& scale,
                                                                bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return nullptr;
    return attached(
        new CAnimatedMeshSceneNode(mesh, parent ? parent : this, this, id, position, rotation, scale));
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
                                                const core::vector3df& position, const core::vector3df& rotation,
                                                const core::vector3df& scale, bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return nullptr;
    return attached(new CMeshSceneNode(mesh, parent ? parent : this, this, id, position, rotation, scale));
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
                                                    ISceneNode* parent, s32 id, const core::vector3df& position,
                                                    const core::vector3df& rotation, const core::vector3df& scale)
{
    if (!mesh)
        return nullptr;
    return attached(new CWaterSurfaceSceneNode(waveHeight, waveSpeed, waveLength, mesh, parent ? parent : this, this,
                                               id, position, rotation, scale));
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                              bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return nullptr;
    COctTreeSceneNode* node = attached(new COctTreeSceneNode(parent ? parent : this, this, id, minimalPolysPerNode));
    node->buildTree(mesh);
    return node;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                              s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero)
{
    return addOctTreeSceneNode(mesh ? mesh->getMesh(0) : nullptr, parent, id, minimalPolysPerNode,
                               alsoAddIfMeshPointerZero);
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                    const core::vector3df& lookAt, s32 id)
{
    ICameraSceneNode* camera = attached(new CCameraSceneNode(parent ? parent : this, this, id, position, lookAt));
    setActiveCamera(camera);
    return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
                                                        f32 translationSpeed, s32 id)
{
    ICameraSceneNode* camera = attached(new CCameraSceneNode(parent ? parent : this, this, id));
    ISceneNodeAnimator* orbit = new CSceneNodeAnimatorCameraMaya(CursorControl, rotateSpeed, zoomSpeed,
                                                                 translationSpeed);
    camera->addAnimator(orbit);
    orbit->drop();
    setActiveCamera(camera);
    return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                                       SKeyMap* keyMapArray, s32 keyMapSize,
                                                       bool noVerticalMovement, f32 jumpSpeed)
{
    ICameraSceneNode* camera = attached(new CCameraSceneNode(parent ? parent : this, this, id));
    const u32 keyCount = keyMapSize > 0 ? static_cast<u32>(keyMapSize) : 0;
    ISceneNodeAnimator* firstPerson = new CSceneNodeAnimatorCameraFPS(CursorControl, rotateSpeed, moveSpeed, jumpSpeed,
                                                                      keyMapArray, keyCount, noVerticalMovement);
    camera->bindTargetAndRotation(true);
    camera->addAnimator(firstPerson);
    firstPerson->drop();
    setActiveCamera(camera);
    return camera;
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                  video::SColorf color, f32 radius, s32 id)
{
    return attached(new CLightSceneNode(parent ? parent : this, this, id, position, color, radius));
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                                          const core::vector3df& position, s32 id,
                                                          video::SColor colorTop, video::SColor colorBottom)
{
    return attached(
        new CBillboardSceneNode(parent ? parent : this, this, id, position, size, colorTop, colorBottom));
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                              video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                              ISceneNode* parent, s32 id)
{
    return attached(
        new CSkyBoxSceneNode(top, bottom, left, right, front, back, parent ? parent : this, this, id));
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
                                              f64 texturePercentage, f64 spherePercentage, ISceneNode* parent, s32 id)
{
    return attached(new CSkyDomeSceneNode(texture, horiRes, vertRes, texturePercentage, spherePercentage,
                                          parent ? parent : this, this, id));
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent,
                                                                    s32 id, const core::vector3df& position,
                                                                    const core::vector3df& rotation,
                                                                    const core::vector3df& scale)
{
    return attached(new CParticleSystemSceneNode(withDefaultEmitter, parent ? parent : this, this, id, position,
                                                 rotation, scale));
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position,
                                                      const core::vector3df& rotation, const core::vector3df& scale,
                                                      video::SColor vertexColor, s32 maxLOD, s32 patchSize,
                                                      s32 smoothFactor, bool addAlsoIfHeightmapEmpty)
{
    if (!heightMapFile && !addAlsoIfHeightmapEmpty) {
        logText("Could not load terrain, because file could not be opened.", LOG_ERROR);
        return nullptr;
    }
    CTerrainSceneNode* node = attached(new CTerrainSceneNode(parent ? parent : this, this, FileSystem, id, maxLOD,
                                                             patchSize, position, rotation, scale));
    if (!node->loadHeightMap(heightMapFile, vertexColor, smoothFactor) && !addAlsoIfHeightmapEmpty) {
        node->remove();
        return nullptr;
    }
    return node;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position,
                                                      const core::vector3df& rotation, const core::vector3df& scale,
                                                      video::SColor vertexColor, s32 maxLOD, s32 patchSize,
                                                      s32 smoothFactor, bool addAlsoIfHeightmapEmpty)
{
    io::IReadFile* file = FileSystem && heightMapFileName ? FileSystem->createAndOpenFile(heightMapFileName) : nullptr;
    if (!file && !addAlsoIfHeightmapEmpty) {
        logTextWithHint("Could not load terrain, because file could not be opened.", heightMapFileName, LOG_ERROR);
        return nullptr;
    }
    ITerrainSceneNode* node = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
                                                  patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
    if (file)
        file->drop();
    return node;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
                                              ISceneNode* parent, s32 id)
{
    if (!shader)
        return nullptr;
    return attached(new CQuake3ShaderSceneNode(parent ? parent : this, this, id, FileSystem, meshBuffer, shader));
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
    return attached(new CEmptySceneNode(parent ? parent : this, this, id));
}

IDummyTransformationSceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
    return attached(new CDummyTransformationSceneNode(parent ? parent : this, this, id));
}

ITextSceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
                                                ISceneNode* parent, const core::vector3df& position, s32 id)
{
    if (!font)
        return nullptr;
    return attached(new CTextSceneNode(parent ? parent : this, this, id, font, getSceneCollisionManager(), position,
                                       text, color));
}

IBillboardSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                                              ISceneNode* parent, const core::dimension2d<f32>& size,
                                                              const core::vector3df& position, s32 id,
                                                              video::SColor colorTop, video::SColor colorBottom)
{
    return attached(new CBillboardTextSceneNode(parent ? parent : this, this, id, font, text, position, size,
                                                colorTop, colorBottom));
}

// ---- named generated meshes -----------------------------------------------------------------

IAnimatedMesh* CSceneManager::cacheGeneratedMesh(const c8* name, SMesh* mesh)
{
    if (!mesh)
        return nullptr;
    SAnimatedMesh* animated = new SAnimatedMesh();
    animated->addMesh(mesh);
    mesh->drop();
    animated->recalculateBoundingBox();
    MeshCache->addMesh(name, animated);
    animated->drop();
    return animated;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                               const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                               f32 hillHeight, const core::dimension2d<f32>& countHills,
                                               const core::dimension2d<f32>& textureRepeatCount)
{
    if (!name)
        return nullptr;
    if (MeshCache->hasMesh(name))
        return MeshCache->findMeshByName(name);
    return cacheGeneratedMesh(
        name, createHillPlaneMesh(tileSize, tileCount, material, hillHeight, countHills, textureRepeatCount));
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                                             const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                             const core::dimension2d<s32>& defaultVertexBlockSize)
{
    if (!meshname)
        return nullptr;
    if (MeshCache->hasMesh(meshname))
        return MeshCache->findMeshByName(meshname);
    return cacheGeneratedMesh(meshname, createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
                                                          defaultVertexBlockSize, false));
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                           u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                           f32 cylinderHeight, f32 widthCylinder, f32 widthCone)
{
    if (!name)
        return nullptr;
    if (MeshCache->hasMesh(name))
        return MeshCache->findMeshByName(name);
    return cacheGeneratedMesh(name, createArrowMesh(tesselationCylinder, tesselationCone, height, cylinderHeight,
                                                    widthCylinder, widthCone, vtxColor0, vtxColor1));
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY)
{
    if (!name)
        return nullptr;
    if (MeshCache->hasMesh(name))
        return MeshCache->findMeshByName(name);
    return cacheGeneratedMesh(name, createSphereMesh(radius, polyCountX, polyCountY));
}

// ---- mesh loading ---------------------------------------------------------------------------

IAnimatedMesh* CSceneManager::loadMesh(io::IReadFile* file, const core::stringc& cacheName)
{
    core::stringc lowerName = cacheName;
    lowerName.makeLower();

    // The loader added last is asked first.
    for (u32 i = MeshLoaderList.size(); i-- > 0;) {
        if (!MeshLoaderList[i]->acceptsFileName(lowerName.c_str()))
            continue;
        file->seek(0);
        IAnimatedMesh* mesh = MeshLoaderList[i]->createMesh(file);
        if (mesh) {
            MeshCache->addMesh(cacheName.c_str(), mesh);
            mesh->drop();
            return mesh;
        }
    }
    return nullptr;
}

IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
    if (!filename)
        return nullptr;
    IAnimatedMesh* cached = MeshCache->findMeshByName(filename);
    if (cached)
        return cached;

    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        logTextWithHint("Could not load mesh, because file could not be opened.", filename, LOG_ERROR);
        return nullptr;
    }
    IAnimatedMesh* mesh = loadMesh(file, filename);
    file->drop();

    if (mesh)
        logTextWithHint("Loaded mesh", filename, LOG_INFORMATION);
    else
        logTextWithHint("Could not load mesh, file format seems to be unsupported", filename, LOG_ERROR);
    return mesh;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    const core::stringc name = file->getFileName();
    IAnimatedMesh* cached = MeshCache->findMeshByName(name.c_str());
    if (cached)
        return cached;

    IAnimatedMesh* mesh = loadMesh(file, name);
    if (mesh)
        logTextWithHint("Loaded mesh", name.c_str(), LOG_INFORMATION);
    else
        logTextWithHint("Could not load mesh, file format seems to be unsupported", name.c_str(), LOG_ERROR);
    return mesh;
}

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
    if (!externalLoader)
        return;
    externalLoader->grab();
    MeshLoaderList.push_back(externalLoader);
}

// ---- searches ---------------------------------------------------------------------------------

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
    return findFirst(start ? start : this, [id](ISceneNode* node) { return node->getID() == id; });
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
    // Compared in place: behaviours look names up every frame.
    const c8* wanted = name ? name : "";
    return findFirst(start ? start : this,
                     [wanted](ISceneNode* node) { return std::strcmp(wanted, node->getName()) == 0; });
}

ISceneNode* CSceneManager::getSceneNodeFromType(E_SCENE_NODE_TYPE type, ISceneNode* start)
{
    return findFirst(start ? start : this,
                     [type](ISceneNode* node) { return type == ESNT_ANY || node->getType() == type; });
}

void CSceneManager::getSceneNodesFromType(E_SCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                          ISceneNode* start)
{
    collectOfType(start ? start : this, type, outNodes);
}

// ---- animators and selectors --------------------------------------------------------------

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationPerSecond)
{
    return new CSceneNodeAnimatorRotation(getVirtualTime(), rotationPerSecond);
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
                                                           const core::vector3df& direction)
{
    return new CSceneNodeAnimatorFlyCircle(getVirtualTime(), center, radius, speed, direction);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df& startPoint,
                                                             const core::vector3df& endPoint, u32 timeForWay,
                                                             bool loop)
{
    return new CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, getVirtualTime());
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
                                                         s32 timePerFrame, bool loop)
{
    return new CSceneNodeAnimatorTexture(textures, timePerFrame, loop, getVirtualTime());
}

ISceneNodeAnimator* CSceneManager::createDeletionAnimator(u32 timeMs)
{
    return new CSceneNodeAnimatorDelete(this, getVirtualTime() + timeMs);
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(
    ITriangleSelector* world, ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingValue)
{
    return new CSceneNodeAnimatorCollisionResponse(this, world, sceneNode, ellipsoidRadius, gravityPerSecond,
                                                   ellipsoidTranslation, slidingValue);
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime,
                                                              const core::array<core::vector3df>& points, f32 speed,
                                                              f32 tightness)
{
    return new CSceneNodeAnimatorFollowSpline(static_cast<u32>(startTime), points, speed, tightness);
}

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
    if (!mesh || !node)
        return nullptr;
    CTriangleSelector* selector = new CTriangleSelector(mesh, node);
    selector->setRegistry(SelectorRegistry);
    return selector;
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
    if (!node)
        return nullptr;
    CTriangleSelector* selector = new CTriangleBBSelector(node);
    selector->setRegistry(SelectorRegistry);
    return selector;
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                                s32 minimalPolysPerNode)
{
    if (!mesh || !node)
        return nullptr;
    CTriangleSelector* selector = new COctTreeTriangleSelector(mesh, node, minimalPolysPerNode);
    selector->setRegistry(SelectorRegistry);
    return selector;
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
    return new CMetaTriangleSelector();
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
{
    return node ? new CTerrainTriangleSelector(node, LOD) : nullptr;
}

IMeshWriter* CSceneManager::createMeshWriter(u32 type)
{
    switch (type) {
    case EMWT_TARN_MESH:
        return new CTarnMeshWriter(Driver, FileSystem);
    case EMWT_COLLADA:
        return new CColladaMeshWriter(Driver, FileSystem);
    case EMWT_OBJ:
        return new COBJMeshWriter(this, FileSystem);
    case EMWT_STL:
        return new CSTLMeshWriter(this);
    default:
        return nullptr;
    }
}

// ---- events and deletion --------------------------------------------------------------------

bool CSceneManager::postEventFromUser(const SEvent& event)
{
    if (ActiveCamera && ActiveCamera->OnEvent(event))
        return true;
    for (u32 i = 0; i < EventReceiverAnimators.size(); ++i) {
        if (EventReceiverAnimators[i]->OnEvent(event))
            return true;
    }
    return false;
}

bool CSceneManager::registerEventReceiverAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return false;
    if (EventReceiverAnimators.linear_search(animator) >= 0)
        return true;
    if (!core::mayAppend(EventReceiverAnimators))
        return false;
    EventReceiverAnimators.push_back(animator);
    animator->grab();
    return true;
}

void CSceneManager::unregisterEventReceiverAnimator(ISceneNodeAnimator* animator)
{
    const s32 index = animator ? EventReceiverAnimators.linear_search(animator) : -1;
    if (index < 0)
        return;
    EventReceiverAnimators.erase(static_cast<u32>(index));
    animator->drop();
}

// Taken out of the list before they are dropped: an animator's destructor may unregister
// itself or others.
void CSceneManager::dropUnheldEventReceivers()
{
    core::array<ISceneNodeAnimator*> unheld;
    u32 kept = 0;
    for (u32 i = 0; i < EventReceiverAnimators.size(); ++i) {
        ISceneNodeAnimator* animator = EventReceiverAnimators[i];
        if (animator->getReferenceCount() == 1)
            unheld.push_back(animator);
        else
            EventReceiverAnimators[kept++] = animator;
    }
    if (unheld.empty())
        return;
    EventReceiverAnimators.set_used(kept);
    for (u32 i = 0; i < unheld.size(); ++i)
        unheld[i]->drop();
}

void CSceneManager::addToDeletionQueue(ISceneNode* node, u32 delayMs)
{
    if (!node)
        return;
    node->grab();
    DeletionList.push_back(SDeletionEntry{node, getVirtualTime() + delayMs});
}

void CSceneManager::processDeletionQueue(bool force)
{
    const u32 now = getVirtualTime();
    u32 i = 0;
    while (i < DeletionList.size()) {
        const SDeletionEntry entry = DeletionList[i];
        if (!force && entry.DueTime >= now) {
            ++i;
            continue;
        }
        // Reported here too for a node that is no longer in the tree.
        reportNodesLeaving(entry.Node);
        entry.Node->remove();
        entry.Node->drop();
        DeletionList.erase(i);
    }
}

void CSceneManager::reportNodesLeaving(ISceneNode* top)
{
    core::array<ISceneNode*> leaving;
    collectOfType(top, ESNT_ANY, leaving);
    leaving.sort();
    // Selectors that nodes hold but this manager did not make, then all that it made.
    for (u32 i = 0; i < leaving.size(); ++i) {
        ITriangleSelector* selector = leaving[i]->getTriangleSelector();
        if (selector && leaving.binary_search(selector->getSceneNode()) >= 0)
            selector->setSceneNodeDeleted(true);
    }
    SelectorRegistry->reportNodesLeaving(leaving);
}

void CSceneManager::clear()
{
    removeAll();
}

// ---- factories and further scene managers ---------------------------------------------------

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeFactoryList.push_back(factoryToAdd);
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
    return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : nullptr;
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeAnimatorFactoryList.push_back(factoryToAdd);
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
    return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : nullptr;
}

const c8* CSceneManager::getSceneNodeTypeName(E_SCENE_NODE_TYPE type)
{
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;) {
        const c8* name = SceneNodeFactoryList[i]->getCreatableSceneNodeTypeName(type);
        if (name)
            return name;
    }
    return nullptr;
}

ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;) {
        ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent);
        if (node)
            return node;
    }
    return nullptr;
}

const c8* CSceneManager::getAnimatorTypeName(E_ANIMATOR_TYPE type)
{
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i) {
        const c8* name = SceneNodeAnimatorFactoryList[i]->getCreatableSceneNodeAnimatorTypeName(type);
        if (name)
            return name;
    }
    return nullptr;
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
    CSceneManager* manager = new CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);

    // The two managers share the loader objects.
    for (u32 i = 0; i < manager->MeshLoaderList.size(); ++i)
        manager->MeshLoaderList[i]->drop();
    manager->MeshLoaderList.clear();
    for (u32 i = 0; i < MeshLoaderList.size(); ++i) {
        MeshLoaderList[i]->grab();
        manager->MeshLoaderList.push_back(MeshLoaderList[i]);
    }

    if (cloneContent)
        manager->cloneMembers(this, manager);
    return manager;
}

} // namespace scene
} // namespace tarn
