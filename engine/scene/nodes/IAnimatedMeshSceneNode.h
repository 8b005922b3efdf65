// A node showing an animated mesh: a frame loop played from the scene time, optional bone
// nodes for the joints of a skinned mesh, a shadow and MD2/MD3 helpers.
#ifndef TARN_SCENE_I_ANIMATED_MESH_SCENE_NODE_H
#define TARN_SCENE_I_ANIMATED_MESH_SCENE_NODE_H

#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/meshes/IAnimatedMeshMD2.h"
#include "engine/scene/meshes/IAnimatedMeshMD3.h"
#include "engine/scene/nodes/IBoneSceneNode.h"
#include "engine/scene/nodes/IShadowVolumeSceneNode.h"

namespace tarn {
namespace scene {

enum E_JOINT_MODE
{
    // The node does not use the joints.
    EJM_NONE = 0,
    // Each frame the mesh writes the joints into the bone nodes.
    EJM_READ,
    // Each frame the mesh takes the joints from the bone nodes.
    EJM_CONTROL
};

class IAnimatedMeshSceneNode;

// Told when a non-looping animation has reached its end.
class IAnimationEndReceiver : public virtual IReferenceCounted
{
public:
    virtual void onAnimationEnd(IAnimatedMeshSceneNode* node) = 0;
};

class IAnimatedMeshSceneNode : public ISceneNode
{
public:
    IAnimatedMeshSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                           const core::vector3df& rotation, const core::vector3df& scale)
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }

    virtual void setCurrentFrame(f32 frame) = 0;
    virtual bool setFrameLoop(s32 begin, s32 end) = 0;
    // Frames per second.
    virtual void setAnimationSpeed(f32 framesPerSecond) = 0;
    virtual f32 getAnimationSpeed() const = 0;
    // Null without stencil buffer or when the node already has a shadow; the node keeps it.
    virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(IMesh* shadowMesh = nullptr, s32 id = -1,
                                                             bool zfailMethod = true, f32 infinity = 10000.0f) = 0;
    virtual IBoneSceneNode* getJointNode(u32 index) = 0;
    virtual IBoneSceneNode* getJointNode(const c8* name) = 0;
    virtual u32 getJointCount() const = 0;
    virtual IBoneSceneNode* getMS3DJointNode(const c8* name) = 0;
    virtual IBoneSceneNode* getXJointNode(const c8* name) = 0;
    virtual bool setMD2Animation(const c8* animationName) = 0;
    virtual bool setMD2Animation(E_MD2_ANIMATION_TYPE animation) = 0;
    virtual f32 getFrameNr() const = 0;
    virtual s32 getStartFrame() const = 0;
    virtual s32 getEndFrame() const = 0;
    virtual void setLoopMode(bool playAnimationLooped) = 0;
    virtual void setAnimationEndCallback(IAnimationEndReceiver* callback = nullptr) = 0;
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
    virtual void setMesh(IAnimatedMesh* mesh) = 0;
    virtual IAnimatedMesh* getMesh() = 0;
    virtual const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) = 0;
    virtual void setJointMode(E_JOINT_MODE mode) = 0;
    // Seconds; switches the joints to control mode.
    virtual void setTransitionTime(f32 seconds) = 0;
    virtual void animateJoints(bool calculateAbsolutePositions = true) = 0;
    virtual void setRenderFromIdentity(bool on) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_ANIMATED_MESH_SCENE_NODE_H
