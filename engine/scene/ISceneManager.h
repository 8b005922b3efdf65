// One scene: a tree of nodes under a root, the active camera, the per-frame render passes,
// the mesh cache and loaders, node and animator factories and the scene parameters. Nodes
// returned by the add...SceneNode operations are held by their parent (a null parent means
// the root) and carry no reference for the caller; objects returned by create... carry one
// that the caller drops.
#ifndef TARN_SCENE_I_SCENE_MANAGER_H
#define TARN_SCENE_I_SCENE_MANAGER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/SEvent.h"
#include "engine/core/dimension2d.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/ESceneNodeTypes.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterial.h"

namespace tarn {

namespace gui {
class ICursorControl;
class IGUIEnvironment;
class IGUIFont;
} // namespace gui

namespace io {
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
} // namespace io

namespace video {
class IImage;
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene {

namespace quake3 {
struct SShader;
} // namespace quake3

class IAnimatedMeshSceneNode;
class IBillboardSceneNode;
class ICameraSceneNode;
class IDummyTransformationSceneNode;
class ILightSceneNode;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshSceneNode;
class IMeshWriter;
class IMetaTriangleSelector;
class IParticleSystemSceneNode;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimatorCollisionResponse;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataHandler;
class ITerrainSceneNode;
class ITextSceneNode;
class ITriangleSelector;
struct SKeyMap;

enum E_RENDER_PASS
{
    ERP_CAMERA = 0,
    ERP_LIGHT,
    ERP_SKY_BOX,
    // Culled, then filed as transparent or solid by the node's materials.
    ERP_AUTOMATIC,
    ERP_SOLID,
    ERP_SHADOW,
    ERP_TRANSPARENT,
    ERP_OVERLAY,
    ERP_NONE
};

// Called by drawAll after the shadow pass and before the transparent pass.
class IDrawAllCallback
{
public:
    virtual ~IDrawAllCallback() {}
    virtual void onBeforeTransparentPass(video::IVideoDriver* driver) = 0;
};

class ISceneManager : public virtual IReferenceCounted
{
public:
    // ---- meshes and services ----------------------------------------------------------
    virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;
    virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
    virtual IMeshCache* getMeshCache() = 0;
    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

    // ---- node creation ----------------------------------------------------------------
    virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32,
                                                u32 subdivV = 32, video::SColor foot = video::SColor(51, 0, 230, 180),
                                                video::SColor tail = video::SColor(0, 0, 0, 0),
                                                const core::vector3df& position = core::vector3df(0, 0, 0),
                                                const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                                const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                             const core::vector3df& position = core::vector3df(0, 0, 0),
                                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                             const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr,
                                               s32 id = -1,
                                               const core::vector3df& position = core::vector3df(0, 0, 0),
                                               const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                               const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(
        IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
        const core::vector3df& position = core::vector3df(0, 0, 0),
        const core::vector3df& rotation = core::vector3df(0, 0, 0),
        const core::vector3df& scale = core::vector3df(1, 1, 1), bool alsoAddIfMeshPointerZero = false) = 0;
    virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                             const core::vector3df& position = core::vector3df(0, 0, 0),
                                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                             const core::vector3df& scale = core::vector3df(1, 1, 1),
                                             bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
                                                 f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
                                                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                                 const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                            s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                            s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
                                                 const core::vector3df& lookAt = core::vector3df(0, 0, 100),
                                                 s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
                                                     f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f,
                                                     s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
                                                    f32 moveSpeed = 0.5f, s32 id = -1, SKeyMap* keyMapArray = nullptr,
                                                    s32 keyMapSize = 0, bool noVerticalMovement = false,
                                                    f32 jumpSpeed = 0.0f) = 0;
    virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
                                               const core::vector3df& position = core::vector3df(0, 0, 0),
                                               video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f),
                                               f32 radius = 100.0f, s32 id = -1) = 0;
    virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
                                                       const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                                                       const core::vector3df& position = core::vector3df(0, 0, 0),
                                                       s32 id = -1, video::SColor colorTop = 0xFFFFFFFF,
                                                       video::SColor colorBottom = 0xFFFFFFFF) = 0;
    virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                           video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                           ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
                                            f64 texturePercentage, f64 spherePercentage,
                                            ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual IParticleSystemSceneNode* addParticleSystemSceneNode(
        bool withDefaultEmitter = true, ISceneNode* parent = nullptr, s32 id = -1,
        const core::vector3df& position = core::vector3df(0, 0, 0),
        const core::vector3df& rotation = core::vector3df(0, 0, 0),
        const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual ITerrainSceneNode* addTerrainSceneNode(
        io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
        const core::vector3df& position = core::vector3df(0, 0, 0),
        const core::vector3df& rotation = core::vector3df(0, 0, 0),
        const core::vector3df& scale = core::vector3df(1, 1, 1),
        video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 4, s32 patchSize = 17,
        s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
    virtual ITerrainSceneNode* addTerrainSceneNode(
        const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
        const core::vector3df& position = core::vector3df(0, 0, 0),
        const core::vector3df& rotation = core::vector3df(0, 0, 0),
        const core::vector3df& scale = core::vector3df(1, 1, 1),
        video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 4, s32 patchSize = 17,
        s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
    virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
                                           ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr,
                                                                          s32 id = -1) = 0;
    virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                             video::SColor color = video::SColor(100, 255, 255, 255),
                                             ISceneNode* parent = nullptr,
                                             const core::vector3df& position = core::vector3df(0, 0, 0),
                                             s32 id = -1) = 0;
    virtual IBillboardSceneNode* addBillboardTextSceneNode(
        gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent = nullptr,
        const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
        const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
        video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) = 0;

    // ---- named generated meshes (kept in the mesh cache) ------------------------------
    virtual IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                            const core::dimension2d<u32>& tileCount,
                                            video::SMaterial* material = nullptr, f32 hillHeight = 0.0f,
                                            const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
                                            const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
    virtual IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                                          const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f),
                                          f32 maxHeight = 200.0f,
                                          const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) = 0;
    virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = 0xFFFFFFFF,
                                        video::SColor vtxColor1 = 0xFFFFFFFF, u32 tesselationCylinder = 4,
                                        u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f,
                                        f32 widthCylinder = 0.05f, f32 widthCone = 0.3f) = 0;
    virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
                                         u32 polyCountY = 16) = 0;

    // ---- tree, cameras and frame ------------------------------------------------------
    virtual ISceneNode* getRootSceneNode() = 0;
    // Pre-order, depth-first searches from start (the root when null), start included.
    virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) = 0;
    virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) = 0;
    virtual ISceneNode* getSceneNodeFromType(E_SCENE_NODE_TYPE type, ISceneNode* start = nullptr) = 0;
    virtual void getSceneNodesFromType(E_SCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                       ISceneNode* start = nullptr) = 0;
    virtual ICameraSceneNode* getActiveCamera() const = 0;
    virtual void setActiveCamera(ICameraSceneNode* camera) = 0;
    virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
    virtual video::SColor getShadowColor() const = 0;
    // Called by nodes from onRegisterSceneNode; true when the node was filed.
    virtual bool registerForPass(ISceneNode* node, E_RENDER_PASS pass = ERP_AUTOMATIC) = 0;
    virtual void drawAll(IDrawAllCallback* callback = nullptr) = 0;

    // ---- animators and triangle selectors (one reference for the caller) --------------
    virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) = 0;
    virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
                                                        f32 radius = 100.0f, f32 speed = 0.001f,
                                                        const core::vector3df& direction = core::vector3df(0, 1, 0)) = 0;
    virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
                                                          const core::vector3df& endPoint, u32 timeForWay,
                                                          bool loop = false) = 0;
    virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures,
                                                      s32 timePerFrame, bool loop = true) = 0;
    virtual ISceneNodeAnimator* createDeletionAnimator(u32 timeMs) = 0;
    virtual ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(
        ITriangleSelector* world, ISceneNode* sceneNode,
        const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
        const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
        const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) = 0;
    virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                           f32 speed = 1.0f, f32 tightness = 0.5f) = 0;
    virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
    virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
    virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                             s32 minimalPolysPerNode = 32) = 0;
    virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;
    virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) = 0;

    // ---- loaders, services, events, deletion ------------------------------------------
    // The loader is asked before every loader added earlier.
    virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;
    virtual ISceneCollisionManager* getSceneCollisionManager() = 0;
    virtual IMeshManipulator* getMeshManipulator() = 0;
    // The node leaves its parent at the end of the first frame after the delay.
    virtual void addToDeletionQueue(ISceneNode* node, u32 delayMs = 0) = 0;
    // Offers the event to the active camera, then to the registered animators.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    virtual void clear() = 0;
    virtual io::IAttributes* getParameters() = 0;
    virtual E_RENDER_PASS getSceneNodeRenderPass() const = 0;

    // ---- factories --------------------------------------------------------------------
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
    virtual const c8* getSceneNodeTypeName(E_SCENE_NODE_TYPE type) = 0;
    virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = nullptr) = 0;

    // ---- further scene managers, scene files, writers ---------------------------------
    virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;
    virtual bool saveScene(io::IWriteFile* file, ISceneUserDataHandler* userDataHandler = nullptr) = 0;
    virtual bool saveScene(const c8* filename, ISceneUserDataHandler* userDataHandler = nullptr) = 0;
    virtual bool loadScene(io::IReadFile* file, ISceneUserDataHandler* userDataHandler = nullptr) = 0;
    virtual bool loadScene(const c8* filename, ISceneUserDataHandler* userDataHandler = nullptr) = 0;
    // type is a four-character code, the first character in the lowest byte.
    virtual IMeshWriter* createMeshWriter(u32 type) = 0;

    // ---- colours, time, event-receiving animators -------------------------------------
    virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
    virtual const video::SColorf& getAmbientLight() const = 0;
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual video::SColor getBackgroundColor() const = 0;
    // The virtual time of the first drawAll; 0 before it.
    virtual u32 getStartTime() const = 0;
    // The number of drawAll calls so far.
    virtual u32 getFrameNumber() const = 0;
    // Whether the animator receives events now: a list full for the owner of the calling
    // thread's allocations (core::CAllocationOwner) without room for its growth registers
    // nothing, and the caller may try again later.
    virtual bool registerEventReceiverAnimator(ISceneNodeAnimator* animator) = 0;
    virtual void unregisterEventReceiverAnimator(ISceneNodeAnimator* animator) = 0;
};

// A new scene manager with its own mesh cache; one reference for the caller.
ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                                  gui::ICursorControl* cursorControl, gui::IGUIEnvironment* guiEnvironment);

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_MANAGER_H
