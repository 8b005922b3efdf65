#include "engine/scene/nodes/CSceneNodeAnimatorCollisionResponse.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(
    ISceneManager* manager, ITriangleSelector* world, ISceneNode* node, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
    : CCollisionResponseBase(manager, world, ellipsoidRadius, gravityPerSecond, ellipsoidTranslation, slidingSpeed),
      AnimateCameraTarget(true)
{
    setNode(node);
}

bool CSceneNodeAnimatorCollisionResponse::isCameraNode(ISceneNode* node) const
{
    return node->getType() == ESNT_CAMERA;
}

void CSceneNodeAnimatorCollisionResponse::jump(f32 jumpSpeed)
{
    core::vector3df up = Gravity;
    FallingVelocity -= up.normalize() * jumpSpeed;
    Falling = true;
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
    if (node != Object) {
        setNode(node);
        return;
    }
    if (!World)
        return;

    const u32 elapsedMs = timeMs - LastTime;
    LastTime = timeMs;

    const core::vector3df position = Object->getPosition();
    const core::vector3df move = position - LastPosition;
    const f32 elapsed = static_cast<f32>(elapsedMs);
    FallingVelocity.X += Gravity.X * elapsed * 0.001f;
    FallingVelocity.Y += Gravity.Y * elapsed * 0.001f;
    FallingVelocity.Z += Gravity.Z * elapsed * 0.001f;

    const core::vector3df force = move + FallingVelocity;
    ISceneCollisionManager* collision = SceneManager ? SceneManager->getSceneCollisionManager() : nullptr;
    if (collision && !force.equals(core::vector3df(0.0f, 0.0f, 0.0f))) {
        core::triangle3df triangle = RefTriangle;
        bool falling = false;
        const core::vector3df centre = collision->getCollisionResultPosition(
            World, LastPosition - Translation, Radius, move, triangle, falling, SlidingSpeed, FallingVelocity);

        Falling = falling;
        if (!falling)
            FallingVelocity.set(0.0f, 0.0f, 0.0f);
        Object->setPosition(centre + Translation);
    }

    if (AnimateCameraTarget && IsCamera)
        carryCameraTarget(move);
    LastPosition = Object->getPosition();
}

void CSceneNodeAnimatorCollisionResponse::carryCameraTarget(const core::vector3df& requestedMove)
{
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(Object);
    const core::vector3df correction = camera->getPosition() - LastPosition - requestedMove;
    camera->setTarget(camera->getTarget() + correction);
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone(ISceneNode* node, ISceneManager* newManager)
{
    CSceneNodeAnimatorCollisionResponse* copy = new CSceneNodeAnimatorCollisionResponse(
        newManager ? newManager : SceneManager, World, node, Radius, Gravity, Translation, SlidingSpeed);
    copy->AnimateCameraTarget = AnimateCameraTarget;
    return copy;
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
                                                               io::SAttributeExchangeOptions* /*options*/) const
{
    if (!out)
        return;
    out->addVector3d("Radius", Radius);
    out->addVector3d("Gravity", Gravity);
    out->addVector3d("Translation", Translation);
    out->addBool("AnimateCameraTarget", AnimateCameraTarget);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in,
                                                                 io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    Radius = in->getAttributeAsVector3d("Radius");
    Gravity = in->getAttributeAsVector3d("Gravity");
    Translation = in->getAttributeAsVector3d("Translation");
    AnimateCameraTarget = in->getAttributeAsBool("AnimateCameraTarget");
}

} // namespace scene
} // namespace tarn
