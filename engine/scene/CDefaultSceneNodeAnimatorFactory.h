// Creates the engine's own animator types by type number or by name, attached to a target
// node when one is given.
#ifndef TARN_SCENE_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H
#define TARN_SCENE_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H

#include "engine/scene/ISceneNodeAnimatorFactory.h"

namespace tarn {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
    // The scene manager owns the factory and is not grabbed; the cursor control (may be
    // null) is, for the camera animators.
    CDefaultSceneNodeAnimatorFactory(ISceneManager* manager, gui::ICursorControl* cursorControl);
    ~CDefaultSceneNodeAnimatorFactory() override;

    // Names are matched exactly, case included.
    ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) override;
    ISceneNodeAnimator* createSceneNodeAnimator(E_ANIMATOR_TYPE type, ISceneNode* target) override;
    u32 getCreatableSceneNodeAnimatorTypeCount() const override { return ESNAT_COUNT; }
    E_ANIMATOR_TYPE getCreatableSceneNodeAnimatorType(u32 index) const override;
    const c8* getCreatableSceneNodeAnimatorTypeName(E_ANIMATOR_TYPE type) const override;
    const c8* getCreatableSceneNodeAnimatorTypeName(u32 index) const override;

private:
    ISceneNodeAnimator* createOfType(E_ANIMATOR_TYPE type, ISceneNode* target);

    ISceneManager* Manager;
    gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H
