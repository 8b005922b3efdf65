// The authored light: its payload, its attributes, its box and the light record that
// moves the node.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

const core::aabbox3df ICON_BOX(-3.3333333f, -3.3333333f, -3.3333333f, 3.3333333f, 3.3333333f, 3.3333333f);

class LightSceneNodeTest : public NodeTest
{
protected:
    LightSceneNodeTest()
    {
        SceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
    }

    CQueltLightSceneNode* addLight(f32 radius = 50)
    {
        CQueltLightSceneNode* light = new CQueltLightSceneNode(Root, SceneManager, 4, core::vector3df(1, 2, 3),
                                                               video::SColorf(0.5f, 0.5f, 0.5f, 0.5f), radius);
        light->drop();
        return light;
    }

    void drawFrame()
    {
        Driver->beginScene(true, true, video::SColor(0));
        SceneManager->drawAll();
        Driver->endScene();
    }
};

TEST_F(LightSceneNodeTest, PayloadRoundTripSetsTheAttenuationFromTheRadius)
{
    CQueltLightSceneNode* source = addLight();
    source->setLightType(video::ELT_SPOT);
    source->enableCastShadow(true);
    source->setRadius(250);
    source->getLightData().Attenuation = core::vector3df(1, 1, 1);
    const Bytes bytes = payloadOf(*source);

    CQueltLightSceneNode* copy = addLight(10);
    copy->getLightData().Attenuation = core::vector3df(7, 7, 7);
    readPayload(*copy, bytes, Device);
    EXPECT_EQ(copy->getLightType(), static_cast<u32>(video::ELT_SPOT));
    EXPECT_TRUE(copy->getCastShadow());
    EXPECT_EQ(copy->getLightData().Attenuation, core::vector3df(0, 0.004f, 0));
    EXPECT_EQ(copy->getBoundingBox(), ICON_BOX);
    EXPECT_EQ(payloadOf(*copy), bytes);
}

TEST_F(LightSceneNodeTest, ColourAttributeMakesTheSpecularColourEqual)
{
    CQueltLightSceneNode* light = addLight();
    const video::SColorf blended = light->getLightData().SpecularColor;
    EXPECT_GT(blended.r, 0.5f) << "a new light's specular colour leans towards white";

    io::CAttributes attributes;
    light->serializeAttributes(&attributes);
    attributes.setAttribute("Color", video::SColorf(0.2f, 0.4f, 0.6f, 1));
    attributes.setAttribute("Radius", 20.0f);
    light->deserializeAttributes(&attributes);
    EXPECT_EQ(light->getLightData().SpecularColor.g, 0.4f);
    EXPECT_EQ(light->getLightData().DiffuseColor.g, 0.4f);
    EXPECT_EQ(light->getLightData().Attenuation, core::vector3df(0, 0.05f, 0));
    EXPECT_EQ(light->getAbsolutePosition(), core::vector3df(1, 2, 3));

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    light->serializeAttributes(&engine, &engineForm);
    EXPECT_TRUE(engine.existsAttribute("LightType"));
    EXPECT_FALSE(engine.existsAttribute("Color"));
}

TEST_F(LightSceneNodeTest, BoxStaysForPointLightsAndAnEmptyDirectionalBoxLasts)
{
    CQueltLightSceneNode* light = addLight(10);
    drawFrame();
    EXPECT_EQ(light->getBoundingBox(), ICON_BOX) << "not computed from the radius";

    light->setLightType(video::ELT_DIRECTIONAL);
    drawFrame();
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    light->setLightType(video::ELT_POINT);
    drawFrame();
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST_F(LightSceneNodeTest, LightDataMovesTheNodeAndClonesCopyIt)
{
    CQueltLightSceneNode* light = addLight();
    video::SLight data = light->getLightData();
    data.Position = core::vector3df(10, 0, 0);
    data.Radius = 33;
    light->setLightData(data);
    EXPECT_EQ(light->getPosition(), core::vector3df(10, 0, 0));
    EXPECT_EQ(light->getAbsolutePosition(), core::vector3df(10, 0, 0));

    CQueltLightSceneNode* copy = dynamic_cast<CQueltLightSceneNode*>(light->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getRadius(), 33);
    EXPECT_EQ(copy->getParent(), Root);
}

} // namespace
