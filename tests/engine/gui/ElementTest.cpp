// The element base: rectangles following the parent, size limits, lookups and the common
// attributes.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/io/CAttributes.h"

#include <algorithm>
#include <random>

using namespace tarn;
using namespace guitest;

namespace {

bool isWithin(const gui::IGUIElement* element, const gui::IGUIElement* ancestor)
{
    for (; element; element = element->getParent()) {
        if (element == ancestor)
            return true;
    }
    return false;
}

// What setTabOrder(-1) gives a tab stop whose order is -1, found by searching the tree.
s32 searchedNextTabOrder(gui::IGUIElement* element)
{
    gui::IGUIElement* search = element->getTabGroup();
    if (element->isTabGroup()) {
        while (search && search->getParent())
            search = search->getParent();
    }
    gui::IGUIElement* first = nullptr;
    gui::IGUIElement* closest = nullptr;
    if (search)
        search->getNextElement(-1, true, element->isTabGroup(), first, closest, true);
    return first ? first->getTabOrder() + 1 : 0;
}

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

// setTabOrder(-1) gives one more than the highest order among the tab stops of the same kind
// that the group's search reaches, 0 for the first.
TEST_F(GUIFixture, NewTabOrdersFollowTheHighestOfTheirGroupAsTheTreeChanges)
{
    auto tabStop = [this](gui::IGUIElement* parent, bool group) {
        CProbeElement* stop = addProbe(core::rect<s32>(0, 0, 10, 10), parent);
        stop->setTabStop(true);
        stop->setTabGroup(group);
        stop->setTabOrder(-1);
        return stop;
    };
    CProbeElement* first = tabStop(nullptr, false);
    CProbeElement* second = tabStop(nullptr, false);
    CProbeElement* window = tabStop(nullptr, true);
    CProbeElement* inWindow = tabStop(window, false);
    CProbeElement* panel = addProbe(core::rect<s32>(0, 0, 10, 10));
    CProbeElement* windowInPanel = tabStop(panel, true);
    EXPECT_EQ(first->getTabOrder(), 0);
    EXPECT_EQ(second->getTabOrder(), 1);
    // Tab groups are numbered among themselves over the whole tree, a group's stops on their own.
    EXPECT_EQ(window->getTabOrder(), 0);
    EXPECT_EQ(windowInPanel->getTabOrder(), 1);
    EXPECT_EQ(inWindow->getTabOrder(), 0);

    second->setTabOrder(9);
    CProbeElement* third = tabStop(nullptr, false);
    EXPECT_EQ(third->getTabOrder(), 10);
    third->remove();
    second->setTabOrder(4);
    CProbeElement* fourth = tabStop(nullptr, false);
    EXPECT_EQ(fourth->getTabOrder(), 5);

    // A stop moved into the window counts there and no longer at the top, and so do the
    // stops of a moved subtree; the window's stops never count at the top.
    window->addChild(fourth);
    EXPECT_EQ(tabStop(window, false)->getTabOrder(), 6);
    EXPECT_EQ(tabStop(nullptr, false)->getTabOrder(), 5);
    CProbeElement* box = addProbe(core::rect<s32>(0, 0, 10, 10));
    tabStop(box, false)->setTabOrder(40);
    window->addChild(box);
    EXPECT_EQ(tabStop(window, false)->getTabOrder(), 41);
    EXPECT_EQ(tabStop(nullptr, false)->getTabOrder(), 6);
    inWindow->setTabOrder(50);
    EXPECT_EQ(tabStop(nullptr, false)->getTabOrder(), 7);

    // A group searches its own children hidden or not, deeper ones only when visible.
    auto nextOrder = [&tabStop] {
        CProbeElement* stop = tabStop(nullptr, false);
        const s32 order = stop->getTabOrder();
        stop->remove();
        return order;
    };
    CProbeElement* deep = addProbe(core::rect<s32>(0, 0, 10, 10), panel);
    deep->setTabStop(true);
    deep->setTabOrder(30);
    panel->setVisible(false);
    EXPECT_EQ(nextOrder(), 31);
    deep->setVisible(false);
    EXPECT_EQ(nextOrder(), 8);
    deep->setVisible(true);
    EXPECT_EQ(nextOrder(), 31);
}

// Every way of changing the tree between numberings, against a search of the whole tree.
TEST_F(GUIFixture, NewTabOrdersAgreeWithASearchOfTheTreeAfterRandomChanges)
{
    std::mt19937 random(88);
    std::vector<gui::IGUIElement*> elements{Root};
    auto anyElement = [&] { return elements[random() % elements.size()]; };
    for (int step = 0; step < 4000; ++step) {
        // Small trees, so that orders set at random compete with numbered ones.
        if (step % 50 == 0) {
            Environment->clear();
            elements = {Root};
        }
        const u32 change = random() % 10;
        if (change < 3) {
            CProbeElement* added = addProbe(core::rect<s32>(0, 0, 10, 10), anyElement());
            elements.push_back(added);
            if (random() % 3 == 0)
                continue;
            added->setTabStop(true);
            added->setTabGroup(random() % 4 == 0);
            const s32 expected = searchedNextTabOrder(added);
            added->setTabOrder(-1);
            ASSERT_EQ(added->getTabOrder(), expected) << "step " << step;
            continue;
        }
        if (elements.size() == 1)
            continue;
        gui::IGUIElement* element = elements[1 + random() % (elements.size() - 1)];
        switch (change) {
        case 3:
        case 4:
            element->setTabOrder(static_cast<s32>(random() % 20));
            break;
        case 5:
            element->setVisible(!element->isVisible());
            break;
        case 6:
            element->setTabStop(!element->isTabStop());
            break;
        case 7:
            element->setTabGroup(!element->isTabGroup());
            break;
        case 8:
            if (gui::IGUIElement* parent = anyElement(); !isWithin(parent, element))
                parent->addChild(element);
            break;
        default:
            if (random() % 3 == 0) {
                elements.erase(std::remove_if(elements.begin(), elements.end(),
                                              [element](gui::IGUIElement* e) { return isWithin(e, element); }),
                               elements.end());
                element->remove();
            }
        }
    }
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
