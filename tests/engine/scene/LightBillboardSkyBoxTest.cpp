// The engine's light, billboard and sky box nodes on the recording null driver.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/CSkyBoxSceneNode.h"
#include "engine/scene/nodes/IBillboardSceneNode.h"
#include "engine/scene/nodes/ILightSceneNode.h"
#include "tests/engine/scene/engineNodesTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// ---- light ------------------------------------------------------------------------------------

TEST_F(EngineNodeFixture, PointLightBoxFollowsTheRadiusAtRegistration)
{
    scene::ILightSceneNode* light =
        Manager->addLightSceneNode(nullptr, core::vector3df(1, 2, 3), video::SColorf(1, 0, 0, 1), 10);
    EXPECT_EQ(light->getType(), scene::ESNT_LIGHT);
    expectVectorNear(light->getLightData().Attenuation, core::vector3df(0, 0.1f, 0));
    // Specular is the colour taken 30 % of the way to white.
    EXPECT_NEAR(light->getLightData().SpecularColor.r, 1.0f, 1e-6f);
    EXPECT_NEAR(light->getLightData().SpecularColor.g, 0.3f, 1e-6f);

    light->onRegisterSceneNode();
    expectVectorNear(light->getBoundingBox().MinEdge, core::vector3df(-50, -50, -50));
    expectVectorNear(light->getBoundingBox().MaxEdge, core::vector3df(50, 50, 50));
    expectVectorNear(light->getLightData().Position, core::vector3df(1, 2, 3));

    light->setRadius(4);
    expectVectorNear(light->getLightData().Attenuation, core::vector3df(0, 0.25f, 0));
    expectVectorNear(light->getBoundingBox().MaxEdge, core::vector3df(50, 50, 50));
    light->onRegisterSceneNode();
    expectVectorNear(light->getBoundingBox().MaxEdge, core::vector3df(8, 8, 8));
}

TEST_F(EngineNodeFixture, DirectionalLightShinesAlongTheTurnedZAxis)
{
    scene::ILightSceneNode* light = Manager->addLightSceneNode();
    light->setLightType(video::ELT_DIRECTIONAL);
    light->setRotation(core::vector3df(0, 90, 0));
    light->updateAbsolutePosition();
    light->onRegisterSceneNode();

    expectVectorNear(light->getLightData().Direction, core::vector3df(1, 0, 0));
    EXPECT_TRUE(light->getBoundingBox().isEmpty());
    EXPECT_EQ(light->getAutomaticCulling(), static_cast<u32>(scene::EAC_OFF));
}

TEST_F(EngineNodeFixture, OnlyVisibleLightsReachTheDriver)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10));
    scene::ILightSceneNode* light = Manager->addLightSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                               video::SColorf(0, 1, 0, 1), 20);
    drawFrameAt(1016);
    ASSERT_EQ(Driver->getDynamicLightCount(), 1u);
    EXPECT_EQ(Driver->getDynamicLight(0).DiffuseColor.g, 1.0f);

    light->setVisible(false);
    drawFrameAt(1032);
    EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
}

TEST_F(EngineNodeFixture, LightAttributesRoundTrip)
{
    scene::ILightSceneNode* light = Manager->addLightSceneNode();
    light->setLightType(video::ELT_SPOT);
    light->getLightData().OuterCone = 30;
    light->enableCastShadow(false);
    io::CAttributes attributes(nullptr);
    light->serializeAttributes(&attributes);
    EXPECT_STREQ(attributes.getAttributeAsEnumeration("LightType"), "Spot");

    scene::ILightSceneNode* copy = Manager->addLightSceneNode();
    copy->deserializeAttributes(&attributes);
    EXPECT_EQ(copy->getLightType(), static_cast<u32>(video::ELT_SPOT));
    EXPECT_EQ(copy->getLightData().OuterCone, 30.0f);
    EXPECT_FALSE(copy->getCastShadow());

    // Reading the radius leaves the attenuation; an unknown type keeps the current one.
    io::CAttributes partial(nullptr);
    partial.addFloat("Radius", 50);
    partial.addString("LightType", "Neon");
    copy->deserializeAttributes(&partial);
    EXPECT_EQ(copy->getRadius(), 50.0f);
    expectVectorNear(copy->getLightData().Attenuation, core::vector3df(0, 0.01f, 0));
    EXPECT_EQ(copy->getLightType(), static_cast<u32>(video::ELT_SPOT));

    scene::ISceneNode* clone = light->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<scene::ILightSceneNode*>(clone)->getLightType(), static_cast<u32>(video::ELT_SPOT));
}

// ---- billboard --------------------------------------------------------------------------------

f32 quadArea(const SDrawnPrimitives& quad)
{
    const core::vector3df a = quad.Vertices[1].Pos - quad.Vertices[0].Pos;
    const core::vector3df b = quad.Vertices[3].Pos - quad.Vertices[0].Pos;
    return a.crossProduct(b).getLength();
}

TEST_F(EngineNodeFixture, BillboardFacesTheCameraWithItsSize)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    scene::IBillboardSceneNode* billboard =
        Manager->addBillboardSceneNode(nullptr, core::dimension2d<f32>(10, 20), core::vector3df(0, 0, 0));
    billboard->setColor(video::SColor(0xFFFF0000), video::SColor(0xFF0000FF));
    drawFrameAt(1016);

    ASSERT_EQ(Driver->Lists.size(), 1u);
    const SDrawnPrimitives& quad = Driver->Lists[0];
    EXPECT_EQ(quad.PrimitiveCount, 2u);
    EXPECT_TRUE(quad.World.isIdentity());
    for (const video::S3DVertex& v : quad.Vertices) {
        EXPECT_NEAR(core::absoluteValue(v.Pos.X), 5.0f, 1e-4f);
        EXPECT_NEAR(core::absoluteValue(v.Pos.Y), 10.0f, 1e-4f);
        EXPECT_NEAR(v.Pos.Z, 0.0f, 1e-4f);
        expectVectorNear(v.Normal, core::vector3df(0, 0, -1));
        // The top colour shades the upper edge.
        EXPECT_EQ(v.Color.color, v.Pos.Y > 0 ? 0xFFFF0000u : 0xFF0000FFu);
    }
}

TEST_F(EngineNodeFixture, BillboardOfNoSizeIsDrawnOneByOne)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    scene::IBillboardSceneNode* billboard =
        Manager->addBillboardSceneNode(nullptr, core::dimension2d<f32>(0, 0), core::vector3df(0, 0, 0));
    EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(1, 1));
    EXPECT_TRUE(billboard->getBoundingBox().isEmpty());

    billboard->setAutomaticCulling(scene::EAC_OFF);
    drawFrameAt(1016);
    ASSERT_EQ(Driver->Lists.size(), 1u);
    EXPECT_NEAR(quadArea(Driver->Lists[0]), 1.0f, 1e-4f);
}

TEST_F(EngineNodeFixture, BillboardSeenAlongTheUpVectorStillHasArea)
{
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, -50, 0), core::vector3df(0, 0, 0));
    camera->setUpVector(core::vector3df(0, 1, 0));
    Manager->addBillboardSceneNode(nullptr, core::dimension2d<f32>(4, 4), core::vector3df(0, 0, 0))
        ->setAutomaticCulling(scene::EAC_OFF);
    drawFrameAt(1016);
    ASSERT_EQ(Driver->Lists.size(), 1u);
    EXPECT_NEAR(quadArea(Driver->Lists[0]), 16.0f, 1e-3f);
}

TEST_F(EngineNodeFixture, BillboardAttributesKeepBothShades)
{
    scene::IBillboardSceneNode* billboard = Manager->addBillboardSceneNode();
    billboard->setColor(video::SColor(0xFF112233), video::SColor(0xFF445566));
    io::CAttributes attributes(nullptr);
    billboard->serializeAttributes(&attributes);

    scene::IBillboardSceneNode* copy = Manager->addBillboardSceneNode(nullptr, core::dimension2d<f32>(3, 3));
    copy->deserializeAttributes(&attributes);
    video::SColor top, bottom;
    copy->getColor(top, bottom);
    EXPECT_EQ(top.color, 0xFF112233u);
    EXPECT_EQ(bottom.color, 0xFF445566u);
    EXPECT_EQ(copy->getSize(), core::dimension2d<f32>(10, 10));
    expectVectorNear(copy->getBoundingBox().MaxEdge, core::vector3df(20.0f / 6, 20.0f / 6, 20.0f / 6));
}

// ---- sky box ----------------------------------------------------------------------------------

TEST_F(EngineNodeFixture, SkyBoxInsetsItsCoordinatesByATexelAndAHalf)
{
    video::ITexture* wide = solidTexture(Driver, "sky", video::SColor(255, 9, 9, 9), 256);
    scene::CSkyBoxSceneNode box(nullptr, nullptr, wide, nullptr, nullptr, nullptr, nullptr, Manager, -1);
    const f32 inset = 1.0f / 384.0f;
    for (u32 face = 0; face < scene::CSkyBoxSceneNode::FaceCount; ++face) {
        for (u32 corner = 0; corner < 4; ++corner) {
            const core::vector2df uv = box.getFaceVertices(face)[corner].TCoords;
            EXPECT_TRUE(core::equals(uv.X, inset) || core::equals(uv.X, 1 - inset)) << face << "/" << corner;
            EXPECT_TRUE(core::equals(uv.Y, inset) || core::equals(uv.Y, 1 - inset)) << face << "/" << corner;
        }
    }
    // The left texture goes on the face at x = +1.
    EXPECT_EQ(box.getMaterial(1).getTexture(0), wide);
    EXPECT_EQ(box.getMaterial(1).TextureLayer[0].TextureWrap, static_cast<u32>(video::ETC_CLAMP));
}

TEST_F(EngineNodeFixture, SkyBoxSurroundsThePerspectiveCamera)
{
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(10, 20, 30), core::vector3df(10, 20, 100));
    scene::ISceneNode* sky = Manager->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    sky->setPosition(core::vector3df(500, 0, 0));
    EXPECT_EQ(sky->getType(), scene::ESNT_SKY_BOX);
    drawFrameAt(1016);

    ASSERT_EQ(Driver->Fans.size(), scene::CSkyBoxSceneNode::FaceCount);
    const f32 scale = (camera->getNearValue() + camera->getFarValue()) * 0.5f;
    for (const SDrawnPrimitives& face : Driver->Fans) {
        EXPECT_EQ(face.PrimitiveCount, 2u);
        EXPECT_EQ(face.Texture, nullptr);
        expectVectorNear(face.World.getTranslation(), core::vector3df(10, 20, 30));
        EXPECT_NEAR(face.World[0], scale, 1e-3f);
        for (const video::S3DVertex& v : face.Vertices) {
            EXPECT_EQ(v.Color.color, 0xFFFFFFFFu);
            EXPECT_TRUE(v.TCoords.X == 0.0f || v.TCoords.X == 1.0f);
        }
    }
    EXPECT_FALSE(Driver->CurrentMaterial.Lighting);
    EXPECT_EQ(Driver->CurrentMaterial.ZBuffer, 0u);
    EXPECT_FALSE(Driver->CurrentMaterial.ZWriteEnable);
}

TEST_F(EngineNodeFixture, OrthogonalCameraSeesOneFaceFlat)
{
    video::ITexture* faces[6];
    for (int i = 0; i < 6; ++i)
        faces[i] = solidTexture(Driver, ("face" + std::to_string(i)).c_str(), video::SColor(255, 0, 0, i));
    Manager->addSkyBoxSceneNode(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0));
    core::matrix4 orthogonal;
    orthogonal.setScale(core::vector3df(0.02f, 0.02f, 0.001f));

    // Looking along: +Y shows the top texture (first), -Y the bottom one (second).
    const std::pair<core::vector3df, int> views[] = {{core::vector3df(0, 10, 0.1f), 0},
                                                      {core::vector3df(0, -10, 0.1f), 1},
                                                      {core::vector3df(10, 0, 0), 4},
                                                      {core::vector3df(0, 0.1f, 10), 2}};
    for (const auto& view : views) {
        camera->setTarget(view.first);
        camera->setProjectionMatrix(orthogonal, true);
        Driver->clearRecords();
        drawFrameAt(1016);
        EXPECT_TRUE(Driver->Fans.empty());
        ASSERT_EQ(Driver->Images.size(), 1u);
        EXPECT_EQ(Driver->Images[0], faces[view.second]) << view.second;
        EXPECT_EQ(Driver->ImageTargets[0], core::rect<s32>(-1, 0, 799, 600));
        EXPECT_EQ(Driver->ImageSources[0], core::rect<s32>(0, 0, 8, 8));
    }
}

TEST_F(EngineNodeFixture, SkyBoxCloneKeepsTheFaceMaterials)
{
    video::ITexture* top = solidTexture(Driver, "top", video::SColor(255, 1, 2, 3));
    scene::ISceneNode* sky = Manager->addSkyBoxSceneNode(top, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 5);
    scene::ISceneNode* copy = sky->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_EQ(copy->getMaterial(4).getTexture(0), top);
    EXPECT_EQ(static_cast<scene::CSkyBoxSceneNode*>(copy)->getFaceVertices(4)[0].TCoords, core::vector2df(1, 1));
}

} // namespace
