#include "engine/scene/nodes/CLightSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// The enumeration literals of "LightType", in E_LIGHT_TYPE order.
const c8* const LightTypeNames[] = {"Point", "Spot", "Directional", nullptr};

} // namespace

CLightSceneNode::CLightSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                 const core::vector3df& position, video::SColorf color, f32 radius)
    : ILightSceneNode(parent, manager, id, position)
{
    LightData.DiffuseColor = color;
    LightData.SpecularColor = color.getInterpolated(video::SColorf(1.f, 1.f, 1.f, 1.f), 0.7f);
    setRadius(radius);
    updateLight();
}

void CLightSceneNode::setRadius(f32 radius)
{
    LightData.Radius = radius;
    LightData.Attenuation.set(0.f, 1.f / radius, 0.f);
}

void CLightSceneNode::updateLightDirection()
{
    if (LightData.Type == video::ELT_SPOT || LightData.Type == video::ELT_DIRECTIONAL) {
        LightData.Direction.set(0.f, 0.f, 1.f);
        AbsoluteTransformation.rotateVector(LightData.Direction);
        LightData.Direction.normalize();
    }
}

void CLightSceneNode::updateLight()
{
    updateLightDirection();
    if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT) {
        const f32 r = LightData.Radius * LightData.Radius * 0.5f;
        Box.MinEdge.set(-r, -r, -r);
        Box.MaxEdge.set(r, r, r);
        AutomaticCulling = EAC_BOX;
        LightData.Position = getAbsolutePosition();
    }
    if (LightData.Type == video::ELT_DIRECTIONAL) {
        Box.reset(0.f, 0.f, 0.f);
        AutomaticCulling = EAC_OFF;
    }
}

void CLightSceneNode::onRegisterSceneNode()
{
    updateLight();
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_LIGHT);
    ISceneNode::onRegisterSceneNode();
}

void CLightSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    if (DebugDataVisible & EDD_BBOX)
        drawDebugData(driver);
    driver->addDynamicLight(LightData);
}

void CLightSceneNode::drawDebugData(video::IVideoDriver* driver)
{
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    video::SMaterial material;
    material.Lighting = false;
    driver->setMaterial(material);

    const video::SColor colour = LightData.DiffuseColor.toSColor();
    if (LightData.Type == video::ELT_DIRECTIONAL)
        driver->draw3DLine(core::vector3df(0, 0, 0), LightData.Direction * LightData.Radius, colour);
    else
        driver->draw3DBox(Box, colour);
}

ISceneNode* CLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                   ISceneChangeListener* /*listener*/)
{
    CLightSceneNode* copy = new CLightSceneNode(newParent ? newParent : Parent, newManager ? newManager : SceneManager,
                                                ID, RelativeTranslation, LightData.DiffuseColor, LightData.Radius);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->LightData = LightData;
        copy->Box = Box;
    });
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addColorf("AmbientColor", LightData.AmbientColor);
    out->addColorf("DiffuseColor", LightData.DiffuseColor);
    out->addColorf("SpecularColor", LightData.SpecularColor);
    out->addVector3d("Attenuation", LightData.Attenuation);
    out->addFloat("Radius", LightData.Radius);
    out->addFloat("OuterCone", LightData.OuterCone);
    out->addFloat("InnerCone", LightData.InnerCone);
    out->addFloat("Falloff", LightData.Falloff);
    out->addBool("CastShadows", LightData.CastShadows);
    out->addEnum("LightType", static_cast<s32>(LightData.Type), LightTypeNames);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    deserializeLightAttributes(in);
    ISceneNode::deserializeAttributes(in, options);
}

void CLightSceneNode::deserializeLightAttributes(io::IAttributes* in)
{
    if (in->existsAttribute("AmbientColor"))
        LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
    if (in->existsAttribute("DiffuseColor"))
        LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
    if (in->existsAttribute("SpecularColor"))
        LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
    if (in->existsAttribute("Attenuation"))
        LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
    if (in->existsAttribute("OuterCone"))
        LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
    if (in->existsAttribute("InnerCone"))
        LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
    if (in->existsAttribute("Falloff"))
        LightData.Falloff = in->getAttributeAsFloat("Falloff");
    LightData.Radius = in->getAttributeAsFloat("Radius");
    LightData.CastShadows = in->getAttributeAsBool("CastShadows");
    // A missing or unknown type keeps the current one rather than storing -1.
    const s32 type = in->getAttributeAsEnumeration("LightType", LightTypeNames);
    if (type >= 0)
        LightData.Type = static_cast<u32>(type);
}

} // namespace scene
} // namespace tarn
