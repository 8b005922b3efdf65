#include "player/nodes/CQueltLightSceneNode.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/ICameraSceneNode.h"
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

const f32 ICON_BOX_HALF_SIZE = 3.3333333f;
const f32 ICON_SIZE = 10.0f;
const video::SColor ICON_BOX_COLOUR(0x00D0C398);
const u32 CIRCLE_POINTS = 16;

} // namespace

CQueltLightSceneNode::CQueltLightSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                           const core::vector3df& position, video::SColorf color, f32 radius)
    : scene::CLightSceneNode(parent, manager, id, position, color, radius), EditorIcon(nullptr),
      EditorIconTried(false)
{
    Box = core::aabbox3df(-ICON_BOX_HALF_SIZE, -ICON_BOX_HALF_SIZE, -ICON_BOX_HALF_SIZE, ICON_BOX_HALF_SIZE,
                          ICON_BOX_HALF_SIZE, ICON_BOX_HALF_SIZE);
    updateLight();
}

CQueltLightSceneNode::~CQueltLightSceneNode()
{
    if (EditorIcon)
        EditorIcon->drop();
}

scene::E_SCENE_NODE_TYPE CQueltLightSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_LIGHT);
}

void CQueltLightSceneNode::setLightData(const video::SLight& light)
{
    LightData = light;
    setPosition(light.Position);
    updateAbsolutePosition();
}

void CQueltLightSceneNode::updateLight()
{
    updateLightDirection();
    if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT) {
        AutomaticCulling = scene::EAC_BOX;
        LightData.Position = getAbsolutePosition();
    } else if (LightData.Type == video::ELT_DIRECTIONAL) {
        Box.reset(0.f, 0.f, 0.f);
        AutomaticCulling = scene::EAC_OFF;
    }
}

void CQueltLightSceneNode::loadEditorIconOnce()
{
    io::IAttributes* parameters = SceneManager->getParameters();
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (EditorIconTried || !driver || !parameters->getAttributeAsBool("TARN_Editor"))
        return;
    EditorIconTried = true;
    EditorIcon
        = driver->getTexture(parameters->getAttributeAsString("TARN_Editor_Defaulttextures") + "~default_light.png");
    if (EditorIcon)
        EditorIcon->grab();
}

void CQueltLightSceneNode::onRegisterSceneNode()
{
    updateLight();
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, scene::ERP_LIGHT);
    if (DebugDataVisible)
        SceneManager->registerForPass(this, scene::ERP_TRANSPARENT);
    loadEditorIconOnce();
    ISceneNode::onRegisterSceneNode();
}

void CQueltLightSceneNode::render()
{
    if (SceneManager->getSceneNodeRenderPass() != scene::ERP_TRANSPARENT)
        CLightSceneNode::render();
    else if (SceneManager->getVideoDriver() && SceneManager->getActiveCamera())
        drawEditorIcon();
}

void CQueltLightSceneNode::drawEditorIcon()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    const video::SColor colour = LightData.DiffuseColor.toSColor();
    video::SMaterial plain;
    plain.Lighting = false;
    if (DebugDataVisible & scene::EDD_BBOX) {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        driver->setMaterial(plain);
        driver->draw3DBox(Box, ICON_BOX_COLOUR);
    }

    video::S3DVertex square[4];
    initFacingQuad(square, colour);
    buildFacingQuad(square, getAbsolutePosition(), *SceneManager->getActiveCamera(),
                    core::dimension2d<f32>(ICON_SIZE, ICON_SIZE));
    video::SMaterial iconMaterial;
    iconMaterial.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    iconMaterial.Lighting = false;
    iconMaterial.setTexture(0, EditorIcon);
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(iconMaterial);
    driver->drawIndexedTriangleList(square, 4, FACING_QUAD_INDICES, 2);

    if (DebugDataVisible & scene::EDD_WIRE_OVERLAY) {
        driver->setMaterial(plain);
        for (u32 i = 0; i < CIRCLE_POINTS; ++i) {
            const f32 a = 2 * core::PI * static_cast<f32>(i) / CIRCLE_POINTS;
            const f32 b = 2 * core::PI * static_cast<f32>(i + 1) / CIRCLE_POINTS;
            const core::vector3df from(std::cos(a) * LightData.Radius, 0, std::sin(a) * LightData.Radius);
            const core::vector3df to(std::cos(b) * LightData.Radius, 0, std::sin(b) * LightData.Radius);
            driver->draw3DLine(LightData.Position + from, LightData.Position + to, colour);
        }
    }
}

scene::ISceneNode* CQueltLightSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                               scene::ISceneChangeListener* /*listener*/)
{
    CQueltLightSceneNode* copy
        = new CQueltLightSceneNode(newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID,
                                   RelativeTranslation, LightData.DiffuseColor, LightData.Radius);
    copy->cloneMembers(this, newManager);
    copy->LightData = LightData;
    copy->Box = Box;
    return handOverClone(copy);
}

void CQueltLightSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeS32(static_cast<s32>(LightData.Type));
    writer->writeColorf(LightData.DiffuseColor);
    writer->writeColorf(LightData.SpecularColor);
    writer->writeBool(LightData.CastShadows);
    writer->writeVector3df(LightData.Direction);
    writer->writeF32(LightData.Radius);
}

void CQueltLightSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    LightData.Type = static_cast<u32>(reader->readS32());
    reader->readColorf(LightData.DiffuseColor);
    reader->readColorf(LightData.SpecularColor);
    LightData.CastShadows = reader->readBool();
    reader->readVector3df(LightData.Direction);
    setRadius(reader->readF32());
}

void CQueltLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (wantsEngineForm(options)) {
        CLightSceneNode::serializeAttributes(out, options);
        return;
    }
    serializeCommonAttributes(this, out);
    if (!out)
        return;
    out->addColorf("Color", LightData.DiffuseColor);
    out->addFloat("Radius", LightData.Radius);
    out->addBool("CastShadows", LightData.CastShadows);
}

void CQueltLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    if (wantsEngineForm(options)) {
        deserializeLightAttributes(in);
        updateLight();
        ISceneNode::deserializeAttributes(in, options);
        return;
    }
    deserializeCommonAttributes(this, in);
    LightData.DiffuseColor = in->getAttributeAsColorf("Color");
    LightData.SpecularColor = LightData.DiffuseColor;
    LightData.CastShadows = in->getAttributeAsBool("CastShadows");
    setRadius(in->getAttributeAsFloat("Radius"));
}
