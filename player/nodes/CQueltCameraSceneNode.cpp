#include "player/nodes/CQueltCameraSceneNode.h"

#include <cmath>
#include <cstring>

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/facingQuad.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

namespace {

const f32 DEFAULT_ASPECT = 1.3333334f;
const f32 ASPECT_TOLERANCE = 1e-6f;
const f32 RAD_TO_DEG = 57.295776f;
const f32 DEG_TO_RAD = 0.017453292f;
const video::SColor HELPER_COLOUR(0x00706853);

const c8* const ASPECT_PRESET_NAMES[]
    = {"Auto (screen resolution)", "4:3", "16:9", "3:2", "2:1", "2.35:1", "1:1", nullptr};
const f32 ASPECT_PRESET_VALUES[] = {0.0f, 1.3333334f, 1.7777778f, 1.5f, 2.0f, 2.35f, 1.0f};
const s32 ASPECT_PRESET_COUNT = 7;

bool isNearly(f32 value, f32 reference)
{
    return std::fabs(value - reference) <= ASPECT_TOLERANCE;
}

} // namespace

CQueltCameraSceneNode::CQueltCameraSceneNode(scene::ISceneChangeListener* /*listener*/, scene::ISceneNode* parent,
                                             scene::ISceneManager* manager, s32 id, const core::vector3df& position,
                                             const core::vector3df& lookat)
    : scene::CCameraSceneNode(parent, manager, id, position, lookat), IconTexture(nullptr), IconLoadTried(false),
      Active(false), AutomaticAspect(true)
{
    initFacingQuad(IconVertices, video::SColor(0x80FFFFFF));
    std::memcpy(IconIndices, FACING_QUAD_INDICES, sizeof(IconIndices));
    IconMaterial.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    IconMaterial.Lighting = false;
    setIconSize(core::dimension2d<f32>(10, 10));
}

CQueltCameraSceneNode::~CQueltCameraSceneNode()
{
    if (IconTexture)
        IconTexture->drop();
}

scene::E_SCENE_NODE_TYPE CQueltCameraSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_CAMERA);
}

void CQueltCameraSceneNode::setIconSize(const core::dimension2d<f32>& size)
{
    IconSize.Width = size.Width == 0 ? 1.0f : size.Width;
    IconSize.Height = size.Height == 0 ? 1.0f : size.Height;
    const f32 half = (size.Width + size.Height) / 6.0f;
    Box = core::aabbox3df(-half, -half, -half, half, half, half);
}

void CQueltCameraSceneNode::recalculateAutomaticAspect()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (driver) {
        const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
        // A minimised window has no height: keep the ratio it had.
        if (size.Height != 0)
            Aspect = static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
        recalculateProjectionMatrix();
    }
    if (isNearly(Aspect, 0.0f))
        Aspect = DEFAULT_ASPECT;
}

void CQueltCameraSceneNode::refreshProjection()
{
    if (AutomaticAspect)
        recalculateAutomaticAspect();
    recalculateProjectionMatrix();
    recalculateViewArea();
}

s32 CQueltCameraSceneNode::aspectPresetIndex() const
{
    if (AutomaticAspect)
        return 0;
    for (s32 i = 1; i < ASPECT_PRESET_COUNT; ++i)
        if (isNearly(Aspect, ASPECT_PRESET_VALUES[i]))
            return i;
    return 0;
}

void CQueltCameraSceneNode::applyAspectPreset(s32 index)
{
    if (index == 0) {
        AutomaticAspect = true;
    } else if (index > 0 && index < ASPECT_PRESET_COUNT) {
        AutomaticAspect = false;
        Aspect = ASPECT_PRESET_VALUES[index];
    }
}

bool CQueltCameraSceneNode::isEditorShowing() const
{
    io::IAttributes* parameters = SceneManager ? SceneManager->getParameters() : nullptr;
    return parameters && parameters->getAttributeAsBool("TARN_Editor");
}

void CQueltCameraSceneNode::loadIconOnce()
{
    if (IconLoadTried)
        return;
    IconLoadTried = true;
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    const core::stringc path
        = SceneManager->getParameters()->getAttributeAsString("TARN_Editor_Defaulttextures") + "~default_cam.png";
    IconTexture = driver->getTexture(path);
    if (IconTexture)
        IconTexture->grab();
}

void CQueltCameraSceneNode::onRegisterSceneNode()
{
    if (isEditorShowing()) {
        setAutomaticCulling(scene::EAC_OFF);
        if (IsVisible)
            SceneManager->registerForPass(this, scene::ERP_TRANSPARENT);
        loadIconOnce();
    } else {
        setAutomaticCulling(scene::EAC_BOX);
    }
    CCameraSceneNode::onRegisterSceneNode();
}

void CQueltCameraSceneNode::render()
{
    if (!SceneManager->getVideoDriver() || !SceneManager->getActiveCamera())
        return;
    if (SceneManager->getActiveCamera() == this)
        CCameraSceneNode::render();
    else
        drawIcon();
}

void CQueltCameraSceneNode::drawIcon()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    buildFacingQuad(IconVertices, getAbsolutePosition(), *SceneManager->getActiveCamera(), IconSize);

    video::SMaterial helperMaterial;
    helperMaterial.Lighting = false;
    if (DebugDataVisible & scene::EDD_BBOX) {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        driver->setMaterial(helperMaterial);
        driver->draw3DBox(Box, HELPER_COLOUR);
    }

    driver->setTransform(video::ETS_WORLD, core::matrix4());
    IconMaterial.setTexture(0, IconTexture);
    driver->setMaterial(IconMaterial);
    driver->drawIndexedTriangleList(IconVertices, 4, IconIndices, 2);

    driver->setMaterial(helperMaterial);
    const core::vector3df corner(1, 1, 1);
    driver->draw3DBox(core::aabbox3df(Target - corner, Target + corner), HELPER_COLOUR);
    driver->draw3DLine(getAbsolutePosition(), Target, HELPER_COLOUR);
    IconMaterial.setTexture(0, nullptr);
}

scene::ISceneNode* CQueltCameraSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                                scene::ISceneChangeListener* listener)
{
    CQueltCameraSceneNode* copy
        = new CQueltCameraSceneNode(listener, newParent ? newParent : Parent, newManager ? newManager : SceneManager,
                                    ID, RelativeTranslation, Target);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Box = Box;
        copy->Target = Target;
        copy->UpVector = UpVector;
        copy->Fovy = Fovy;
        copy->Aspect = Aspect;
        copy->ZNear = ZNear;
        copy->ZFar = ZFar;
        copy->ViewArea = ViewArea;
        copy->InputReceiverEnabled = InputReceiverEnabled;
        copy->TargetAndRotationAreBound = TargetAndRotationAreBound;
    });
}

void CQueltCameraSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeVector3df(Target);
    writer->writeVector3df(UpVector);
    writer->writeF32(Fovy);
    writer->writeF32(AutomaticAspect ? 0.0f : Aspect);
    writer->writeF32(ZNear);
    writer->writeF32(ZFar);
    writer->writeBool(Active);
}

void CQueltCameraSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    reader->readVector3df(Target);
    reader->readVector3df(UpVector);
    Fovy = reader->readF32();
    Aspect = reader->readF32();
    ZNear = reader->readF32();
    ZFar = reader->readF32();
    Active = reader->readBool();
    AutomaticAspect = isNearly(Aspect, 0.0f);
    refreshProjection();
}

void CQueltCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (wantsEngineForm(options)) {
        CCameraSceneNode::serializeAttributes(out, options);
        if (out && isNearly(Aspect, 0.0f))
            out->setAttribute("Aspect", DEFAULT_ASPECT);
        return;
    }
    serializeCommonAttributes(this, out);
    if (!out)
        return;
    out->addVector3d("Target", Target);
    out->addVector3d("UpVector", UpVector);
    out->addFloat("FieldOfView_Degrees", Fovy * RAD_TO_DEG);
    out->addEnum("AspectRatio", aspectPresetIndex(), ASPECT_PRESET_NAMES);
    out->addFloat("NearPlane", ZNear);
    out->addFloat("FarPlane", ZFar);
    out->addBool("Active", Active);
}

void CQueltCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (wantsEngineForm(options)) {
        CCameraSceneNode::deserializeAttributes(in, options);
        AutomaticAspect = isNearly(Aspect, 0.0f);
        refreshProjection();
        return;
    }
    if (!in)
        return;
    deserializeCommonAttributes(this, in);
    Target = in->getAttributeAsVector3d("Target");
    UpVector = in->getAttributeAsVector3d("UpVector");
    Fovy = in->getAttributeAsFloat("FieldOfView_Degrees") * DEG_TO_RAD;
    applyAspectPreset(in->getAttributeAsEnumeration("AspectRatio", ASPECT_PRESET_NAMES));
    if (AutomaticAspect)
        recalculateAutomaticAspect();
    ZNear = in->getAttributeAsFloat("NearPlane");
    ZFar = in->getAttributeAsFloat("FarPlane");
    Active = in->getAttributeAsBool("Active");
    recalculateProjectionMatrix();
    recalculateViewArea();
}
