#include "engine/scene/CSceneManager.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnTimer.h"
#include "engine/device/ICursorControl.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/CDefaultSceneNodeAnimatorFactory.h"
#include "engine/scene/CDefaultSceneNodeFactory.h"
#include "engine/scene/meshes/CMeshCache.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "engine/scene/collision/CSceneCollisionManager.h"
#include "engine/scene/collision/CTriangleSelectorRegistry.h"
#include "engine/scene/loaders/CB3DMeshFileLoader.h"
#include "engine/scene/loaders/CBSPMeshFileLoader.h"
#include "engine/scene/loaders/CCSMLoader.h"
#include "engine/scene/loaders/CDMFLoader.h"
#include "engine/scene/loaders/CLMTSMeshFileLoader.h"
#include "engine/scene/loaders/CMD2MeshFileLoader.h"
#include "engine/scene/loaders/CMD3MeshFileLoader.h"
#include "engine/scene/loaders/CMS3DMeshFileLoader.h"
#include "engine/scene/loaders/CMY3DMeshFileLoader.h"
#include "engine/scene/loaders/COBJMeshFileLoader.h"
#include "engine/scene/loaders/COCTLoader.h"
#include "engine/scene/loaders/COgreMeshFileLoader.h"
#include "engine/scene/loaders/CSTLMeshFileLoader.h"
#include "engine/scene/loaders/CTarnMeshFileLoader.h"
#include "engine/scene/loaders/CXMeshFileLoader.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/materialTransparency.h"

#include <algorithm>

namespace tarn {
namespace scene {

namespace {

const c8* const CallsParameter = "calls";
const c8* const CulledParameter = "culled";
const c8* const DrawnParameter = "drawn";
const c8* const AllowZWriteParameter = "Allow_ZWrite_On_Transparent";

// How many entries ahead a render pass starts loading a node's first lines.
const u32 RenderPrefetchDistance = 4;

} // namespace

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                             gui::ICursorControl* cursorControl, IMeshCache* cache,
                             gui::IGUIEnvironment* guiEnvironment)
    : ISceneNode(nullptr, nullptr), Driver(driver), FileSystem(fileSystem), GUIEnvironment(guiEnvironment),
      CursorControl(cursorControl), CollisionManager(nullptr), SelectorRegistry(new CTriangleSelectorRegistry()),
      ActiveCamera(nullptr), ShadowColor(150, 0, 0, 0), AmbientLight(0, 0, 0, 0), BackgroundColor(0x80414141), Parameters(nullptr),
      MeshCache(cache), CurrentRendertime(ERP_NONE), StartTime(0), FrameNumber(0)
{
    SceneManager = this;
    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
    if (CursorControl)
        CursorControl->grab();
    if (GUIEnvironment)
        GUIEnvironment->grab();
    if (MeshCache)
        MeshCache->grab();
    else
        MeshCache = new CMeshCache();
    CollisionManager = new CSceneCollisionManager(this, Driver);
    // The mesh loaders join here as they become part of the build; loaders keep the
    // registration order of the full list.
    MeshLoaderList.push_back(new CTarnMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CBSPMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CMD2MeshFileLoader);
    MeshLoaderList.push_back(new CMS3DMeshFileLoader(Driver));
    MeshLoaderList.push_back(new CXMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new COCTLoader(this, FileSystem));
    MeshLoaderList.push_back(new CCSMLoader(this, FileSystem));
    MeshLoaderList.push_back(new CLMTSMeshFileLoader(FileSystem, Driver, &Parameters));
    MeshLoaderList.push_back(new CMY3DMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CDMFLoader(this, FileSystem));
    MeshLoaderList.push_back(new COgreMeshFileLoader(FileSystem, Driver));
    MeshLoaderList.push_back(new COBJMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CMD3MeshFileLoader);
    MeshLoaderList.push_back(new CB3DMeshFileLoader(this));
    MeshLoaderList.push_back(new CSTLMeshFileLoader);

    // The default factories come first, so the scene manager finds them at index 0.
    ISceneNodeFactory* nodeFactory = new CDefaultSceneNodeFactory(this);
    registerSceneNodeFactory(nodeFactory);
    nodeFactory->drop();
    ISceneNodeAnimatorFactory* animatorFactory = new CDefaultSceneNodeAnimatorFactory(this, CursorControl);
    registerSceneNodeAnimatorFactory(animatorFactory);
    animatorFactory->drop();
}

CSceneManager::~CSceneManager()
{
    processDeletionQueue(true);

    if (FileSystem)
        FileSystem->drop();
    if (CursorControl)
        CursorControl->drop();
    if (GUIEnvironment)
        GUIEnvironment->drop();
    CollisionManager->drop();
    for (u32 i = 0; i < MeshLoaderList.size(); ++i)
        MeshLoaderList[i]->drop();
    if (ActiveCamera)
        ActiveCamera->drop();
    ActiveCamera = nullptr;
    MeshCache->drop();
    for (u32 i = 0; i < SceneNodeFactoryList.size(); ++i)
        SceneNodeFactoryList[i]->drop();
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
        SceneNodeAnimatorFactoryList[i]->drop();

    removeAll();
    removeAnimators();

    for (u32 i = 0; i < EventReceiverAnimators.size(); ++i)
        EventReceiverAnimators[i]->drop();
    EventReceiverAnimators.clear();

    // Selectors that outlive the scene keep the registry alive.
    SelectorRegistry->drop();
    if (Driver)
        Driver->drop();
}

ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                                  gui::ICursorControl* cursorControl, gui::IGUIEnvironment* guiEnvironment)
{
    return new CSceneManager(driver, fileSystem, cursorControl, nullptr, guiEnvironment);
}

// ---- the root node ------------------------------------------------------------------------

void CSceneManager::removeAll()
{
    ISceneNode::removeAll();
    setActiveCamera(nullptr);
    for (u32 i = 0; i < EventReceiverAnimators.size(); ++i)
        EventReceiverAnimators[i]->drop();
    EventReceiverAnimators.clear();
}

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* /*options*/) const
{
    if (!out)
        return;
    out->addColorf("AmbientLight", AmbientLight);
    out->addColor("BackgroundColor", BackgroundColor);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    AmbientLight = in->getAttributeAsColorf("AmbientLight");
    BackgroundColor = in->getAttributeAsColor("BackgroundColor");

    RelativeTranslation.set(0, 0, 0);
    RelativeRotation.set(0, 0, 0);
    RelativeScale.set(1, 1, 1);
    IsVisible = true;
    AutomaticCulling = EAC_BOX;
    DebugDataVisible = EDD_OFF;
    IsDebugObject = false;
    updateAbsolutePosition();
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
    if (camera == ActiveCamera)
        return;
    if (camera)
        camera->grab();
    if (ActiveCamera)
        ActiveCamera->drop();
    ActiveCamera = camera;
}

IMeshManipulator* CSceneManager::getMeshManipulator()
{
    return Driver ? Driver->getMeshManipulator() : nullptr;
}

// ---- registration and culling -------------------------------------------------------------

bool CSceneManager::isCulled(const ISceneNode* node) const
{
    if (!ActiveCamera)
        return false;

    switch (node->getAutomaticCulling()) {
    case EAC_BOX:
        return !node->getTransformedBoundingBox().intersectsWithBox(ActiveCamera->getViewFrustum()->getBoundingBox());
    case EAC_FRUSTUM_BOX: {
        // The frustum is moved into the node's space, so the node's own box can be tested.
        SViewFrustum frustum = *ActiveCamera->getViewFrustum();
        core::matrix4 toNodeSpace = node->getAbsoluteTransformation();
        toNodeSpace.makeInverse();
        frustum.transform(toNodeSpace);

        core::vector3df edges[8];
        node->getBoundingBox().getEdges(edges);
        for (const core::plane3df& plane : frustum.Planes) {
            bool allOutside = true;
            for (const core::vector3df& edge : edges) {
                if (plane.Normal.dotProduct(edge) + plane.D <= core::ROUNDING_ERROR) {
                    allOutside = false;
                    break;
                }
            }
            if (allOutside)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool CSceneManager::isTransparent(const video::SMaterial& material) const
{
    return video::isTransparentMaterial(Driver, material);
}

bool CSceneManager::hasTransparentMaterial(ISceneNode* node) const
{
    for (u32 i = 0; i < node->getMaterialCount(); ++i) {
        if (isTransparent(node->getMaterial(i)))
            return true;
    }
    return false;
}

f32 CSceneManager::squaredDistanceToCamera(const ISceneNode* node) const
{
    return (node->getAbsolutePosition() - CamWorldPos).getLengthSQ();
}

// The pass lists are the scene's, kept from frame to frame: their growth counts for no owner,
// not for the one whose node a pass registers when they fill (a document's copies and bullets).
bool CSceneManager::registerForPass(ISceneNode* node, E_RENDER_PASS pass)
{
    const core::CAllocationOwner nobody(0);
    bool taken = false;
    switch (pass) {
    case ERP_CAMERA:
        if (CameraList.linear_search(node) < 0) {
            CameraList.push_back(node);
            taken = true;
        }
        break;
    case ERP_LIGHT: {
        const core::vector3df diagonal = node->getBoundingBox().getExtent();
        DistanceNodeEntry entry = {node, squaredDistanceToCamera(node) - diagonal.getLengthSQ() * 0.5};
        LightList.push_back(entry);
        taken = true;
        break;
    }
    case ERP_SKY_BOX:
        SkyBoxList.push_back(node);
        taken = true;
        break;
    case ERP_OVERLAY:
        OverlayList.push_back(node);
        taken = true;
        break;
    case ERP_SOLID:
    case ERP_SHADOW:
    case ERP_TRANSPARENT:
    case ERP_AUTOMATIC:
        if (isCulled(node))
            break;
        taken = true;
        if (pass == ERP_SHADOW) {
            ShadowNodeList.push_back(node);
        } else if (pass == ERP_TRANSPARENT || (pass == ERP_AUTOMATIC && hasTransparentMaterial(node))) {
            TransparentNodeList.push_back(TransparentNodeEntry{node, squaredDistanceToCamera(node)});
        } else {
            const std::uintptr_t texture = node->getMaterialCount() > 0
                ? reinterpret_cast<std::uintptr_t>(node->getMaterial(0).getTexture(0))
                : 0;
            SolidNodeList.push_back(DefaultNodeEntry{node, texture});
        }
        break;
    default:
        break;
    }

    countRegistration(!taken);
    return taken;
}

void CSceneManager::countRegistration(bool refused)
{
    if (!RegisteringFrame) {
        RegistrationCalls = Parameters.getAttributeAsInt(CallsParameter);
        RegistrationsCulled = Parameters.getAttributeAsInt(CulledParameter);
    }
    ++RegistrationCalls;
    if (refused)
        ++RegistrationsCulled;
    if (!RegisteringFrame)
        publishRegistrationCounts();
}

void CSceneManager::publishRegistrationCounts()
{
    Parameters.setAttribute(CallsParameter, RegistrationCalls);
    Parameters.setAttribute(CulledParameter, RegistrationsCulled);
}

// ---- the frame ------------------------------------------------------------------------------

void CSceneManager::drawAll(IDrawAllCallback* callback)
{
    if (!Driver)
        return;

    const u32 now = getVirtualTime();
    if (StartTime == 0)
        StartTime = now;
    ++FrameNumber;

    Parameters.setAttribute(CulledParameter, 0);
    Parameters.setAttribute(CallsParameter, 0);
    Parameters.setAttribute(DrawnParameter, 0);

    resetFrameTransformations();
    Driver->setAllowZWriteOnTransparent(Parameters.getAttributeAsBool(AllowZWriteParameter));
    // The passes count each node's allocations for its owner, starting from this root's.
    const core::CAllocationOwner owner(AllocationOwner);

    onAnimate(now);

    RegistrationCalls = 0;
    RegistrationsCulled = 0;
    RegisteringFrame = true;
    CamWorldPos.set(0, 0, 0);
    if (ActiveCamera) {
        {
            const core::CAllocationOwner cameraOwner(ActiveCamera->getAllocationOwner());
            ActiveCamera->onRegisterSceneNode();
        }
        CamWorldPos = ActiveCamera->getAbsolutePosition();
    }
    onRegisterSceneNode();
    RegisteringFrame = false;
    publishRegistrationCounts();

    renderCameraPass();
    renderLightPass();
    renderNodeList(ERP_SKY_BOX, SkyBoxList);
    renderSolidPass();
    renderShadowPass();
    if (callback)
        callback->onBeforeTransparentPass(Driver);
    renderTransparentPass();
    renderNodeList(ERP_OVERLAY, OverlayList);

    processDeletionQueue(false);
    dropUnheldEventReceivers();
    CurrentRendertime = ERP_NONE;
}

void CSceneManager::resetFrameTransformations()
{
    const core::matrix4 identity;
    const video::E_TRANSFORMATION_STATE order[] = {video::ETS_PROJECTION, video::ETS_VIEW,
                                                   video::ETS_WORLD,      video::ETS_TEXTURE_0,
                                                   video::ETS_TEXTURE_1,  video::ETS_TEXTURE_2,
                                                   video::ETS_TEXTURE_3};
    for (video::E_TRANSFORMATION_STATE state : order)
        Driver->setTransform(state, identity);
}

namespace {

ISceneNode* nodeOf(ISceneNode* node)
{
    return node;
}

template <class TEntry>
ISceneNode* nodeOf(const TEntry& entry)
{
    return entry.Node;
}

// Sorts a render list unless its keys are in order already: nodes registered in order are
// then drawn in the order they were visited.
template <class TList>
void sortUnlessOrdered(TList& list)
{
    if (!std::is_sorted(list.const_pointer(), list.const_pointer() + list.size()))
        list.sort();
}

} // namespace

template <class TList>
void CSceneManager::renderNodeList(E_RENDER_PASS pass, TList& list)
{
    CurrentRendertime = pass;
    renderNodes(list, list.size());
    list.set_used(0);
}

// Each node draws for its owner.
template <class TList>
void CSceneManager::renderNodes(TList& list, u32 count)
{
    u32 owner = AllocationOwner;
    for (u32 i = 0; i < count; ++i) {
        // Sorted lists visit their nodes in no order of the heap: the nodes ahead start
        // loading while this one draws.
        if (i + RenderPrefetchDistance < count)
            prefetchForRegistration(nodeOf(list[i + RenderPrefetchDistance]));
        ISceneNode* node = nodeOf(list[i]);
        if (node->getAllocationOwner() != owner) {
            owner = node->getAllocationOwner();
            core::CAllocationOwner::switchTo(owner);
        }
        node->render();
    }
    if (owner != AllocationOwner)
        core::CAllocationOwner::switchTo(AllocationOwner);
}

void CSceneManager::renderCameraPass()
{
    renderNodeList(ERP_CAMERA, CameraList);
}

void CSceneManager::renderLightPass()
{
    CurrentRendertime = ERP_LIGHT;
    Driver->deleteAllDynamicLights();
    Driver->setAmbientLight(AmbientLight);

    sortUnlessOrdered(LightList);
    const u32 maxLights = Driver->getMaximalDynamicLightAmount();
    const u32 count = LightList.size() < maxLights ? LightList.size() : maxLights;
    renderNodes(LightList, count);
    LightList.set_used(0);
}

void CSceneManager::renderSolidPass()
{
    sortUnlessOrdered(SolidNodeList);
    const s32 drawn = static_cast<s32>(SolidNodeList.size());
    renderNodeList(ERP_SOLID, SolidNodeList);
    Parameters.setAttribute(DrawnParameter, drawn);
}

void CSceneManager::renderShadowPass()
{
    const bool hadShadows = !ShadowNodeList.empty();
    renderNodeList(ERP_SHADOW, ShadowNodeList);
    if (hadShadows)
        Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);
}

void CSceneManager::renderTransparentPass()
{
    sortUnlessOrdered(TransparentNodeList);
    renderNodeList(ERP_TRANSPARENT, TransparentNodeList);
}

} // namespace scene
} // namespace tarn
