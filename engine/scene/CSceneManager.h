// The scene manager, which is also the root node of its tree. drawAll animates the tree,
// lets every visible node register for its render passes, culls against the active
// camera and renders the passes in a fixed order; the render lists keep their storage from
// frame to frame, so a steady scene allocates nothing per frame.
#ifndef TARN_SCENE_C_SCENE_MANAGER_H
#define TARN_SCENE_C_SCENE_MANAGER_H

#include <cstdint>

#include "engine/core/tarnArray.h"
#include "engine/io/CAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class CTriangleSelectorRegistry;
class SMesh;

class CSceneManager : public ISceneManager, public ISceneNode
{
public:
    // A null mesh cache gives the manager a new one of its own.
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem, gui::ICursorControl* cursorControl,
                  IMeshCache* cache = nullptr, gui::IGUIEnvironment* guiEnvironment = nullptr);
    ~CSceneManager() override;

    // ---- ISceneManager ----------------------------------------------------------------
    IAnimatedMesh* getMesh(io::IReadFile* file) override;
    IAnimatedMesh* getMesh(const c8* filename) override;
    IMeshCache* getMeshCache() override { return MeshCache; }
    video::IVideoDriver* getVideoDriver() override { return Driver; }
    gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }

    ISceneNode* addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV, video::SColor foot,
                                        video::SColor tail, const core::vector3df& position,
                                        const core::vector3df& rotation, const core::vector3df& scale) override;
    IMeshSceneNode* addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
                                     const core::vector3df& rotation, const core::vector3df& scale) override;
    IMeshSceneNode* addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                       const core::vector3df& position, const core::vector3df& rotation,
                                       const core::vector3df& scale) override;
    IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                                     const core::vector3df& position,
                                                     const core::vector3df& rotation, const core::vector3df& scale,
                                                     bool alsoAddIfMeshPointerZero) override;
    IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, const core::vector3df& position,
                                     const core::vector3df& rotation, const core::vector3df& scale,
                                     bool alsoAddIfMeshPointerZero) override;
    ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
                                         ISceneNode* parent, s32 id, const core::vector3df& position,
                                         const core::vector3df& rotation, const core::vector3df& scale) override;
    ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                    bool alsoAddIfMeshPointerZero) override;
    ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                    bool alsoAddIfMeshPointerZero) override;
    ICameraSceneNode* addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                         const core::vector3df& lookAt, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
                                             f32 translationSpeed, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                            SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement,
                                            f32 jumpSpeed) override;
    ILightSceneNode* addLightSceneNode(ISceneNode* parent, const core::vector3df& position, video::SColorf color,
                                       f32 radius, s32 id) override;
    IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                               const core::vector3df& position, s32 id, video::SColor colorTop,
                                               video::SColor colorBottom) override;
    ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                   ISceneNode* parent, s32 id) override;
    ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                    f64 spherePercentage, ISceneNode* parent, s32 id) override;
    IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
                                                         const core::vector3df& position,
                                                         const core::vector3df& rotation,
                                                         const core::vector3df& scale) override;
    ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                           const core::vector3df& position, const core::vector3df& rotation,
                                           const core::vector3df& scale, video::SColor vertexColor, s32 maxLOD,
                                           s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty) override;
    ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                           const core::vector3df& position, const core::vector3df& rotation,
                                           const core::vector3df& scale, video::SColor vertexColor, s32 maxLOD,
                                           s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty) override;
    ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader, ISceneNode* parent,
                                   s32 id) override;
    ISceneNode* addEmptySceneNode(ISceneNode* parent, s32 id) override;
    IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent, s32 id) override;
    ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
                                     ISceneNode* parent, const core::vector3df& position, s32 id) override;
    IBillboardSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent,
                                                   const core::dimension2d<f32>& size,
                                                   const core::vector3df& position, s32 id, video::SColor colorTop,
                                                   video::SColor colorBottom) override;

    IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                    const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                    f32 hillHeight, const core::dimension2d<f32>& countHills,
                                    const core::dimension2d<f32>& textureRepeatCount) override;
    IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                                  const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                  const core::dimension2d<s32>& defaultVertexBlockSize) override;
    IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                f32 widthCylinder, f32 widthCone) override;
    IAnimatedMesh* addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY) override;

    ISceneNode* getRootSceneNode() override { return this; }
    ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start) override;
    ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start) override;
    ISceneNode* getSceneNodeFromType(E_SCENE_NODE_TYPE type, ISceneNode* start) override;
    void getSceneNodesFromType(E_SCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                               ISceneNode* start) override;
    ICameraSceneNode* getActiveCamera() const override { return ActiveCamera; }
    void setActiveCamera(ICameraSceneNode* camera) override;
    void setShadowColor(video::SColor color) override { ShadowColor = color; }
    video::SColor getShadowColor() const override { return ShadowColor; }
    bool registerForPass(ISceneNode* node, E_RENDER_PASS pass) override;
    void drawAll(IDrawAllCallback* callback) override;

    ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) override;
    ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
                                                const core::vector3df& direction) override;
    ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
                                                  u32 timeForWay, bool loop) override;
    ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                              bool loop) override;
    ISceneNodeAnimator* createDeletionAnimator(u32 timeMs) override;
    ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(
        ITriangleSelector* world, ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius,
        const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation,
        f32 slidingValue) override;
    ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                   f32 speed, f32 tightness) override;
    ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
    ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
    ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode) override;
    IMetaTriangleSelector* createMetaTriangleSelector() override;
    ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD) override;

    void addExternalMeshLoader(IMeshLoader* externalLoader) override;
    ISceneCollisionManager* getSceneCollisionManager() override { return CollisionManager; }
    IMeshManipulator* getMeshManipulator() override;
    void addToDeletionQueue(ISceneNode* node, u32 delayMs) override;
    bool postEventFromUser(const SEvent& event) override;
    void clear() override;
    io::IAttributes* getParameters() override { return &Parameters; }
    E_RENDER_PASS getSceneNodeRenderPass() const override { return CurrentRendertime; }

    ISceneNodeFactory* getDefaultSceneNodeFactory() override { return getSceneNodeFactory(0); }
    void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeFactoryCount() const override { return SceneNodeFactoryList.size(); }
    ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
    ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override
    {
        return getSceneNodeAnimatorFactory(0);
    }
    void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeAnimatorFactoryCount() const override { return SceneNodeAnimatorFactoryList.size(); }
    ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
    const c8* getSceneNodeTypeName(E_SCENE_NODE_TYPE type) override;
    ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent) override;

    ISceneManager* createNewSceneManager(bool cloneContent) override;
    bool saveScene(io::IWriteFile* file, ISceneUserDataHandler* userDataHandler) override;
    bool saveScene(const c8* filename, ISceneUserDataHandler* userDataHandler) override;
    bool loadScene(io::IReadFile* file, ISceneUserDataHandler* userDataHandler) override;
    bool loadScene(const c8* filename, ISceneUserDataHandler* userDataHandler) override;
    IMeshWriter* createMeshWriter(u32 type) override;

    void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
    const video::SColorf& getAmbientLight() const override { return AmbientLight; }
    void setBackgroundColor(video::SColor color) override { BackgroundColor = color; }
    video::SColor getBackgroundColor() const override { return BackgroundColor; }
    u32 getStartTime() const override { return StartTime; }
    u32 getFrameNumber() const override { return FrameNumber; }
    bool registerEventReceiverAnimator(ISceneNodeAnimator* animator) override;
    void unregisterEventReceiverAnimator(ISceneNodeAnimator* animator) override;

    // The first non-null name an animator factory gives, asking from the first registered.
    virtual const c8* getAnimatorTypeName(E_ANIMATOR_TYPE type);

    // ---- the root node ----------------------------------------------------------------
    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return RootBox; }
    // Also unsets the active camera and drops every event-receiving animator.
    void removeAll() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    struct DefaultNodeEntry
    {
        ISceneNode* Node;
        std::uintptr_t TextureValue;

        bool operator<(const DefaultNodeEntry& other) const { return TextureValue < other.TextureValue; }
    };

    // Farthest first.
    struct TransparentNodeEntry
    {
        ISceneNode* Node;
        f32 Distance;

        bool operator<(const TransparentNodeEntry& other) const { return Distance > other.Distance; }
    };

    // Nearest first.
    struct DistanceNodeEntry
    {
        ISceneNode* Node;
        f64 Distance;

        bool operator<(const DistanceNodeEntry& other) const { return Distance < other.Distance; }
    };

    struct SDeletionEntry
    {
        ISceneNode* Node;
        u32 DueTime;
    };

private:
    bool isCulled(const ISceneNode* node) const;
    bool isTransparent(const video::SMaterial& material) const;
    bool hasTransparentMaterial(ISceneNode* node) const;
    f32 squaredDistanceToCamera(const ISceneNode* node) const;
    void countRegistration(bool refused);
    void publishRegistrationCounts();
    void resetFrameTransformations();
    void renderCameraPass();
    void renderLightPass();
    void renderSolidPass();
    void renderShadowPass();
    void renderTransparentPass();
    template <class TList>
    void renderNodeList(E_RENDER_PASS pass, TList& list);
    template <class TList>
    void renderNodes(TList& list, u32 count);
    void processDeletionQueue(bool force);
    // Lets go of the event-receiving animators that nothing else holds: their nodes are gone.
    void dropUnheldEventReceivers();
    // Tells every selector whose node is top or below it that its node is gone.
    void reportNodesLeaving(ISceneNode* top) override;
    // Wraps a generated mesh as the only frame of an animated mesh kept under name.
    IAnimatedMesh* cacheGeneratedMesh(const c8* name, SMesh* mesh);
    IAnimatedMesh* loadMesh(io::IReadFile* file, const core::stringc& cacheName);

    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    gui::IGUIEnvironment* GUIEnvironment;
    gui::ICursorControl* CursorControl;
    ISceneCollisionManager* CollisionManager;
    // The selectors made by this manager, told when their nodes leave the tree.
    CTriangleSelectorRegistry* SelectorRegistry;

    core::array<ISceneNode*> CameraList;
    core::array<DistanceNodeEntry> LightList;
    core::array<ISceneNode*> ShadowNodeList;
    core::array<ISceneNode*> SkyBoxList;
    core::array<DefaultNodeEntry> SolidNodeList;
    core::array<ISceneNode*> OverlayList;
    core::array<TransparentNodeEntry> TransparentNodeList;

    core::array<IMeshLoader*> MeshLoaderList;
    core::array<SDeletionEntry> DeletionList;
    core::array<ISceneNodeFactory*> SceneNodeFactoryList;
    core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;
    core::array<ISceneNodeAnimator*> EventReceiverAnimators;

    ICameraSceneNode* ActiveCamera;
    core::vector3df CamWorldPos;
    video::SColor ShadowColor;
    video::SColorf AmbientLight;
    video::SColor BackgroundColor;
    io::CAttributes Parameters;
    IMeshCache* MeshCache;
    E_RENDER_PASS CurrentRendertime;
    u32 StartTime;
    u32 FrameNumber;
    // The "calls" and "culled" parameters, counted here while a frame registers its nodes
    // and written to the parameters when it is done (at once at any other time).
    s32 RegistrationCalls = 0;
    s32 RegistrationsCulled = 0;
    bool RegisteringFrame = false;
    core::aabbox3df RootBox;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_MANAGER_H
