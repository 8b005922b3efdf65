// The path node: its curve open and closed, its points placed by the node, its payload with
// a count held to the bytes present, its attributes, clones and editor drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/queltNodeCreators.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

void expectNear(const core::vector3df& actual, const core::vector3df& expected, const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-4f) << what;
}

class PathSceneNodeTest : public EngineNodeFixture
{
protected:
    CQueltPathSceneNode* addPath(const core::vector3df& position = core::vector3df(0, 0, 0))
    {
        CQueltPathSceneNode* node = new CQueltPathSceneNode(Manager->getRootSceneNode(), Manager, 3, position);
        node->drop();
        return node;
    }
};

TEST_F(PathSceneNodeTest, CurveThroughTheDefaultPointsOpenAndClosed)
{
    struct Case
    {
        bool closed;
        f32 t;
        core::vector3df expected;
    } cases[] = {
        {false, 0.f, {0, 0, 0}},
        {false, 0.25f, {4.375f, 2.8125f, 2.8125f}},
        {false, 0.5f, {10, 5, 5}},
        {false, 1.f, {20, 0, 0}},
        {false, -1.f, {0, 0, 0}},
        {false, 2.f, {20, 0, 0}},
        {true, 1.f, {0, 0, 0}},
        {true, 0.5f, {16.875f, 2.8125f, 2.8125f}},
        {true, -0.5f, {16.875f, 2.8125f, 2.8125f}},
        {true, -2.f / 3.f, {10, 5, 5}},
        {true, 7.f / 3.f, {10, 5, 5}},
    };
    CQueltPathSceneNode* path = addPath();
    EXPECT_EQ(path->getBoundingBox(), core::aabbox3df(0, 0, 0, 20, 5, 5));
    for (const Case& c : cases) {
        path->setClosedCircle(c.closed);
        expectNear(path->getPathPosition(c.t, true), c.expected,
                   (c.closed ? "closed t " : "open t ") + std::to_string(c.t));
    }

    // A t that is not a number or not finite counts as 0.
    for (f32 t : {std::nanf(""), INFINITY, -INFINITY})
        expectNear(path->getPathPosition(t, true), {0, 0, 0}, "t not finite");

    path->getPoints().erase(1, 2);
    for (f32 t : {-1.f, 0.f, 0.5f, 3.f})
        EXPECT_EQ(path->getPathPosition(t, false), core::vector3df(0, 0, 0)) << "one point, t " << t;
}

TEST_F(PathSceneNodeTest, AbsolutePointsFollowTheNode)
{
    CQueltPathSceneNode* path = addPath(core::vector3df(100, 0, 0));
    path->setScale(core::vector3df(2, 2, 2));
    path->updateAbsolutePosition();
    expectNear(path->getPathPosition(0.5f, false), {120, 10, 10}, "middle");
    EXPECT_EQ(path->getPointAbsolute(2), core::vector3df(140, 0, 0));
    EXPECT_EQ(path->getPointAbsolute(3), core::vector3df(0, 0, 0));
    EXPECT_EQ(path->getPointAbsolute(-1), core::vector3df(0, 0, 0));
}

TEST_F(PathSceneNodeTest, PayloadRoundTripAndCountsHeldToTheBytesPresent)
{
    CQueltPathSceneNode* source = addPath();
    source->setClosedCircle(true);
    source->setTightness(0.25f);
    source->getPoints().push_back(core::vector3df(1, 2, 3));
    const doctest::Bytes payload = doctest::payloadOf(*source);
    ASSERT_EQ(payload.size(), 24u + 4 + 1 + 4 + 4 + 4 * 12);

    CQueltPathSceneNode* copy = addPath();
    copy->getPoints().clear();
    doctest::readPayload(*copy, payload, nullptr);
    EXPECT_EQ(doctest::payloadOf(*copy), payload);
    EXPECT_EQ(copy->getPointCount(), 4u);
    EXPECT_TRUE(copy->isClosedCircle());
    EXPECT_EQ(copy->getBoundingBox(), core::aabbox3df(0, 0, 0, 20, 5, 5)) << "the stored box is kept";

    const doctest::ByteBuilder head
        = doctest::ByteBuilder().bytes(doctest::Bytes(24, 0)).f32le(0.5f).u8s({0}).s32le(0);
    const struct
    {
        doctest::Bytes payload;
        u32 points;
    } cases[] = {
        {doctest::ByteBuilder(head).s32le(static_cast<s32>(0x80000000u)).f32le(1).f32le(1).f32le(1).Data, 0},
        {doctest::ByteBuilder(head).s32le(0x7FFFFFFF).f32le(1).f32le(1).f32le(1).f32le(2).Data, 1},
        {doctest::ByteBuilder(head).s32le(2).f32le(1).f32le(1).Data, 0},
        {doctest::Bytes(head.Data.begin(), head.Data.begin() + 20), 0},
    };
    for (const auto& c : cases) {
        CQueltPathSceneNode* node = addPath();
        doctest::readPayload(*node, c.payload, nullptr);
        EXPECT_EQ(node->getPointCount(), c.points) << c.payload.size();
    }
}

TEST_F(PathSceneNodeTest, DocumentRoundTripAttributesAndClones)
{
    CQueltPathSceneNode* source = addPath(core::vector3df(5, 6, 7));
    source->setTightness(0.75f);
    source->getPoints().push_back(core::vector3df(-4, 0, 0));
    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    doctest::copySceneThroughDocument(Manager, other, {{ESNT_PATH, createQueltPathSceneNode}});
    ASSERT_EQ(other->getRootSceneNode()->getChildren().size(), 1u);
    CQueltPathSceneNode* read = dynamic_cast<CQueltPathSceneNode*>(*other->getRootSceneNode()->getChildren().begin());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPosition(), core::vector3df(5, 6, 7));
    EXPECT_EQ(doctest::payloadOf(*read), doctest::payloadOf(*source));
    other->drop();

    io::CAttributes authoring;
    source->serializeAttributes(&authoring);
    const char* names[] = {"Name", "Position", "Rotation", "Scale", "Visible", "IsClosedCircle", "Tightness"};
    ASSERT_EQ(authoring.getAttributeCount(), 7u);
    for (u32 i = 0; i < 7; ++i)
        EXPECT_STREQ(authoring.getAttributeName(static_cast<s32>(i)), names[i]);
    authoring.setAttribute("IsClosedCircle", true);
    CQueltPathSceneNode* fromAttributes = addPath();
    fromAttributes->deserializeAttributes(&authoring);
    EXPECT_TRUE(fromAttributes->isClosedCircle());
    EXPECT_FLOAT_EQ(fromAttributes->getTightness(), 0.75f);
    EXPECT_EQ(fromAttributes->getAbsolutePosition(), core::vector3df(5, 6, 7));

    CQueltPathSceneNode* plain = addPath(core::vector3df(1, 1, 1));
    plain->setClosedCircle(true);
    plain->setTightness(0.3f);
    io::CAttributes plainAttributes;
    plain->serializeAttributes(&plainAttributes);
    CQueltPathSceneNode* mirror = addPath();
    mirror->deserializeAttributes(&plainAttributes);
    EXPECT_EQ(doctest::payloadOf(*mirror), doctest::payloadOf(*plain)) << "the attribute form round trip";

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    source->serializeAttributes(&engine, &engineForm);
    EXPECT_EQ(engine.getAttributeCount(), 0u);
    fromAttributes->deserializeAttributes(&authoring, &engineForm);

    CQueltPathSceneNode* copy = dynamic_cast<CQueltPathSceneNode*>(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), source->getParent());
    EXPECT_EQ(doctest::payloadOf(*copy), doctest::payloadOf(*source));
}

TEST_F(PathSceneNodeTest, DrawsItsPointsOnlyWithDebugData)
{
    CQueltPathSceneNode* path = addPath(core::vector3df(0, 0, 50));
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 50));
    drawFrameAt(1016);
    EXPECT_TRUE(Driver->Boxes.empty());

    path->setDebugDataVisible(scene::EDD_BBOX);
    drawFrameAt(1032);
    ASSERT_EQ(Driver->Boxes.size(), 3u);
    EXPECT_EQ(Driver->Boxes[2], core::aabbox3df(19, -1, 49, 21, 1, 51));
}

} // namespace
