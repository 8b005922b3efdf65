// A mesh whose vertices follow a skeleton of joints. Loaders and the document reader build
// it (buffers, joints, keys, weights, named animations), then call finishSetup once; after
// that it is evaluated at frames and skinned.
#ifndef TARN_SCENE_I_SKINNED_MESH_H
#define TARN_SCENE_I_SKINNED_MESH_H

#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

class SSkinMeshBuffer;

// How a key list is sampled between two keys.
enum E_INTERPOLATION_MODE
{
    EIM_CONSTANT = 0,
    EIM_LINEAR = 1
};

class ISkinnedMesh : public IAnimatedMesh
{
public:
    struct SPositionKey
    {
        f32 frame;
        core::vector3df position;
    };

    struct SScaleKey
    {
        f32 frame;
        core::vector3df scale;
    };

    struct SRotationKey
    {
        f32 frame;
        core::quaternion rotation;
    };

    // Loaders fill buffer_id, vertex_id and strength; finishSetup fills the rest.
    struct SWeight
    {
        u16 buffer_id = 0;
        u32 vertex_id = 0;
        f32 strength = 0.0f;
        // The vertex's flag in the mesh's moved-vertex lists.
        bool* Moved = nullptr;
        core::vector3df StaticPos;
        core::vector3df StaticNormal;
    };

    struct SJoint
    {
        core::stringc Name;
        // Bind pose relative to the parent joint.
        core::matrix4 LocalMatrix;
        // Not owned: every joint lives in the mesh's joint list.
        core::array<SJoint*> Children;
        // Buffers moved rigidly with the joint.
        core::array<u32> AttachedMeshes;
        core::array<SPositionKey> PositionKeys;
        core::array<SScaleKey> ScaleKeys;
        core::array<SRotationKey> RotationKeys;
        core::array<SWeight> Weights;
        // Bind pose in mesh space.
        core::matrix4 GlobalMatrix;
        // Current pose in mesh space and relative to the parent.
        core::matrix4 GlobalAnimatedMatrix;
        core::matrix4 LocalAnimatedMatrix;
        core::vector3df AnimatedPosition;
        core::vector3df AnimatedScale;
        core::quaternion AnimatedRotation;
        // Inverse bind pose; a loader may preset it.
        core::matrix4 GlobalInverseMatrix;
        // The joint whose keys drive this one.
        SJoint* AnimationSource = nullptr;
        // LocalAnimatedMatrix is already in mesh space.
        bool GlobalSkinningSpace = false;
        // Key indices found last time.
        s32 PositionHint = -1;
        s32 ScaleHint = -1;
        s32 RotationHint = -1;
    };

    // A named frame range for users of the mesh; FramesPerSecond 0 keeps the user's speed.
    struct SNamedAnimationRange
    {
        core::stringc Name;
        f32 Begin = 0.0f;
        f32 End = 0.0f;
        f32 FramesPerSecond = 0.0f;
    };

    virtual u32 getJointCount() const = 0;
    // Null when index is out of range.
    virtual const c8* getJointName(u32 index) const = 0;
    // Case-sensitive; -1 for an unknown or null name.
    virtual s32 findJointIndex(const c8* name) const = 0;
    // Drives every joint by the same-named joint of other; true when every joint found one.
    virtual bool linkAnimationSource(ISkinnedMesh* other) = 0;
    virtual void setTransformNormals(bool on) = 0;
    virtual void setKeyInterpolation(u32 mode) = 0;
    virtual void evaluateFrame(f32 frame, f32 blend) = 0;
    virtual void applySkinning() = 0;
    virtual void computeTangents() = 0;
    // Returns the setting in force afterwards.
    virtual bool setSkinningByHardware(bool on) = 0;
    virtual core::array<SSkinMeshBuffer*>& getSkinBuffers() = 0;
    virtual core::array<SJoint*>& getJointList() = 0;
    virtual const core::array<SJoint*>& getJointList() const = 0;

    // ---- building (before finishSetup) -------------------------------------------------
    virtual void finishSetup() = 0;
    // The buffer stays owned by the mesh.
    virtual SSkinMeshBuffer* createSkinBuffer() = 0;
    virtual SJoint* createJoint(SJoint* parent = nullptr) = 0;
    // Returned keys and weights stay valid until the next append to the same list; the
    // caller sets their frame or ids. Null for a null joint.
    virtual SWeight* createWeight(SJoint* joint) = 0;
    virtual SPositionKey* createPositionKey(SJoint* joint) = 0;
    virtual SScaleKey* createScaleKey(SJoint* joint) = 0;
    virtual SRotationKey* createRotationKey(SJoint* joint) = 0;

    virtual bool hasNoAnimation() const = 0;

    // ---- named animation ranges --------------------------------------------------------
    virtual u32 getNamedAnimationCount() const = 0;
    virtual SNamedAnimationRange* getNamedAnimation(s32 index) = 0;
    virtual SNamedAnimationRange* findNamedAnimation(const c8* name, bool ignoreCase) = 0;
    virtual SNamedAnimationRange* addNamedAnimation(const c8* name, f32 begin, f32 end) = 0;
    virtual void removeNamedAnimation(s32 index) = 0;

    // Frames per second kept for users of the mesh; the mesh itself does not read it.
    virtual f32 getAnimationSpeed() const = 0;
    virtual void setAnimationSpeed(f32 framesPerSecond) = 0;

    // Makes this mesh a ready copy of other (keeping its own speed and named animations).
    // Throws std::runtime_error("Item not found") when other's joint links name a joint
    // outside other's joint list; this mesh is then left part-copied.
    virtual void copyFrom(ISkinnedMesh* other) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SKINNED_MESH_H
