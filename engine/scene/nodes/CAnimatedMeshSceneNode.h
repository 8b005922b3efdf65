// The animated mesh node: turns the scene time into a frame of its loop, draws the mesh of
// that frame with its own materials, and for skinned meshes exchanges the joints with bone
// nodes, optionally blending into a new animation over a transition time.
#ifndef TARN_SCENE_C_ANIMATED_MESH_SCENE_NODE_H
#define TARN_SCENE_C_ANIMATED_MESH_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"

namespace tarn {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CSkinnedMesh;

class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* manager, s32 id,
                           const core::vector3df& position = core::vector3df(0, 0, 0),
                           const core::vector3df& rotation = core::vector3df(0, 0, 0),
                           const core::vector3df& scale = core::vector3df(1, 1, 1));
    ~CAnimatedMeshSceneNode() override;

    void setCurrentFrame(f32 frame) override;
    bool setFrameLoop(s32 begin, s32 end) override;
    void setAnimationSpeed(f32 framesPerSecond) override;
    f32 getAnimationSpeed() const override;
    IShadowVolumeSceneNode* addShadowVolumeSceneNode(IMesh* shadowMesh = nullptr, s32 id = -1,
                                                     bool zfailMethod = true, f32 infinity = 10000.0f) override;
    IBoneSceneNode* getJointNode(u32 index) override;
    IBoneSceneNode* getJointNode(const c8* name) override;
    u32 getJointCount() const override;
    IBoneSceneNode* getMS3DJointNode(const c8* name) override { return getJointNode(name); }
    IBoneSceneNode* getXJointNode(const c8* name) override { return getJointNode(name); }
    bool setMD2Animation(const c8* animationName) override;
    bool setMD2Animation(E_MD2_ANIMATION_TYPE animation) override;
    f32 getFrameNr() const override { return CurrentFrameNr; }
    s32 getStartFrame() const override { return StartFrame; }
    s32 getEndFrame() const override { return EndFrame; }
    void setLoopMode(bool playAnimationLooped) override { Looping = playAnimationLooped; }
    void setAnimationEndCallback(IAnimationEndReceiver* callback = nullptr) override;
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
    void setMesh(IAnimatedMesh* mesh) override;
    IAnimatedMesh* getMesh() override { return Mesh; }
    const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) override;
    void setJointMode(E_JOINT_MODE mode) override;
    void setTransitionTime(f32 seconds) override;
    void animateJoints(bool calculateAbsolutePositions = true) override;
    void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }

    void onRegisterSceneNode() override;
    void onAnimate(u32 timeMs) override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    void updateAbsolutePosition() override;
    E_SCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }
    // Removing the shadow child also releases the node's hold on it; a removed bone node
    // leaves an empty joint entry.
    bool removeChild(ISceneNode* child, ISceneChangeListener* listener = nullptr) override;
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    u32 getJointMode() const { return JointMode; }
    u32 getTransitionTime() const { return TransitionTime; }

protected:
    CSkinnedMesh* skinnedMesh() const;
    f32 buildFrameNr(u32 timeMs);
    f32 loopingFrame(u32 elapsed) const;
    f32 finiteFrame(u32 elapsed);
    void takeFrameBox();
    IMesh* fetchFrameMesh();
    IMesh* getMeshForCurrentFrame();
    void poseSkinnedMesh(CSkinnedMesh* skinned);
    void updateBoneSubtrees();
    void beginTransition();
    void blendBonesFromSavedPose();
    void checkJoints();
    void dropJointNodes();
    bool isTransparent(const video::SMaterial& material) const;
    void setBufferTransform(video::IVideoDriver* driver, const IMeshBuffer* buffer, bool skinned);
    void drawBuffers(video::IVideoDriver* driver, IMesh* mesh, bool transparentPass);
    void drawDebugData(video::IVideoDriver* driver, IMesh* mesh);
    void drawNormals(video::IVideoDriver* driver, IMesh* mesh, bool skinned);
    void drawSkeleton(video::IVideoDriver* driver);
    void updateMD3Tags();

    core::array<video::SMaterial> Materials;
    core::aabbox3df Box;
    IAnimatedMesh* Mesh;
    IMesh* FrameMesh;
    u32 StartTime;
    s32 StartFrame;
    s32 EndFrame;
    // Frames per millisecond.
    f32 FramesPerSecond;
    f32 CurrentFrameNr;
    f32 LastFrameNr;
    u32 JointMode;
    bool JointsUsed;
    u32 TransitionTime;
    f32 TransitionRate;
    f32 Transiting;
    bool Looping;
    bool ReadOnlyMaterials;
    bool RenderFromIdentity;
    IAnimationEndReceiver* LoopCallBack;
    u32 PassCount;
    IShadowVolumeSceneNode* Shadow;
    // One bone node per joint, each held with a reference; null once removed.
    core::array<IBoneSceneNode*> JointChildSceneNodes;
    core::array<core::matrix4> PretransitingSave;
    // The parent animated mesh node's tag this node hangs on.
    core::stringc Tagname;
    SMD3QuaterionTagList AbsoluteTagList;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_ANIMATED_MESH_SCENE_NODE_H
