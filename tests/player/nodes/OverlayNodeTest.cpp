// The 2D overlay: its rectangle, its payload and attributes, its drawing and its
// multiline layout.
#include <gtest/gtest.h>

#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/CAttributes.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

class OverlayNodeTest : public NodeTest
{
protected:
    OverlayNodeTest() : NodeTest({640, 480}) {}

    CQuelt2DOverlayNode* addOverlay()
    {
        CQuelt2DOverlayNode* node = new CQuelt2DOverlayNode(Root, SceneManager, 3, Device->getGUIEnvironment(),
                                                            Device->getCursorControl(), core::vector3df(0, 0, 0));
        node->drop();
        return node;
    }
};

TEST_F(OverlayNodeTest, DefaultsSitAtTheViewportCentre)
{
    CQuelt2DOverlayNode* node = addOverlay();
    EXPECT_EQ(node->getScreenRectangle(false), core::rect<s32>(320, 240, 426, 320));
    EXPECT_EQ(node->getScreenRectangle(true), node->getScreenRectangle(false));
    EXPECT_EQ(node->getFont(), Device->getGUIEnvironment()->getBuiltInFont());
    EXPECT_EQ(node->getAutomaticCulling(), static_cast<u32>(scene::EAC_OFF));

    node->setText("score");
    node->setText(nullptr);
    EXPECT_STREQ(node->getText().c_str(), "score");
}

TEST_F(OverlayNodeTest, PayloadRoundTrip)
{
    CQuelt2DOverlayNode* source = addOverlay();
    io::CAttributes attributes;
    source->serializeAttributes(&attributes);
    attributes.setAttribute("Position Mode", "absolute (pixels)");
    source->deserializeAttributes(&attributes);
    source->setImage(addTexture("picture.png"));
    source->setText("hello");
    const Bytes bytes = payloadOf(*source);

    CQuelt2DOverlayNode* copy = addOverlay();
    readPayload(*copy, bytes, Device);
    EXPECT_TRUE(copy->isUsingAbsolutePosition());
    EXPECT_EQ(copy->getScreenRectangle(false), source->getScreenRectangle(false));
    EXPECT_STREQ(copy->getText().c_str(), "hello");
    EXPECT_EQ(copy->getImage(), source->getImage());
    EXPECT_EQ(payloadOf(*copy), bytes);
}

TEST_F(OverlayNodeTest, TruncatedPayloadKeepsWhatIsMissing)
{
    CQuelt2DOverlayNode* source = addOverlay();
    source->setText("a text that is cut");
    Bytes bytes = payloadOf(*source);
    bytes.resize(bytes.size() - 20);

    CQuelt2DOverlayNode* copy = addOverlay();
    readPayload(*copy, bytes, Device);
    EXPECT_EQ(copy->getScreenRectangle(false), source->getScreenRectangle(false));
}

TEST_F(OverlayNodeTest, AttributesRoundTripAndSwitchingModeKeepsTheRectangle)
{
    CQuelt2DOverlayNode* node = addOverlay();
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    EXPECT_FLOAT_EQ(attributes.getAttributeAsFloat("Pos X (percent)"), 50.f);
    EXPECT_FALSE(attributes.existsAttribute("Pos X (pixels)"));
    EXPECT_FALSE(attributes.existsAttribute("Text")) << "text attributes only while text is drawn";

    attributes.setAttribute("Position Mode", "absolute (pixels)");
    node->deserializeAttributes(&attributes);
    EXPECT_TRUE(node->isUsingAbsolutePosition());
    EXPECT_EQ(node->getScreenRectangle(false), core::rect<s32>(320, 240, 426, 320));

    io::CAttributes absolute;
    node->serializeAttributes(&absolute);
    EXPECT_EQ(absolute.getAttributeAsInt("Width (pixels)"), 106);
    absolute.setAttribute("Position Mode", "relative (percent)");
    node->deserializeAttributes(&absolute);
    EXPECT_FALSE(node->isUsingAbsolutePosition());
    EXPECT_EQ(node->getScreenRectangle(false), core::rect<s32>(320, 240, 426, 320));

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    node->serializeAttributes(&engine, &engineForm);
    EXPECT_EQ(engine.getAttributeCount(), 0u);
}

TEST_F(OverlayNodeTest, AlphaIsClampedAndANewLineForcesMultiline)
{
    CQuelt2DOverlayNode* node = addOverlay();
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    for (auto [alpha, expected] : {std::pair{300, 255u}, {-5, 0u}, {77, 77u}}) {
        attributes.setAttribute("Alpha", alpha);
        node->deserializeAttributes(&attributes);
        EXPECT_EQ(node->getBackgroundColor().getAlpha(), expected) << alpha;
    }

    const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
    attributes.setAttribute("Draw Text", true);
    attributes.setAttribute("Text", "two\nlines");
    attributes.setAttribute("Alignment", "top left", alignments);
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getAlignment(), EOTA_MULTILINE);
}

} // namespace
