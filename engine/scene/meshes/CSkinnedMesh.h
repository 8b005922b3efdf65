// The skinned mesh: joints with bind poses, key frames and vertex weights over skin
// buffers; set-up, key sampling, pose blending and software skinning.
#ifndef TARN_SCENE_C_SKINNED_MESH_H
#define TARN_SCENE_C_SKINNED_MESH_H

#include <cstdio>

#include "engine/scene/meshes/ISkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"

namespace tarn {
namespace scene {

class IBoneSceneNode;
class ISceneManager;
class ISceneNode;

class CSkinnedMesh : public ISkinnedMesh
{
public:
    CSkinnedMesh();
    ~CSkinnedMesh() override;

    // ---- IMesh / IAnimatedMesh ----------------------------------------------------------
    u32 getMeshBufferCount() const override { return LocalBuffers.size(); }
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    bool isSimpleMesh() const override { return false; }
    u32 getFrameCount() const override;
    // Poses and skins the mesh at frame (unless it is -1) and returns the mesh itself.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_SKINNED; }

    // ---- ISkinnedMesh -----------------------------------------------------------------
    u32 getJointCount() const override { return AllJoints.size(); }
    const c8* getJointName(u32 index) const override;
    s32 findJointIndex(const c8* name) const override;
    bool linkAnimationSource(ISkinnedMesh* other) override;
    void setTransformNormals(bool on) override { TransformNormals = on; }
    void setKeyInterpolation(u32 mode) override { KeyInterpolation = mode; }
    void evaluateFrame(f32 frame, f32 blend) override;
    void applySkinning() override;
    void computeTangents() override;
    bool setSkinningByHardware(bool on) override;
    core::array<SSkinMeshBuffer*>& getSkinBuffers() override { return LocalBuffers; }
    core::array<SJoint*>& getJointList() override { return AllJoints; }
    const core::array<SJoint*>& getJointList() const override { return AllJoints; }
    void finishSetup() override;
    SSkinMeshBuffer* createSkinBuffer() override;
    SJoint* createJoint(SJoint* parent = nullptr) override;
    SWeight* createWeight(SJoint* joint) override;
    SPositionKey* createPositionKey(SJoint* joint) override;
    SScaleKey* createScaleKey(SJoint* joint) override;
    SRotationKey* createRotationKey(SJoint* joint) override;
    bool hasNoAnimation() const override { return !IsAnimated; }
    u32 getNamedAnimationCount() const override { return NamedAnimations.size(); }
    SNamedAnimationRange* getNamedAnimation(s32 index) override;
    SNamedAnimationRange* findNamedAnimation(const c8* name, bool ignoreCase) override;
    SNamedAnimationRange* addNamedAnimation(const c8* name, f32 begin, f32 end) override;
    void removeNamedAnimation(s32 index) override;
    f32 getAnimationSpeed() const override { return FramesPerSecond; }
    void setAnimationSpeed(f32 framesPerSecond) override { FramesPerSecond = framesPerSecond; }
    void copyFrom(ISkinnedMesh* other) override;

    // ---- bone nodes (node i stands for joint i; null entries are skipped) ---------------
    // Defined among the nodes, in CSkinnedMeshBoneNodes.cpp.
    void copyJointsToNodes(const core::array<IBoneSceneNode*>& nodes);
    void copyNodesToJoints(const core::array<IBoneSceneNode*>& nodes);
    void copyNodeHintsToJoints(const core::array<IBoneSceneNode*>& nodes);
    // Appends one bone node per joint to out, parented like the joints, the root joints'
    // nodes under parent (which then holds them all).
    void createBoneNodes(core::array<IBoneSceneNode*>& out, ISceneNode* parent, ISceneManager* manager);

    // The box of the buffers' boxes placed by their transformations; it holds the origin.
    void updateBoundingBox();
    // Puts every weighted vertex back to its bind pose.
    void resetToStaticPose();
    // Writes the set-up as text to "debugout.txt" in the working folder.
    void writeDebugDump();
    void writeDebugText(std::FILE* file, const c8* text);

    bool isBoneControlUsed() const { return BoneControlUsed; }
    f32 getLastKeyFrame() const { return LastKeyFrame; }

private:
    void deleteJoints();
    void dropBuffers();
    void findRootJoints();
    void refreshAnimationState();
    void prepareWeights();
    void checkWeightIds();
    void linkWeightsToVertices();
    void normalizeJointWeights();
    void cleanKeys(SJoint* joint);
    void computeBindPoseMatrices(SJoint* joint, const SJoint* parent);
    void moveAttachedBuffers();
    void computeSetupBoundingBox();
    void sampleJointKeys(f32 frame, const SJoint* joint, core::vector3df& position, s32& positionHint,
                         core::vector3df& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint) const;
    void buildAllLocalAnimatedMatrices();
    void buildGlobalAnimatedMatrices(SJoint* joint, const SJoint* parent);
    void skinVerticesOfJoint(const SJoint* joint);
    // Moves the vertices of the weights by the joint's pull.
    template <bool WithNormals>
    void skinWeights(const core::array<SWeight>& weights, const core::matrix4& pull);
    void clearMovedFlags();
    void writeJointDump(std::FILE* file, const core::array<SJoint*>& sortedJoints, const SJoint* joint);
    void writeMatrixDump(std::FILE* file, const c8* label, const core::matrix4& matrix);

    core::array<SSkinMeshBuffer*>* TargetBuffers;
    core::array<SSkinMeshBuffer*> LocalBuffers;
    core::array<SJoint*> AllJoints;
    core::array<SJoint*> RootJoints;
    bool IsAnimated;
    bool WeightsPrepared;
    f32 LastKeyFrame;
    f32 FramesPerSecond;
    f32 LastEvaluatedFrame;
    bool BoneControlUsed;
    bool TransformNormals;
    bool SkinningByHardware;
    u32 KeyInterpolation;
    core::aabbox3df BoundingBox;
    core::array<core::array<bool>> Vertices_Moved;
    core::array<SNamedAnimationRange> NamedAnimations;
    // Every joint made by createJoint, deleted with the mesh even when a second set-up has
    // left only the root joints in AllJoints.
    core::array<SJoint*> OwnedJoints;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SKINNED_MESH_H
