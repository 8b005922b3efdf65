// The authored sky box: a cube drawn around the camera in the sky pass, turned by the node
// but never moved by it, with its faces clamped to the edge and a box that stays empty.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/io/CAttributes.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class SkyBoxSceneNodeTest : public EngineNodeFixture
{
protected:
    SkyBoxSceneNodeTest()
    {
        Camera = Manager->addCameraSceneNode(nullptr, core::vector3df(10, 20, 30), core::vector3df(10, 20, 100));
    }

    CQueltSkyBoxSceneNode* addSky()
    {
        CQueltSkyBoxSceneNode* sky = new CQueltSkyBoxSceneNode(nullptr, Manager->getRootSceneNode(), Manager, 3);
        sky->drop();
        return sky;
    }

    // The world transformations of the buffers drawn in one frame.
    std::vector<core::matrix4> drawnWorlds()
    {
        Driver->clearRecords();
        drawFrameAt(1016);
        return Driver->BufferWorlds;
    }

    scene::ICameraSceneNode* Camera;
};

TEST_F(SkyBoxSceneNodeTest, CubeOfSixFacesDrawnAroundTheCameraWithoutDepth)
{
    CQueltSkyBoxSceneNode* sky = addSky();
    EXPECT_EQ(sky->getType(), static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_SKY_BOX));
    EXPECT_EQ(sky->getAutomaticCulling(), scene::EAC_OFF);
    EXPECT_EQ(sky->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    ASSERT_EQ(sky->getMaterialCount(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        const video::SMaterial& material = sky->getMaterial(i);
        EXPECT_FALSE(material.Lighting);
        EXPECT_FALSE(material.ZWriteEnable);
        EXPECT_EQ(material.ZBuffer, 0u);
        EXPECT_EQ(material.TextureLayer[0].TextureWrap, video::ETC_CLAMP_TO_EDGE);
    }
    const scene::IMeshBuffer* back = sky->getMesh()->getMeshBuffer(0);
    ASSERT_EQ(back->getVertexCount(), 4u);
    EXPECT_EQ(static_cast<const video::S3DVertex*>(back->getVertices())[0].TCoords, core::vector2df(1, 1));

    const std::vector<core::matrix4> worlds = drawnWorlds();
    ASSERT_EQ(worlds.size(), 6u);
    EXPECT_EQ(worlds[0].getTranslation(), Camera->getAbsolutePosition());
    EXPECT_NEAR(worlds[0][0], (Camera->getNearValue() + Camera->getFarValue()) * 0.5f, 1e-3f);
}

TEST_F(SkyBoxSceneNodeTest, MovingChangesNothingDrawnRotatingDoes)
{
    CQueltSkyBoxSceneNode* sky = addSky();
    const std::vector<core::matrix4> still = drawnWorlds();

    sky->setPosition(core::vector3df(500, -40, 7));
    EXPECT_EQ(drawnWorlds(), still);

    sky->setRotation(core::vector3df(0, 90, 0));
    const std::vector<core::matrix4> turned = drawnWorlds();
    ASSERT_EQ(turned.size(), 6u);
    EXPECT_GT(std::fabs(turned[0][0] - still[0][0]), 1.f);
    EXPECT_EQ(turned[0].getTranslation(), Camera->getAbsolutePosition());
}

TEST_F(SkyBoxSceneNodeTest, NothingIsDrawnWithoutTexturesCameraOrVisibility)
{
    CQueltSkyBoxSceneNode* sky = addSky();
    Driver->setTexturesDisabled(true);
    EXPECT_TRUE(drawnWorlds().empty());
    Driver->setTexturesDisabled(false);

    sky->setVisible(false);
    EXPECT_TRUE(drawnWorlds().empty());
    sky->setVisible(true);

    Manager->setActiveCamera(nullptr);
    EXPECT_TRUE(drawnWorlds().empty());
}

TEST_F(SkyBoxSceneNodeTest, OrthogonalCameraSeesTheFaceItLooksAtFlat)
{
    CQueltSkyBoxSceneNode* sky = addSky();
    video::ITexture* front = solidTexture(Driver, "front", video::SColor(0xFF0000FF));
    video::ITexture* back = solidTexture(Driver, "back", video::SColor(0xFF00FF00));
    sky->getMaterial(0).setTexture(0, front);
    sky->getMaterial(2).setTexture(0, back);
    core::matrix4 orthogonal;
    orthogonal.setScale(core::vector3df(0.02f, 0.02f, 0.001f));
    Camera->setProjectionMatrix(orthogonal, true);

    // Looking exactly along a diagonal: the x rule comes first.
    const std::pair<core::vector3df, video::ITexture*> views[]
        = {{core::vector3df(1, 1, 1), front}, {core::vector3df(-1, 0, 0), back}};
    for (const auto& view : views) {
        Camera->setTarget(Camera->getAbsolutePosition() + view.first);
        EXPECT_TRUE(drawnWorlds().empty());
        ASSERT_EQ(Driver->Images.size(), 1u);
        EXPECT_EQ(Driver->Images[0], view.second);
        EXPECT_EQ(Driver->ImageTargets[0], core::rect<s32>(-1, 0, 799, 600));
    }
}

TEST_F(SkyBoxSceneNodeTest, PayloadKeepsTheEmbeddedCubeClampedAndTheBoxEmpty)
{
    CQueltSkyBoxSceneNode* source = addSky();
    source->getMaterial(4).DiffuseColor = video::SColor(0xFF123456);
    source->getMaterial(4).TextureLayer[0].TextureWrap = video::ETC_REPEAT;
    const doctest::Bytes bytes = doctest::payloadOf(*source);

    CQueltSkyBoxSceneNode* copy = addSky();
    doctest::readPayload(*copy, bytes, nullptr);
    EXPECT_EQ(copy->getMaterial(4).DiffuseColor, video::SColor(0xFF123456));
    EXPECT_EQ(copy->getMaterial(4).TextureLayer[0].TextureWrap, video::ETC_CLAMP_TO_EDGE)
        << "a stored wrap mode 0 is drawn clamped";
    EXPECT_FALSE(copy->writesOwnMaterials());

    // A stored box is not taken; a payload without mesh chunk leaves the cube, one cut
    // inside the mesh reads what is present.
    const doctest::ByteBuilder stored
        = doctest::ByteBuilder().f32le(-5).f32le(-5).f32le(-5).f32le(5).f32le(5).f32le(5).u8s({0, 1, 1, 1});
    const struct
    {
        doctest::Bytes payload;
        bool keepsCube;
    } cases[] = {{stored.Data, true},
                 {doctest::Bytes(bytes.begin(), bytes.begin() + 28), true},
                 {doctest::Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2), false}};
    for (const auto& c : cases) {
        CQueltSkyBoxSceneNode* node = addSky();
        doctest::readPayload(*node, c.payload, nullptr);
        EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0)) << c.payload.size();
        if (c.keepsCube) {
            EXPECT_EQ(node->getMaterialCount(), 6u) << c.payload.size();
        }
        drawnWorlds();
    }
}

TEST_F(SkyBoxSceneNodeTest, CloneBuildsItsOwnCubeWithTheFaceMaterials)
{
    CQueltSkyBoxSceneNode* sky = addSky();
    video::ITexture* top = solidTexture(Driver, "top", video::SColor(0xFFFFFF00));
    sky->getMaterial(4).setTexture(0, top);
    sky->setCollisionEnabled(false);

    CQueltSkyBoxSceneNode* copy = dynamic_cast<CQueltSkyBoxSceneNode*>(sky->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), sky->getParent());
    EXPECT_NE(copy->getGeneratedMesh(), sky->getGeneratedMesh());
    EXPECT_EQ(copy->getMaterial(4).getTexture(0), top);
    EXPECT_TRUE(copy->isCollisionEnabled()) << "the flags are not copied";

    io::CAttributes attributes;
    copy->serializeAttributes(&attributes);
    EXPECT_EQ(attributes.getAttributeCount(), 5u) << "the common attributes only";
}

} // namespace
