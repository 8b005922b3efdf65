// Creates scene node animators by type name or type number.
#ifndef TARN_SCENE_I_SCENE_NODE_ANIMATOR_FACTORY_H
#define TARN_SCENE_I_SCENE_NODE_ANIMATOR_FACTORY_H

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
    // A new animator with one reference for the caller, already added to target when one
    // is given; null for unknown types.
    virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;
    virtual ISceneNodeAnimator* createSceneNodeAnimator(E_ANIMATOR_TYPE type, ISceneNode* target) = 0;
    virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;
    virtual E_ANIMATOR_TYPE getCreatableSceneNodeAnimatorType(u32 index) const = 0;
    virtual const c8* getCreatableSceneNodeAnimatorTypeName(E_ANIMATOR_TYPE type) const = 0;
    virtual const c8* getCreatableSceneNodeAnimatorTypeName(u32 index) const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_ANIMATOR_FACTORY_H
