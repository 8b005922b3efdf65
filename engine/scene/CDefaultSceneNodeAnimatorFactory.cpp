#include "engine/scene/CDefaultSceneNodeAnimatorFactory.h"

#include <cstring>

#include "engine/device/ICursorControl.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCameraFPS.h"
#include "engine/scene/nodes/CSceneNodeAnimatorCameraMaya.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"

namespace tarn {
namespace scene {

namespace {

// Indexed by E_ANIMATOR_TYPE.
const c8* const AnimatorTypeNames[ESNAT_COUNT] = {
    "flyCircle", "flyStraight", "followSpline",      "rotation",  "texture",
    "deletion",  "collisionResponse", "cameraFPS", "cameraMaya",
};

} // namespace

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* manager,
                                                                   gui::ICursorControl* cursorControl)
    : Manager(manager), CursorControl(cursorControl)
{
    if (CursorControl)
        CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
    if (CursorControl)
        CursorControl->drop();
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName,
                                                                              ISceneNode* target)
{
    E_ANIMATOR_TYPE type = ESNAT_UNKNOWN;
    for (u32 i = 0; typeName && i < ESNAT_COUNT; ++i) {
        if (std::strcmp(typeName, AnimatorTypeNames[i]) == 0) {
            type = static_cast<E_ANIMATOR_TYPE>(i);
            break;
        }
    }
    return createSceneNodeAnimator(type, target);
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(E_ANIMATOR_TYPE type,
                                                                              ISceneNode* target)
{
    ISceneNodeAnimator* animator = createOfType(type, target);
    if (animator && target)
        target->addAnimator(animator);
    return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createOfType(E_ANIMATOR_TYPE type, ISceneNode* target)
{
    switch (type) {
    case ESNAT_FLY_CIRCLE:
        return Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 10, 0.001f, core::vector3df(0, 1, 0));
    case ESNAT_FLY_STRAIGHT:
        return Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 100, 100), 10000,
                                                  true);
    case ESNAT_FOLLOW_SPLINE: {
        core::array<core::vector3df> points;
        points.push_back(core::vector3df(0, 0, 0));
        points.push_back(core::vector3df(10, 5, 10));
        return Manager->createFollowSplineAnimator(0, points, 1, 0.5f);
    }
    case ESNAT_ROTATION:
        return Manager->createRotationAnimator(core::vector3df(0.3f, 0, 0));
    case ESNAT_TEXTURE:
        return Manager->createTextureAnimator(core::array<video::ITexture*>(), 250, true);
    case ESNAT_DELETION:
        return Manager->createDeletionAnimator(5000);
    case ESNAT_COLLISION_RESPONSE:
        return Manager->createCollisionResponseAnimator(nullptr, target, core::vector3df(30, 60, 30),
                                                        core::vector3df(0, -10, 0), core::vector3df(0, 0, 0),
                                                        0.0005f);
    case ESNAT_CAMERA_FPS:
        return new CSceneNodeAnimatorCameraFPS(CursorControl, 100, 0.5f, 0, nullptr, 0, false);
    case ESNAT_CAMERA_MAYA:
        return new CSceneNodeAnimatorCameraMaya(CursorControl, -1500, 200, 1500);
    default:
        return nullptr;
    }
}

E_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorType(u32 index) const
{
    return index < ESNAT_COUNT ? static_cast<E_ANIMATOR_TYPE>(index) : ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorTypeName(E_ANIMATOR_TYPE type) const
{
    return getCreatableSceneNodeAnimatorTypeName(static_cast<u32>(type));
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorTypeName(u32 index) const
{
    return index < ESNAT_COUNT ? AnimatorTypeNames[index] : nullptr;
}

} // namespace scene
} // namespace tarn
