// Attached to a scene node to change it over time; called once per frame with the scene's
// virtual time. Animators that react to input receive events through the camera that
// carries them or by registering with the scene manager.
#ifndef TARN_SCENE_I_SCENE_NODE_ANIMATOR_H
#define TARN_SCENE_I_SCENE_NODE_ANIMATOR_H

#include "engine/core/IAttributeExchangingObject.h"
#include "engine/core/IEventReceiver.h"

class IVQAction;

namespace tarn {
namespace scene {

class ISceneManager;
class ISceneNode;

enum E_ANIMATOR_TYPE
{
    ESNAT_FLY_CIRCLE = 0,
    ESNAT_FLY_STRAIGHT,
    ESNAT_FOLLOW_SPLINE,
    ESNAT_ROTATION,
    ESNAT_TEXTURE,
    ESNAT_DELETION,
    ESNAT_COLLISION_RESPONSE,
    ESNAT_CAMERA_FPS,
    ESNAT_CAMERA_MAYA,
    ESNAT_COUNT,
    ESNAT_UNKNOWN
};

class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
    // timeMs is the same for every animator of one frame.
    virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;

    // A new animator with one reference for the caller, or null when it cannot be copied.
    virtual ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) = 0;

    virtual bool isEventReceiverEnabled() const { return false; }
    virtual s32 getType() const { return ESNAT_UNKNOWN; }
    virtual void restart() {}
    // The first action of that type among the animator's action lists; not grabbed.
    virtual IVQAction* findActionByType(s32 /*type*/) { return nullptr; }
    virtual void replaceSceneNodeId(s32 /*oldId*/, s32 /*newId*/) {}

    bool OnEvent(const SEvent& /*event*/) override { return false; }

protected:
    // Ends a clone: fill copies the members into the new copy. A failed allocation
    // (std::bad_alloc) while filling gives up the copy's reference and goes on.
    template <class TFill>
    static ISceneNodeAnimator* finishClone(ISceneNodeAnimator* copy, TFill fill)
    {
        dropIfThrows(copy, fill);
        return copy;
    }
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_ANIMATOR_H
