// Creates the engine's own node types by type code or by name through the scene manager's
// add operations. Types whose add operation is not part of the build give null.
#ifndef TARN_SCENE_C_DEFAULT_SCENE_NODE_FACTORY_H
#define TARN_SCENE_C_DEFAULT_SCENE_NODE_FACTORY_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/ISceneNodeFactory.h"

namespace tarn {
namespace scene {

class ISceneManager;

class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
    // The scene manager owns the factory and is not grabbed.
    explicit CDefaultSceneNodeFactory(ISceneManager* manager);

    // Names are matched exactly, case included.
    ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) override;
    ISceneNode* addSceneNode(E_SCENE_NODE_TYPE type, ISceneNode* parent = nullptr) override;
    u32 getCreatableSceneNodeTypeCount() const override { return SupportedSceneNodeTypes.size(); }
    E_SCENE_NODE_TYPE getCreatableSceneNodeType(u32 index) const override;
    const c8* getCreatableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const override;
    const c8* getCreatableSceneNodeTypeName(u32 index) const override;

    struct SSceneNodeTypePair
    {
        E_SCENE_NODE_TYPE Type;
        core::stringc TypeName;
    };

private:
    E_SCENE_NODE_TYPE getTypeFromName(const c8* name) const;
    ISceneNode* addTextNode(s32 id);

    core::array<SSceneNodeTypePair> SupportedSceneNodeTypes;
    ISceneManager* Manager;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_DEFAULT_SCENE_NODE_FACTORY_H
