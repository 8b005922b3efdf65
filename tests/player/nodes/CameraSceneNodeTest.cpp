// The authored camera: its automatic or preset aspect ratio, its payload, its attributes,
// its icon size and its clones.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

class CameraSceneNodeTest : public NodeTest
{
protected:
    CQueltCameraSceneNode* addCamera()
    {
        CQueltCameraSceneNode* camera = new CQueltCameraSceneNode(nullptr, Root, SceneManager, 3);
        camera->drop();
        return camera;
    }

    // A payload with the aspect ratio and Active set.
    static ByteBuilder payload(f32 aspect, bool active)
    {
        return ByteBuilder()
            .f32le(-1).f32le(-1).f32le(-1).f32le(1).f32le(1).f32le(1)
            .f32le(0).f32le(0).f32le(50)
            .f32le(0).f32le(1).f32le(0)
            .f32le(1.0f)
            .f32le(aspect)
            .f32le(2).f32le(500)
            .u8s({active ? u8(1) : u8(0)});
    }
};

TEST_F(CameraSceneNodeTest, StoredAspectZeroFollowsTheWindowAndPresetsStay)
{
    Driver->handleResize(core::dimension2d<s32>(800, 400));
    struct Case
    {
        f32 stored;
        bool automatic;
        f32 aspect;
    } cases[] = {{0.0f, true, 2.0f}, {1.7777778f, false, 1.7777778f}, {1.0f, false, 1.0f}};
    for (const Case& c : cases) {
        CQueltCameraSceneNode* camera = addCamera();
        readPayload(*camera, payload(c.stored, true).Data, Device);
        EXPECT_EQ(camera->isAutomaticAspect(), c.automatic) << c.stored;
        EXPECT_FLOAT_EQ(camera->getAspectRatio(), c.aspect) << c.stored;
        EXPECT_TRUE(camera->isActive());
        EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 50));
        EXPECT_FLOAT_EQ(camera->getFarValue(), 500);
        EXPECT_EQ(payloadOf(*camera), payload(c.stored, true).Data) << c.stored;
        camera->remove();
    }
}

TEST_F(CameraSceneNodeTest, AutomaticAspectOfAnEmptyRenderTarget)
{
    CQueltCameraSceneNode* camera = addCamera();
    Driver->handleResize(core::dimension2d<s32>(300, 100));
    camera->recalculateAutomaticAspect();
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 3.0f);

    Driver->handleResize(core::dimension2d<s32>(300, 0));
    camera->recalculateAutomaticAspect();
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 3.0f) << "no height keeps the previous ratio";

    Driver->handleResize(core::dimension2d<s32>(0, 100));
    camera->recalculateAutomaticAspect();
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.3333334f);
}

TEST_F(CameraSceneNodeTest, ShortPayloadLeavesNoInfiniteProjection)
{
    CQueltCameraSceneNode* camera = addCamera();
    readPayload(*camera, ByteBuilder().f32le(1).f32le(2).Data, Device);
    EXPECT_TRUE(camera->isAutomaticAspect());
    EXPECT_FALSE(camera->isActive());
}

TEST_F(CameraSceneNodeTest, AspectRatioAttributeNamesThePreset)
{
    struct Case
    {
        f32 aspect;
        const char* literal;
    } cases[] = {{1.7777778f, "16:9"}, {2.35f, "2.35:1"}, {1.2f, "Auto (screen resolution)"}};
    for (const Case& c : cases) {
        CQueltCameraSceneNode* camera = addCamera();
        readPayload(*camera, payload(c.aspect, false).Data, Device);
        io::CAttributes attributes;
        camera->serializeAttributes(&attributes);
        EXPECT_STREQ(attributes.getAttributeAsEnumeration("AspectRatio"), c.literal) << c.aspect;
        camera->remove();
    }
}

TEST_F(CameraSceneNodeTest, AttributesRoundTripInBothForms)
{
    CQueltCameraSceneNode* source = addCamera();
    readPayload(*source, payload(1.5f, true).Data, Device);
    source->setName("eye");

    io::CAttributes authoring;
    source->serializeAttributes(&authoring);
    EXPECT_FLOAT_EQ(authoring.getAttributeAsFloat("FieldOfView_Degrees"), 57.295776f);
    CQueltCameraSceneNode* copy = addCamera();
    copy->deserializeAttributes(&authoring);
    EXPECT_STREQ(copy->getName(), "eye");
    EXPECT_FALSE(copy->isAutomaticAspect());
    EXPECT_FLOAT_EQ(copy->getAspectRatio(), 1.5f);
    EXPECT_NEAR(copy->getFOV(), 1.0f, 1e-6f);
    EXPECT_TRUE(copy->isActive());

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    engine.addFloat("Aspect", 0.0f);
    Driver->handleResize(core::dimension2d<s32>(200, 100));
    copy->deserializeAttributes(&engine, &engineForm);
    EXPECT_TRUE(copy->isAutomaticAspect());
    EXPECT_FLOAT_EQ(copy->getAspectRatio(), 2.0f);
    io::CAttributes written;
    copy->serializeAttributes(&written, &engineForm);
    EXPECT_TRUE(written.existsAttribute("Fovy"));
    EXPECT_FALSE(written.existsAttribute("Active"));
}

TEST_F(CameraSceneNodeTest, IconSizeAndClone)
{
    CQueltCameraSceneNode* camera = addCamera();
    EXPECT_EQ(camera->getBoundingBox().MaxEdge.X, 20.0f / 6.0f);
    camera->setIconSize(core::dimension2d<f32>(0, 0));
    EXPECT_EQ(camera->getIconSize(), core::dimension2d<f32>(1, 1));
    EXPECT_EQ(camera->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));

    readPayload(*camera, payload(1.5f, true).Data, Device);
    CQueltCameraSceneNode* copy = dynamic_cast<CQueltCameraSceneNode*>(camera->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isActive());
    EXPECT_EQ(copy->getTarget(), core::vector3df(0, 0, 50));
    EXPECT_FLOAT_EQ(copy->getAspectRatio(), 1.5f);
}

TEST_F(CameraSceneNodeTest, OutsideTheEditorNoIconAndBoxCulling)
{
    CQueltCameraSceneNode* camera = addCamera();
    camera->setAutomaticCulling(scene::EAC_OFF);
    SceneManager->setActiveCamera(camera);
    const u32 textures = Driver->getTextureCount();
    Driver->beginScene(true, true, video::SColor(0));
    SceneManager->drawAll();
    Driver->endScene();
    EXPECT_EQ(camera->getAutomaticCulling(), static_cast<u32>(scene::EAC_BOX));
    EXPECT_EQ(Driver->getTextureCount(), textures);
}

} // namespace
