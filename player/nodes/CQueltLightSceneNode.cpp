#include "player/nodes/CQueltLightSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

namespace {

const f32 ICON_BOX_HALF_SIZE = 3.3333333f;
const f32 ICON_SIZE = 10.0f;
const video::SColor ICON_BOX_COLOUR(0x00D0C398);

} // namespace

CQueltLightSceneNode::CQueltLightSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                           const core::vector3df& position, video::SColorf color, f32 radius)
    : scene::CLightSceneNode(parent, manager, id, position, color, radius), EditorIcon("~default_light.png")
{
    Box = core::aabbox3df(-ICON_BOX_HALF_SIZE, -ICON_BOX_HALF_SIZE, -ICON_BOX_HALF_SIZE, ICON_BOX_HALF_SIZE,
                          ICON_BOX_HALF_SIZE, ICON_BOX_HALF_SIZE);
    updateLight();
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

void CQueltLightSceneNode::onRegisterSceneNode()
{
    updateLight();
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, scene::ERP_LIGHT);
    if (DebugDataVisible)
        SceneManager->registerForPass(this, scene::ERP_TRANSPARENT);
    EditorIcon.loadOnce(SceneManager);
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

    EditorIcon.draw(driver, *SceneManager->getActiveCamera(), getAbsolutePosition(), ICON_SIZE, colour);
    if (DebugDataVisible & scene::EDD_WIRE_OVERLAY) {
        driver->setMaterial(plain);
        drawHorizontalCircle(driver, LightData.Position, LightData.Radius, colour);
    }
}

scene::ISceneNode* CQueltLightSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                               scene::ISceneChangeListener* /*listener*/)
{
    CQueltLightSceneNode* copy
        = new CQueltLightSceneNode(newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID,
                                   RelativeTranslation, LightData.DiffuseColor, LightData.Radius);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->LightData = LightData;
        copy->Box = Box;
    });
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
