// A scene node standing for one joint of a skinned mesh, so that other nodes can hang on a
// joint or drive it.
#ifndef TARN_SCENE_I_BONE_SCENE_NODE_H
#define TARN_SCENE_I_BONE_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

// Stored and exchanged only; nothing in the engine acts on it.
enum E_BONE_MODE
{
    EBM_AUTOMATIC = 0,
    EBM_ANIMATED,
    EBM_UNANIMATED
};

// The enumeration literals of "AnimationMode", null-terminated.
const c8* const BoneAnimationModeNames[] = {"automatic", "animated", "unanimated", nullptr};

enum E_SKINNING_SPACE
{
    // Relative to the parent bone.
    ESKS_LOCAL = 0,
    // The joint's transform in mesh space.
    ESKS_GLOBAL
};

class IBoneSceneNode : public ISceneNode
{
public:
    IBoneSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1) : ISceneNode(parent, manager, id) {}

    virtual const c8* getBoneName() const = 0;
    virtual u32 getBoneIndex() const = 0;
    virtual bool setAnimationMode(u32 mode) = 0;
    virtual u32 getAnimationMode() const = 0;
    virtual void setSkinningSpace(u32 space) = 0;
    virtual u32 getSkinningSpace() const = 0;
    // Updates this node's absolute transformation, then its subtree's, parents first.
    virtual void updateAbsolutePositionOfAllChildren() = 0;

    // Key-search hints exchanged with the joint.
    s32 PositionHint = -1;
    s32 ScaleHint = -1;
    s32 RotationHint = -1;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_BONE_SCENE_NODE_H
