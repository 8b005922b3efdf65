// The MD2 model: one buffer interpolated between stored frames, each stored frame counting
// as four animation frames, and the named and standard frame ranges.
#ifndef TARN_SCENE_I_ANIMATED_MESH_MD2_H
#define TARN_SCENE_I_ANIMATED_MESH_MD2_H

#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

// The standard animations of the format.
enum E_MD2_ANIMATION_TYPE
{
    EMAT_STAND = 0,
    EMAT_RUN,
    EMAT_ATTACK,
    EMAT_PAIN_A,
    EMAT_PAIN_B,
    EMAT_PAIN_C,
    EMAT_JUMP,
    EMAT_FLIP,
    EMAT_SALUTE,
    EMAT_FALLBACK,
    EMAT_WAVE,
    EMAT_POINT,
    EMAT_CROUCH_STAND,
    EMAT_CROUCH_WALK,
    EMAT_CROUCH_ATTACK,
    EMAT_CROUCH_PAIN,
    EMAT_CROUCH_DEATH,
    EMAT_DEATH_FALLBACK,
    EMAT_DEATH_FALLFORWARD,
    EMAT_DEATH_FALLBACKSLOW,
    EMAT_BOOM,
    EMAT_COUNT
};

class IAnimatedMeshMD2 : public IAnimatedMesh
{
public:
    // Animation frames (stored frames x 4) and speed x 4; nothing is written for an
    // unknown animation.
    virtual void getFrameRange(E_MD2_ANIMATION_TYPE animation, s32& begin, s32& end, s32& fps) const = 0;
    // The same for the first range of the file with exactly that name; false when none.
    virtual bool getFrameRange(const c8* name, s32& begin, s32& end, s32& fps) const = 0;
    virtual s32 getAnimationCount() const = 0;
    // Null when index is out of range.
    virtual const c8* getAnimationName(s32 index) const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_ANIMATED_MESH_MD2_H
