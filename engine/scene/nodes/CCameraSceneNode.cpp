#include "engine/scene/nodes/CCameraSceneNode.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const f32 DefaultAspect = 4.0f / 3.0f;

// (0, 0, 1) turned by Euler angles in degrees, as the matrix rotation turns a direction.
core::vector3df rotatedForward(const core::vector3df& rotation)
{
    const f64 x = rotation.X * core::DEGTORAD64;
    const f64 y = rotation.Y * core::DEGTORAD64;
    const f64 z = rotation.Z * core::DEGTORAD64;
    const f64 cx = std::cos(x), sx = std::sin(x);
    const f64 cy = std::cos(y), sy = std::sin(y);
    const f64 cz = std::cos(z), sz = std::sin(z);
    return core::vector3df(static_cast<f32>(cx * sy * cz + sx * sz), static_cast<f32>(cx * sy * sz - sx * cz),
                           static_cast<f32>(cx * cy));
}

} // namespace

CCameraSceneNode::CCameraSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                   const core::vector3df& position, const core::vector3df& lookat)
    : ICameraSceneNode(parent, manager, id, position), Target(lookat), UpVector(0.0f, 1.0f, 0.0f),
      Fovy(core::PI / 2.5f), Aspect(DefaultAspect), ZNear(1.0f), ZFar(3000.0f), InputReceiverEnabled(true),
      TargetAndRotationAreBound(false)
{
    Aspect = renderTargetAspect(DefaultAspect);
    recalculateProjectionMatrix();
    recalculateViewArea();
}

f32 CCameraSceneNode::renderTargetAspect(f32 previous) const
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return previous;
    const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
    // A minimised window has no height; its aspect would be infinite.
    if (size.Height == 0)
        return previous;
    return static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
}

void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
    IsOrthogonal = isOrthogonal;
    ViewArea.getTransform(SViewFrustum::ETS_PROJECTION) = projection;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
    return ViewArea.getTransform(SViewFrustum::ETS_PROJECTION);
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const
{
    return ViewArea.getTransform(SViewFrustum::ETS_VIEW);
}

void CCameraSceneNode::setTarget(const core::vector3df& pos, ISceneChangeListener* listener)
{
    if (listener)
        listener->vectorChanged(this, &Target, Target.X, Target.Y, Target.Z, pos.X, pos.Y, pos.Z);
    Target = pos;
    if (TargetAndRotationAreBound) {
        updateAbsolutePosition();
        RelativeRotation = (Target - getAbsolutePosition()).getRotationTowards();
    }
}

void CCameraSceneNode::setRotation(const core::vector3df& rotation)
{
    if (TargetAndRotationAreBound)
        Target = getAbsolutePosition() + rotatedForward(rotation);
    RelativeRotation = rotation;
}

void CCameraSceneNode::setNearValue(f32 zn)
{
    ZNear = zn;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
    ZFar = zf;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
    Aspect = aspect;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
    Fovy = fovy;
    recalculateProjectionMatrix();
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
    if (!InputReceiverEnabled)
        return false;
    for (ISceneNodeAnimator* animator : Animators) {
        if (animator->isEventReceiverEnabled() && animator->OnEvent(event))
            return true;
    }
    return false;
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
    ViewArea.getTransform(SViewFrustum::ETS_PROJECTION).buildProjectionMatrixPerspectiveFovLH(Fovy, Aspect, ZNear, ZFar);
}

void CCameraSceneNode::recalculateViewArea()
{
    ViewArea.CameraPosition = getAbsolutePosition();
    ViewArea.setFrom(ViewArea.getTransform(SViewFrustum::ETS_VIEW_PROJECTION));
}

void CCameraSceneNode::recalculateViewMatrix()
{
    const core::vector3df position = getAbsolutePosition();
    core::vector3df target = Target;
    if (position.equals(target))
        target.X += 1.0f;

    core::vector3df direction = target - position;
    direction.normalize();
    core::vector3df up = UpVector;
    up.normalize();
    // An up vector along the view direction leaves the sideways axis undefined.
    if (core::equals(std::fabs(up.dotProduct(direction)), 1.0f))
        up.X += 0.5f;

    core::matrix4& view = ViewArea.getTransform(SViewFrustum::ETS_VIEW);
    view.buildCameraLookAtMatrixLH(position, target, up);
    ViewArea.getTransform(SViewFrustum::ETS_VIEW_PROJECTION)
        .setByProduct(ViewArea.getTransform(SViewFrustum::ETS_PROJECTION), view);
    view.getInverse(ViewArea.getTransform(SViewFrustum::ETS_VIEW_MODEL_INVERSE));
}

void CCameraSceneNode::onRegisterSceneNode()
{
    recalculateViewMatrix();
    recalculateViewArea();

    if (SceneManager && SceneManager->getActiveCamera() == this)
        SceneManager->registerForPass(this, ERP_CAMERA);

    ISceneNode::onRegisterSceneNode();
}

void CCameraSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    driver->setTransform(video::ETS_PROJECTION, getProjectionMatrix());
    driver->setTransform(video::ETS_VIEW, getViewMatrix());
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addVector3d("Target", Target);
    out->addVector3d("UpVector", UpVector);
    out->addFloat("Fovy", Fovy);
    out->addFloat("Aspect", Aspect);
    out->addFloat("ZNear", ZNear);
    out->addFloat("ZFar", ZFar);
    out->addBool("Binding", TargetAndRotationAreBound);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    Target = in->getAttributeAsVector3d("Target");
    UpVector = in->getAttributeAsVector3d("UpVector");
    Fovy = in->getAttributeAsFloat("Fovy");
    Aspect = in->getAttributeAsFloat("Aspect");
    ZNear = in->getAttributeAsFloat("ZNear");
    ZFar = in->getAttributeAsFloat("ZFar");
    TargetAndRotationAreBound = in->getAttributeAsBool("Binding");
    recalculateProjectionMatrix();
    recalculateViewArea();
}

} // namespace scene
} // namespace tarn
