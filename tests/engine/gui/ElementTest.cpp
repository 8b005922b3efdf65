// The element base: rectangles following the parent, size limits, lookups and the common
// attributes.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/io/CAttributes.h"

using namespace tarn;
using namespace guitest;

namespace {

TEST_F(GUIFixture, EdgesFollowTheirAlignmentWhenTheParentGrows)
{
    CProbeElement* parent = addProbe(core::rect<s32>(0, 0, 100, 100));
    CProbeElement* right = addProbe(core::rect<s32>(80, 80, 90, 90), parent);
    right->setAlignment(gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT);
    CProbeElement* centred = addProbe(core::rect<s32>(40, 40, 60, 60), parent);
    centred->setAlignment(gui::EGUIA_CENTER, gui::EGUIA_CENTER, gui::EGUIA_UPPERLEFT, gui::EGUIA_UPPERLEFT);
    CProbeElement* scaled = addProbe(core::rect<s32>(10, 10, 50, 50), parent);
    scaled->setAlignment(gui::EGUIA_SCALE, gui::EGUIA_SCALE, gui::EGUIA_SCALE, gui::EGUIA_SCALE);

    parent->setRelativePosition(core::rect<s32>(0, 0, 201, 151));
    EXPECT_EQ(right->getRelativePosition(), core::rect<s32>(181, 131, 191, 141));
    EXPECT_EQ(centred->getRelativePosition(), core::rect<s32>(90, 40, 110, 60));
    EXPECT_EQ(scaled->getRelativePosition(), core::rect<s32>(20, 15, 100, 75));
}

TEST_F(GUIFixture, SizeLimitsGrowRightAndDownAndClippingFollowsTheParent)
{
    CProbeElement* parent = addProbe(core::rect<s32>(10, 10, 30, 30));
    CProbeElement* child = addProbe(core::rect<s32>(5, 5, 50, 50), parent);
    child->updateAbsolutePosition();
    EXPECT_EQ(child->getAbsoluteClippingRect(), core::rect<s32>(15, 15, 30, 30));
    child->setNotClipped(true);
    child->updateAbsolutePosition();
    EXPECT_EQ(child->getAbsoluteClippingRect(), core::rect<s32>(15, 15, 60, 60));

    child->setMinSize(core::dimension2d<s32>(8, 0));
    child->setRelativePosition(core::rect<s32>(5, 5, 7, 6));
    EXPECT_EQ(child->getRelativePosition(), core::rect<s32>(5, 5, 13, 6));
    child->setMaxSize(core::dimension2d<s32>(10, 10));
    child->setRelativePosition(core::rect<s32>(0, 0, 40, 40));
    EXPECT_EQ(child->getRelativePosition(), core::rect<s32>(0, 0, 10, 10));
}

TEST_F(GUIFixture, LookupsSearchDepthFirstAndBringToFrontOnlyMovesChildren)
{
    CProbeElement* first = addProbe(core::rect<s32>(0, 0, 10, 10), nullptr, 1);
    CProbeElement* deep = addProbe(core::rect<s32>(0, 0, 5, 5), first, 7);
    CProbeElement* later = addProbe(core::rect<s32>(20, 0, 30, 10), nullptr, 7);
    EXPECT_EQ(Root->getElementFromId(7), later);
    EXPECT_EQ(Root->getElementFromId(7, true), deep);

    EXPECT_FALSE(Root->bringToFront(deep));
    EXPECT_TRUE(Root->bringToFront(first));
    EXPECT_EQ(*Root->getChildren().getLast(), first);
}

TEST_F(GUIFixture, CommonAttributesRoundTripAndAbsentOnesGiveZeroValues)
{
    CProbeElement* element = addProbe(core::rect<s32>(1, 2, 30, 40), nullptr, 5);
    element->setText(L"caption");
    element->setTabStop(true);
    element->setTabOrder(3);
    element->setAlignment(gui::EGUIA_UPPERLEFT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_CENTER, gui::EGUIA_UPPERLEFT);
    io::CAttributes attributes;
    element->serializeAttributes(&attributes);

    CProbeElement* copy = addProbe(core::rect<s32>(0, 0, 1, 1));
    copy->deserializeAttributes(&attributes);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_STREQ(copy->getText(), L"caption");
    EXPECT_EQ(copy->getRelativePosition(), core::rect<s32>(1, 2, 30, 40));
    EXPECT_TRUE(copy->isTabStop());
    EXPECT_EQ(copy->getTabOrder(), 3);

    io::CAttributes empty;
    copy->deserializeAttributes(&empty);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getMinSize(), core::dimension2d<s32>(1, 1));
    EXPECT_EQ(copy->getRelativePosition(), core::rect<s32>(0, 0, 1, 1));
}

TEST_F(GUIFixture, AbsurdRectanglesAndSizesFromFilesAreLimited)
{
    CProbeElement* element = addProbe(core::rect<s32>(0, 0, 10, 10));
    io::CAttributes attributes;
    attributes.addRect("Rect", core::rect<s32>(-2147483647 - 1, 0, 2147483647, -2147483647 - 1));
    attributes.addPosition2d("MinSize", core::position2di(2147483647, 2147483647));
    attributes.addPosition2d("MaxSize", core::position2di(-2147483647 - 1, 2147483647));
    element->deserializeAttributes(&attributes);
    const s32 limit = 1 << 20;
    EXPECT_EQ(element->getDesiredRect(), core::rect<s32>(-limit, 0, limit, -limit));
    EXPECT_EQ(element->getMinSize(), core::dimension2d<s32>(limit, limit));
}

} // namespace
