// Creates scene nodes by type name or type code.
#ifndef TARN_SCENE_I_SCENE_NODE_FACTORY_H
#define TARN_SCENE_I_SCENE_NODE_FACTORY_H

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/nodes/ESceneNodeTypes.h"

namespace tarn {
namespace scene {

class ISceneNode;

class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
    // The node is held by its parent; the caller gets no reference. Null for unknown types.
    virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) = 0;
    virtual ISceneNode* addSceneNode(E_SCENE_NODE_TYPE type, ISceneNode* parent = nullptr) = 0;
    virtual u32 getCreatableSceneNodeTypeCount() const = 0;
    virtual E_SCENE_NODE_TYPE getCreatableSceneNodeType(u32 index) const = 0;
    virtual const c8* getCreatableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const = 0;
    virtual const c8* getCreatableSceneNodeTypeName(u32 index) const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_FACTORY_H
