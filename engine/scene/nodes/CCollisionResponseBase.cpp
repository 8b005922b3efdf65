#include "engine/scene/nodes/CCollisionResponseBase.h"

#include "engine/core/tarnTimer.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/ITriangleSelector.h"

namespace tarn {
namespace scene {

CCollisionResponseBase::CCollisionResponseBase(ISceneManager* manager, ITriangleSelector* world,
                                               const core::vector3df& radius, const core::vector3df& gravity,
                                               const core::vector3df& translation, f32 slidingSpeed)
    : Radius(radius), Gravity(gravity), Translation(translation), World(world), Object(nullptr),
      SceneManager(manager), LastTime(0), SlidingSpeed(slidingSpeed), Falling(false), IsCamera(false)
{
    if (World)
        World->grab();
}

CCollisionResponseBase::~CCollisionResponseBase()
{
    if (World)
        World->drop();
}

void CCollisionResponseBase::setNode(ISceneNode* node)
{
    Object = node;
    if (Object) {
        LastPosition = Object->getPosition();
        IsCamera = isCameraNode(Object);
    }
    LastTime = getVirtualTime();
}

void CCollisionResponseBase::setWorld(ITriangleSelector* newWorld)
{
    Falling = false;
    LastTime = getVirtualTime();
    if (newWorld)
        newWorld->grab();
    if (World)
        World->drop();
    World = newWorld;
}

} // namespace scene
} // namespace tarn
