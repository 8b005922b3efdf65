// Observer of tree and transformation changes, passed as the optional last argument of the
// scene node's tree operations and setters.
#ifndef TARN_SCENE_I_SCENE_CHANGE_LISTENER_H
#define TARN_SCENE_I_SCENE_CHANGE_LISTENER_H

#include "engine/core/dimension2d.h"
#include "engine/core/tarnTypes.h"
#include "engine/core/vector3d.h"

namespace tarn {
namespace scene {

class ISceneNode;
class ISceneNodeAnimator;

enum E_SCENE_CHANGE_KIND
{
    ESCK_CHILD_ADDED = 1,
    ESCK_CHILD_REMOVED = 2,
    ESCK_ANIMATOR_ADDED = 3,
    ESCK_ANIMATOR_REMOVED = 4
};

class ISceneChangeListener
{
public:
    virtual ~ISceneChangeListener() {}
    virtual void childListChanged(s32 kind, ISceneNode* child, ISceneNode* parent, s32 index) = 0;
    virtual void animatorListChanged(s32 kind, ISceneNode* node, ISceneNodeAnimator* animator, s32 index) = 0;
    // Told before the field changes.
    virtual void vectorChanged(ISceneNode* node, core::vector3df* field, f32 oldX, f32 oldY, f32 oldZ, f32 newX,
                               f32 newY, f32 newZ) = 0;
    // Told before a size field (a billboard's, say) changes.
    virtual void dimensionChanged(ISceneNode* node, core::dimension2df* field, f32 oldWidth, f32 oldHeight,
                                  f32 newWidth, f32 newHeight) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_CHANGE_LISTENER_H
