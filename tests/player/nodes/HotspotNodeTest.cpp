// The hotspot: its payload with the on-click sub-chunks, its attributes, its screen
// position and the rectangle it draws.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "player/document/EDocumentChunk.h"
#include "player/nodes/CQueltHotspotNode.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

class HotspotNodeTest : public NodeTest
{
protected:
    HotspotNodeTest() : NodeTest({640, 480}) {}

    CQueltHotspotNode* addHotspot(const core::vector3df& position = core::vector3df(0, 0, 0))
    {
        CQueltHotspotNode* node = new CQueltHotspotNode(Root, SceneManager, 5, nullptr, position);
        node->drop();
        return node;
    }
};

TEST_F(HotspotNodeTest, PayloadRoundTripWritesOnlyTheOptionsThatAreOn)
{
    CQueltHotspotNode* source = addHotspot();
    SHotspotData& data = source->getData();
    data.Caption = "door";
    data.ExtraPoint = core::vector2df(1, 2);
    data.ExtraNumber = 7;
    data.ExtraText = "extra";
    data.ExtraFlag = true;
    data.OnClickGotoScene = true;
    data.Scene = "hall";
    data.Website = "not stored while the option is off";
    source->setImage(addTexture("door.png"));
    const Bytes bytes = payloadOf(*source);

    CQueltHotspotNode* copy = addHotspot();
    readPayload(*copy, bytes, Device);
    const SHotspotData& read = copy->getData();
    EXPECT_STREQ(read.Caption.c_str(), "door");
    EXPECT_EQ(read.ExtraPoint, core::vector2df(1, 2));
    EXPECT_EQ(read.ExtraNumber, 7);
    EXPECT_STREQ(read.ExtraText.c_str(), "extra");
    EXPECT_TRUE(read.ExtraFlag);
    EXPECT_TRUE(read.OnClickGotoScene);
    EXPECT_STREQ(read.Scene.c_str(), "hall");
    EXPECT_FALSE(read.OnClickOpenWebsite);
    EXPECT_STREQ(read.Website.c_str(), "");
    EXPECT_EQ(copy->getImage(), source->getImage());
    EXPECT_EQ(payloadOf(*copy), bytes);
    EXPECT_EQ(copy->clone(), nullptr) << "hotspots are not cloned";
}

TEST_F(HotspotNodeTest, OnClickSubChunksAreReadInAnyOrder)
{
    ByteBuilder data;
    data.str("caption").str("").f32le(0).f32le(0).s32le(-1).str("").u8s({0});
    data.chunk(EDC_HOTSPOT_OPEN_WEBSITE, ByteBuilder().str("http://example.invalid").str("_blank"));
    data.chunk(99, ByteBuilder().s32le(1234));
    data.chunk(EDC_HOTSPOT_GOTO_SCENE, ByteBuilder().str("hall"));
    data.chunk(EDC_HOTSPOT_JSCRIPT, ByteBuilder().str("go();"));
    ByteBuilder payload;
    payload.f32le(-2).f32le(-2).f32le(-2).f32le(2).f32le(2).f32le(2).s32le(40).s32le(20);
    payload.chunk(42, ByteBuilder().s32le(0));
    payload.chunk(EDC_HOTSPOT_DATA, data);

    CQueltHotspotNode* node = addHotspot();
    readPayload(*node, payload.Data, Device);
    const SHotspotData& read = node->getData();
    EXPECT_EQ(node->getSize(), core::dimension2d<s32>(40, 20));
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-2, -2, -2, 2, 2, 2));
    EXPECT_STREQ(read.Caption.c_str(), "caption");
    EXPECT_TRUE(read.OnClickOpenWebsite && read.OnClickGotoScene && read.OnClickExecuteJScript);
    EXPECT_STREQ(read.Website.c_str(), "http://example.invalid");
    EXPECT_STREQ(read.Target.c_str(), "_blank");
    EXPECT_STREQ(read.Scene.c_str(), "hall");
    EXPECT_STREQ(read.JScript.c_str(), "go();");

    Bytes cut = payload.Data;
    cut.resize(cut.size() - 8);
    CQueltHotspotNode* truncated = addHotspot();
    readPayload(*truncated, cut, Device);
    EXPECT_STREQ(truncated->getData().Scene.c_str(), "hall") << "what is present is read";
    EXPECT_STREQ(truncated->getData().JScript.c_str(), "") << "a string is cut at the bytes present";
}

TEST_F(HotspotNodeTest, AttributesRoundTrip)
{
    CQueltHotspotNode* source = addHotspot(core::vector3df(1, 2, 3));
    source->getData().OnClickOpenWebsite = true;
    source->getData().Website = "site";
    source->getData().Target = "_self";
    source->getData().Caption = "label";
    io::CAttributes attributes;
    source->serializeAttributes(&attributes);
    EXPECT_FALSE(attributes.existsAttribute("Scene")) << "only the options that are on";
    attributes.setAttribute("Width (pixels)", 64);

    CQueltHotspotNode* copy = addHotspot();
    copy->deserializeAttributes(&attributes);
    EXPECT_EQ(copy->getSize(), core::dimension2d<s32>(64, 32));
    EXPECT_STREQ(copy->getData().Caption.c_str(), "label");
    EXPECT_STREQ(copy->getData().Target.c_str(), "_self");
    EXPECT_EQ(copy->getAbsolutePosition(), core::vector3df(1, 2, 3));

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    copy->serializeAttributes(&engine, &engineForm);
    EXPECT_EQ(engine.getAttributeCount(), 0u);
    copy->deserializeAttributes(&attributes, &engineForm);
}

TEST_F(HotspotNodeTest, DrawnRectangleIsCentredAndNothingBehindTheCamera)
{
    CQueltHotspotNode* ahead = addHotspot(core::vector3df(0, 0, 10));
    core::rect<s32> drawn;
    EXPECT_FALSE(ahead->getDrawnRectangle(drawn)) << "no camera";
    EXPECT_EQ(ahead->getScreenPosition(0, 0, 10), core::position2d<s32>(-10000, -10000));

    scene::ICameraSceneNode* camera = SceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                                      core::vector3df(0, 0, 1));
    camera->onRegisterSceneNode();
    ASSERT_TRUE(ahead->getDrawnRectangle(drawn));
    EXPECT_EQ(drawn, core::rect<s32>(304, 224, 336, 256));

    CQueltHotspotNode* behind = addHotspot(core::vector3df(0, 0, -10));
    EXPECT_FALSE(behind->getDrawnRectangle(drawn));
    EXPECT_EQ(behind->getScreenPosition(0, 0, -10, camera), core::position2d<s32>(-10000, -10000));
}

} // namespace
