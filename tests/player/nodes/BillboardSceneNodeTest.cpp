// The authored billboard: a quad facing the camera that can stay upright, its box and size
// rules, its flags byte and attributes, and colours that a document does not keep.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/ISceneChangeListener.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/queltNodeCreators.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Counts what setSize reports.
class CSizeListener : public scene::ISceneChangeListener
{
public:
    void childListChanged(s32, scene::ISceneNode*, scene::ISceneNode*, s32) override {}
    void animatorListChanged(s32, scene::ISceneNode*, scene::ISceneNodeAnimator*, s32) override {}
    void vectorChanged(scene::ISceneNode*, core::vector3df*, f32, f32, f32, f32 newX, f32, f32) override
    {
        NewX.push_back(newX);
    }
    void dimensionChanged(scene::ISceneNode*, core::dimension2df* field, f32 oldWidth, f32, f32 newWidth,
                          f32) override
    {
        EXPECT_EQ(field->Width, oldWidth) << "told before the change";
        NewWidth.push_back(newWidth);
    }

    std::vector<f32> NewX;
    std::vector<f32> NewWidth;
};

class BillboardSceneNodeTest : public EngineNodeFixture
{
protected:
    CQueltBillboardSceneNode* addBillboard(const core::vector3df& position = core::vector3df(0, 0, 0),
                                           scene::ISceneManager* manager = nullptr)
    {
        manager = manager ? manager : Manager;
        CQueltBillboardSceneNode* node = new CQueltBillboardSceneNode(
            nullptr, manager->getRootSceneNode(), manager, 4, position, core::dimension2d<f32>(6, 3));
        node->drop();
        return node;
    }

    // The quad drawn for the node in one frame seen from eye towards target.
    std::vector<video::S3DVertex> quadSeenFrom(const core::vector3df& eye, const core::vector3df& target,
                                               const core::vector3df& up = core::vector3df(0, 1, 0))
    {
        scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, eye, target);
        camera->setUpVector(up);
        Driver->clearRecords();
        drawFrameAt(1016);
        camera->remove();
        return Driver->Lists.empty() ? std::vector<video::S3DVertex>() : Driver->Lists.back().Vertices;
    }
};

TEST_F(BillboardSceneNodeTest, SizeAndBoxFollowUprightness)
{
    struct Case
    {
        f32 width, height;
        bool vertical;
        core::dimension2d<f32> size;
        core::aabbox3df box;
    } cases[] = {
        {0, 0, false, {1, 1}, core::aabbox3df(0, 0, 0, 0, 0, 0)},
        {6, 3, false, {6, 3}, core::aabbox3df(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f)},
        {6, 3, true, {6, 3}, core::aabbox3df(-2, -1, -2, 2, 1, 2)},
        {0, 3, true, {1, 3}, core::aabbox3df(0, -1, 0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        CQueltBillboardSceneNode* node = addBillboard();
        node->setVertical(c.vertical);
        node->setSize(core::dimension2d<f32>(c.width, c.height));
        EXPECT_EQ(node->getSize(), c.size) << c.width << " x " << c.height;
        EXPECT_EQ(node->getBoundingBox(), c.box) << c.width << " x " << c.height;
        node->remove();
    }

    CSizeListener listener;
    addBillboard()->setSize(core::dimension2d<f32>(12, 6), &listener);
    EXPECT_EQ(listener.NewX, (std::vector<f32>{-3, 3}));
    EXPECT_EQ(listener.NewWidth, std::vector<f32>{12});
}

TEST_F(BillboardSceneNodeTest, UprightQuadKeepsAVerticalEdgeWhateverThePitch)
{
    CQueltBillboardSceneNode* node = addBillboard(core::vector3df(0, 0, 10));
    const core::vector3df eye(0, 20, -10);
    std::vector<video::S3DVertex> quad = quadSeenFrom(eye, core::vector3df(0, 0, 10));
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_GT(std::fabs(quad[0].Pos.Z - quad[1].Pos.Z), 0.5f) << "a free quad leans back with the view";

    node->setVertical(true);
    quad = quadSeenFrom(eye, core::vector3df(0, 0, 10));
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_FLOAT_EQ(quad[0].Pos.X, quad[1].Pos.X);
    EXPECT_FLOAT_EQ(quad[0].Pos.Z, quad[1].Pos.Z);
    EXPECT_FLOAT_EQ(quad[1].Pos.Y - quad[0].Pos.Y, 3.f);

    // Looking straight down the up vector still gives a quad of area.
    node->setVertical(false);
    quad = quadSeenFrom(core::vector3df(0, 20, 10), core::vector3df(0, 0, 10));
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_NEAR((quad[0].Pos - quad[2].Pos).getLength(), std::sqrt(45.f), 1e-3f);
}

TEST_F(BillboardSceneNodeTest, FlagsByteAndCutPayloads)
{
    struct Case
    {
        u8 flags;
        bool occludes, vertical;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {0xFC, false, false}};
    const doctest::ByteBuilder head
        = doctest::ByteBuilder().f32le(-1).f32le(-2).f32le(-3).f32le(1).f32le(2).f32le(3).f32le(8).f32le(4);
    for (const Case& c : cases) {
        CQueltBillboardSceneNode* node = addBillboard();
        const doctest::Bytes payload = doctest::ByteBuilder(head).u8s({c.flags}).Data;
        doctest::readPayload(*node, payload, nullptr);
        EXPECT_EQ(node->isOccludingLight(), c.occludes) << int(c.flags);
        EXPECT_EQ(node->isVertical(), c.vertical) << int(c.flags);
        EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -2, -3, 1, 2, 3)) << "the stored box is kept";
        EXPECT_EQ(node->getSize(), core::dimension2d<f32>(8, 4));
        if (c.flags < 4) {
            EXPECT_EQ(doctest::payloadOf(*node), payload);
        }
        node->remove();
    }

    // Cut payloads keep the size made with; a stored side of 0 is drawn as 1.
    const struct
    {
        doctest::Bytes payload;
        core::dimension2d<f32> size;
    } cut[] = {{doctest::Bytes(), {6, 3}},
               {doctest::Bytes(head.Data.begin(), head.Data.begin() + 10), {6, 3}},
               {doctest::Bytes(head.Data.begin(), head.Data.begin() + 30), {8, 3}},
               {doctest::ByteBuilder(head).Data, {8, 4}},
               {doctest::ByteBuilder().bytes(doctest::Bytes(24, 0)).f32le(0).f32le(2).u8s({2}).Data, {1, 2}}};
    for (const auto& c : cut) {
        CQueltBillboardSceneNode* node = addBillboard();
        doctest::readPayload(*node, c.payload, nullptr);
        EXPECT_EQ(node->getSize(), c.size) << c.payload.size();
        node->remove();
    }
}

TEST_F(BillboardSceneNodeTest, ADocumentRoundTripKeepsSizeFlagsAndMaterialButNotColours)
{
    CQueltBillboardSceneNode* source = addBillboard(core::vector3df(1, 2, 3));
    source->setColor(video::SColor(0xFFFF0000), video::SColor(0xFF00FF00));
    source->setVertical(true);
    source->setSize(core::dimension2d<f32>(5, 7));
    source->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    const doctest::Bytes bytes = doctest::writtenBytes([&](CQueltSerializer& writer) {
        writer.openChunk(EDC_SCENE_NODES);
        writer.writeSceneNode(Manager->getRootSceneNode(), Manager);
        writer.closeChunk(EDC_SCENE_NODES);
    });

    const SQueltNodeType types[] = {{ESNT_AUTHORED_BILLBOARD, createQueltBillboardSceneNode}};
    const SQueltCreationTable table = {types, 1, nullptr, nullptr};
    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    CQueltDeserializer* reader = doctest::readerOver(bytes);
    reader->setCreationTable(&table);
    reader->openChunk();
    reader->readSceneNodes(other->getRootSceneNode(), other);
    reader->drop();

    ASSERT_EQ(other->getRootSceneNode()->getChildren().size(), 1u);
    CQueltBillboardSceneNode* copy
        = dynamic_cast<CQueltBillboardSceneNode*>(*other->getRootSceneNode()->getChildren().begin());
    ASSERT_NE(copy, nullptr);
    video::SColor top;
    video::SColor bottom;
    copy->getColor(top, bottom);
    EXPECT_EQ(top, video::SColor(0xFFFFFFFF));
    EXPECT_EQ(bottom, video::SColor(0xFFFFFFFF));
    EXPECT_TRUE(copy->isVertical());
    EXPECT_EQ(copy->getSize(), core::dimension2d<f32>(5, 7));
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    other->drop();
}

TEST_F(BillboardSceneNodeTest, AttributesInBothFormsAndClones)
{
    CQueltBillboardSceneNode* node = addBillboard();
    node->setVertical(true);
    node->setColor(video::SColor(0xFF0000FF));
    io::CAttributes authoring;
    node->serializeAttributes(&authoring);
    const char* names[] = {"Name", "Position", "Rotation", "Scale", "Visible", "Width", "Height", "OccludesLight",
                           "IsVertical"};
    ASSERT_EQ(authoring.getAttributeCount(), 9u);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_STREQ(authoring.getAttributeName(static_cast<s32>(i)), names[i]);

    authoring.setAttribute("Width", 9.f);
    CQueltBillboardSceneNode* read = addBillboard();
    read->deserializeAttributes(&authoring);
    EXPECT_TRUE(read->isVertical());
    EXPECT_EQ(read->getBoundingBox(), core::aabbox3df(-3, -1, -3, 3, 1, 3)) << "the box follows the size read";

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    node->serializeAttributes(&engine, &engineForm);
    EXPECT_EQ(engine.getAttributeAsColor("Shade_Top"), video::SColor(0xFF0000FF));
    EXPECT_FALSE(engine.existsAttribute("IsVertical"));

    CQueltBillboardSceneNode* copy = dynamic_cast<CQueltBillboardSceneNode*>(node->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_BILLBOARD));
    EXPECT_TRUE(copy->isVertical());
    video::SColor top;
    video::SColor bottom;
    copy->getColor(top, bottom);
    EXPECT_EQ(top, video::SColor(0xFFFFFFFF)) << "the shade colours are not carried over";
}

} // namespace
