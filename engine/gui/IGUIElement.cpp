#include "engine/gui/IGUIElement.h"

#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"

#include <climits>
#include <utility>

namespace tarn {
namespace gui {

namespace {

// Where one edge of the desired rectangle goes when the parent grew by growth.
s32 alignedEdge(s32 edge, E_GUI_ALIGNMENT alignment, s32 growth, f32 scale, f32 parentSize)
{
    switch (alignment) {
    case EGUIA_LOWERRIGHT:
        return edge + growth;
    case EGUIA_CENTER:
        return edge + growth / 2;
    case EGUIA_SCALE:
        return core::truncateToS32(static_cast<f64>(scale * parentSize));
    default:
        return edge;
    }
}

// Coordinates and sizes from files are limited so that the layout arithmetic stays in range.
const s32 MaxFileCoordinate = 1 << 20;

s32 fileCoordinate(s32 value)
{
    return core::clamp(value, -MaxFileCoordinate, MaxFileCoordinate);
}

core::dimension2d<s32> sizeAttribute(io::IAttributes* in, const c8* name)
{
    const core::position2di size = in->getAttributeAsPosition2d(name);
    return core::dimension2d<s32>(fileCoordinate(size.X), fileCoordinate(size.Y));
}

E_GUI_ALIGNMENT alignmentAttribute(io::IAttributes* in, const c8* name)
{
    return static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration(name, GUIAlignmentNames));
}

// The order a reverse search from -1 asks for: only an order set to it ends that search early.
const s32 ReverseSearchOrder = 0x40000000;

} // namespace

IGUIElement::IGUIElement(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : Parent(nullptr), RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClippingRect(rectangle),
      DesiredRect(rectangle), LastParentRect(0, 0, 0, 0), ScaleRect(0, 0, 0, 0), MaxSize(0, 0), MinSize(1, 1),
      IsVisible(true), IsEnabled(true), IsSubElement(false), NoClip(false), ID(id), IsTabStop(false),
      TabOrder(-1), IsTabGroup(false), AlignLeft(EGUIA_UPPERLEFT), AlignRight(EGUIA_UPPERLEFT),
      AlignTop(EGUIA_UPPERLEFT), AlignBottom(EGUIA_UPPERLEFT), Environment(environment), Type(type)
{
    if (!parent)
        return;
    parent->addChild(this);
    LastParentRect = parent->getAbsolutePosition();
    AbsoluteRect = RelativeRect + parent->getAbsolutePosition().UpperLeftCorner;
    AbsoluteClippingRect = AbsoluteRect;
    AbsoluteClippingRect.clipAgainst(parent->getAbsoluteClippingRect());
}

IGUIElement::~IGUIElement()
{
    for (IGUIElement* child : Children) {
        child->Parent = nullptr;
        child->drop();
    }
}

bool IGUIElement::OnEvent(const SEvent& event)
{
    return Parent && Parent->OnEvent(event);
}

void IGUIElement::updateAbsolutePosition()
{
    core::rect<s32> parentRect(0, 0, 0, 0);
    core::rect<s32> parentClip(0, 0, 0, 0);
    if (Parent) {
        parentRect = Parent->getAbsolutePosition();
        if (NoClip) {
            IGUIElement* root = Parent;
            while (root->Parent)
                root = root->Parent;
            parentClip = root->getAbsoluteClippingRect();
        } else {
            parentClip = Parent->getAbsoluteClippingRect();
        }
    }

    const s32 growthX = parentRect.getWidth() - LastParentRect.getWidth();
    const s32 growthY = parentRect.getHeight() - LastParentRect.getHeight();
    const f32 parentWidth = static_cast<f32>(parentRect.getWidth());
    const f32 parentHeight = static_cast<f32>(parentRect.getHeight());

    DesiredRect.UpperLeftCorner.X =
        alignedEdge(DesiredRect.UpperLeftCorner.X, AlignLeft, growthX, ScaleRect.UpperLeftCorner.X, parentWidth);
    DesiredRect.LowerRightCorner.X =
        alignedEdge(DesiredRect.LowerRightCorner.X, AlignRight, growthX, ScaleRect.LowerRightCorner.X, parentWidth);
    DesiredRect.UpperLeftCorner.Y =
        alignedEdge(DesiredRect.UpperLeftCorner.Y, AlignTop, growthY, ScaleRect.UpperLeftCorner.Y, parentHeight);
    DesiredRect.LowerRightCorner.Y =
        alignedEdge(DesiredRect.LowerRightCorner.Y, AlignBottom, growthY, ScaleRect.LowerRightCorner.Y, parentHeight);

    RelativeRect = DesiredRect;
    core::position2d<s32>& upperLeft = RelativeRect.UpperLeftCorner;
    core::position2d<s32>& lowerRight = RelativeRect.LowerRightCorner;
    if (RelativeRect.getWidth() < MinSize.Width)
        lowerRight.X = upperLeft.X + MinSize.Width;
    if (RelativeRect.getHeight() < MinSize.Height)
        lowerRight.Y = upperLeft.Y + MinSize.Height;
    if (MaxSize.Width && RelativeRect.getWidth() > MaxSize.Width)
        lowerRight.X = upperLeft.X + MaxSize.Width;
    if (MaxSize.Height && RelativeRect.getHeight() > MaxSize.Height)
        lowerRight.Y = upperLeft.Y + MaxSize.Height;
    if (lowerRight.X < upperLeft.X)
        std::swap(lowerRight.X, upperLeft.X);
    if (lowerRight.Y < upperLeft.Y)
        std::swap(lowerRight.Y, upperLeft.Y);

    AbsoluteRect = RelativeRect + parentRect.UpperLeftCorner;
    if (!Parent)
        parentClip = AbsoluteRect;
    AbsoluteClippingRect = AbsoluteRect;
    AbsoluteClippingRect.clipAgainst(parentClip);
    LastParentRect = parentRect;

    for (IGUIElement* child : Children)
        child->updateAbsolutePosition();
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
    return AbsoluteClippingRect.isPointInside(point);
}

void IGUIElement::addChild(IGUIElement* child)
{
    if (!child)
        return;
    child->grab();
    child->remove();
    child->LastParentRect = getAbsolutePosition();
    child->Parent = this;
    Children.push_back(child);
    if (child->Children.empty())
        child->raiseAncestorsTabOrders();
    else
        forgetTabOrders();
}

// From the back: clear removes the last child, and a child is in the list once.
void IGUIElement::removeChild(IGUIElement* child)
{
    for (auto it = Children.getLast(); it != Children.end(); --it) {
        if (*it == child) {
            child->Parent = nullptr;
            Children.erase(it);
            forgetTabOrders();
            child->drop();
            return;
        }
    }
}

void IGUIElement::remove()
{
    if (Parent)
        Parent->removeChild(this);
}

void IGUIElement::setVisible(bool visible)
{
    // The parent's search takes its children hidden or not; searches from further up skip
    // hidden elements with their subtrees.
    if (visible != IsVisible && Parent && Parent->Parent)
        Parent->Parent->forgetTabOrders();
    IsVisible = visible;
}

void IGUIElement::draw()
{
    if (!IsVisible)
        return;
    for (IGUIElement* child : Children)
        child->draw();
}

void IGUIElement::OnPostRender(u32 timeMs)
{
    if (!IsVisible)
        return;
    for (IGUIElement* child : Children)
        child->OnPostRender(timeMs);
}

void IGUIElement::move(const core::position2d<s32>& offset)
{
    setRelativePosition(DesiredRect + offset);
}

bool IGUIElement::bringToFront(IGUIElement* element)
{
    // Already in front: the list stays untouched (drawAll brings the tool tip every frame).
    if (!Children.empty() && *Children.getLast() == element)
        return true;
    for (auto it = Children.begin(); it != Children.end(); ++it) {
        if (*it == element) {
            Children.erase(it);
            Children.push_back(element);
            return true;
        }
    }
    return false;
}

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
    for (IGUIElement* child : Children) {
        if (child->getID() == id)
            return child;
        if (searchChildren) {
            if (IGUIElement* found = child->getElementFromId(id, true))
                return found;
        }
    }
    return nullptr;
}

const c8* IGUIElement::getTypeName() const
{
    return Type == GUI_ELEMENT_ROOT ? "root" : guiElementTypeName(Type);
}

void IGUIElement::recalculateScaleRect(const core::rect<s32>& rectangle)
{
    if (!Parent)
        return;
    const core::rect<s32>& parentRect = Parent->getAbsolutePosition();
    const f32 width = static_cast<f32>(parentRect.getWidth());
    const f32 height = static_cast<f32>(parentRect.getHeight());
    if (AlignLeft == EGUIA_SCALE)
        ScaleRect.UpperLeftCorner.X = static_cast<f32>(rectangle.UpperLeftCorner.X) / width;
    if (AlignRight == EGUIA_SCALE)
        ScaleRect.LowerRightCorner.X = static_cast<f32>(rectangle.LowerRightCorner.X) / width;
    if (AlignTop == EGUIA_SCALE)
        ScaleRect.UpperLeftCorner.Y = static_cast<f32>(rectangle.UpperLeftCorner.Y) / height;
    if (AlignBottom == EGUIA_SCALE)
        ScaleRect.LowerRightCorner.Y = static_cast<f32>(rectangle.LowerRightCorner.Y) / height;
}

void IGUIElement::setRelativePosition(const core::rect<s32>& rectangle)
{
    recalculateScaleRect(rectangle);
    DesiredRect = rectangle;
    updateAbsolutePosition();
}

void IGUIElement::setMaxSize(core::dimension2d<s32> size)
{
    MaxSize = size;
    updateAbsolutePosition();
}

void IGUIElement::setMinSize(core::dimension2d<s32> size)
{
    MinSize.Width = core::max_(size.Width, 1);
    MinSize.Height = core::max_(size.Height, 1);
    updateAbsolutePosition();
}

void IGUIElement::setAlignment(E_GUI_ALIGNMENT left, E_GUI_ALIGNMENT right, E_GUI_ALIGNMENT top,
                               E_GUI_ALIGNMENT bottom)
{
    AlignLeft = left;
    AlignRight = right;
    AlignTop = top;
    AlignBottom = bottom;
    recalculateScaleRect(DesiredRect);
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
    if (!IsVisible)
        return nullptr;
    for (auto it = Children.getLast(); it != Children.end(); --it) {
        if (IGUIElement* found = (*it)->getElementFromPoint(point))
            return found;
    }
    return isPointInside(point) ? this : nullptr;
}

bool IGUIElement::getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first,
                                 IGUIElement*& closest, bool includeInvisible) const
{
    s32 wanted = reverse ? startOrder - 1 : startOrder + 1;
    if (wanted == -2)
        wanted = ReverseSearchOrder;

    for (IGUIElement* child : Children) {
        if (!(child->isVisible() || includeInvisible) || (child->isTabGroup() && !group))
            continue;
        if (child->isTabStop() && child->isTabGroup() == group) {
            const s32 order = child->getTabOrder();
            if (order == wanted) {
                closest = child;
                return true;
            }
            const bool closer = reverse ? order < startOrder && (!closest || order > closest->getTabOrder())
                                        : order > startOrder && (!closest || order < closest->getTabOrder());
            if (closer)
                closest = child;
            const bool earlier = !first || (reverse ? order > first->getTabOrder() : order < first->getTabOrder());
            if (earlier)
                first = child;
        }
        if (child->getNextElement(startOrder, reverse, group, first, closest))
            return true;
    }
    return false;
}

IGUIElement* IGUIElement::getTabGroup()
{
    IGUIElement* element = this;
    while (element && !element->isTabGroup())
        element = element->getParent();
    return element;
}

void IGUIElement::setTabOrder(s32 index)
{
    if (index >= 0) {
        setTabFields(IsTabStop, IsTabGroup, index);
        return;
    }
    // The element itself takes part in the search with order -1, so that the first tab
    // stop of a group gets 0.
    setTabFields(IsTabStop, IsTabGroup, -1);
    IGUIElement* searchElement = getTabGroup();
    if (IsTabGroup) {
        while (searchElement && searchElement->getParent())
            searchElement = searchElement->getParent();
    }
    setTabFields(IsTabStop, IsTabGroup, searchElement ? searchElement->nextTabOrderBelow(IsTabGroup) : 0);
}

void IGUIElement::setTabStop(bool tabStop)
{
    setTabFields(tabStop, IsTabGroup, TabOrder);
}

void IGUIElement::setTabGroup(bool tabGroup)
{
    setTabFields(IsTabStop, tabGroup, TabOrder);
}

void IGUIElement::SHighestTabOrder::raise(s32 order)
{
    if (Known && (!Found || order > Order)) {
        Found = true;
        Order = order;
    }
}

s32 IGUIElement::nextTabOrderBelow(bool group)
{
    SHighestTabOrder& highest = HighestTabOrders[group];
    // Past ReverseSearchOrder an element may hold exactly that order, where the search stops.
    if (!highest.Known || (highest.Found && highest.Order >= ReverseSearchOrder)) {
        IGUIElement* first = nullptr;
        IGUIElement* closest = nullptr;
        const bool stoppedEarly = getNextElement(-1, true, group, first, closest, true);
        highest.Known = !stoppedEarly;
        highest.Found = first != nullptr;
        highest.Order = first ? first->getTabOrder() : 0;
    }
    if (!highest.Found)
        return 0;
    return highest.Order < INT_MAX ? highest.Order + 1 : INT_MAX;
}

void IGUIElement::setTabFields(bool tabStop, bool tabGroup, s32 order)
{
    const bool onlyRaised = tabGroup == IsTabGroup && (!IsTabStop || (tabStop && order >= TabOrder));
    IsTabStop = tabStop;
    IsTabGroup = tabGroup;
    TabOrder = order;
    if (onlyRaised)
        raiseAncestorsTabOrders();
    else if (Parent)
        Parent->forgetTabOrders();
}

void IGUIElement::raiseAncestorsTabOrders() const
{
    if (!IsTabStop)
        return;
    // An ancestor's search reaches this element when every element below the ancestor's own
    // child on the way is visible and, for a plain tab stop, no element on the way is a tab group.
    const IGUIElement* child = this;
    for (IGUIElement* ancestor = Parent; ancestor; child = ancestor, ancestor = ancestor->Parent) {
        ancestor->HighestTabOrders[IsTabGroup].raise(TabOrder);
        if (!child->isVisible() || (!IsTabGroup && ancestor->IsTabGroup))
            return;
    }
}

void IGUIElement::forgetTabOrders()
{
    for (IGUIElement* element = this; element; element = element->Parent) {
        element->HighestTabOrders[0].Known = false;
        element->HighestTabOrders[1].Known = false;
    }
}

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    out->addInt("Id", ID);
    out->addString("Caption", Text.c_str());
    out->addRect("Rect", DesiredRect);
    out->addPosition2d("MinSize", core::position2di(MinSize.Width, MinSize.Height));
    out->addPosition2d("MaxSize", core::position2di(MaxSize.Width, MaxSize.Height));
    out->addBool("NoClip", NoClip);
    out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames);
    out->addEnum("RightAlign", AlignRight, GUIAlignmentNames);
    out->addEnum("TopAlign", AlignTop, GUIAlignmentNames);
    out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames);
    out->addBool("Visible", IsVisible);
    out->addBool("Enabled", IsEnabled);
    out->addBool("TabStop", IsTabStop);
    out->addBool("TabGroup", IsTabGroup);
    out->addInt("TabOrder", TabOrder);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions*)
{
    setID(in->getAttributeAsInt("Id"));
    setText(in->getAttributeAsStringW("Caption").c_str());
    setVisible(in->getAttributeAsBool("Visible"));
    setEnabled(in->getAttributeAsBool("Enabled"));
    setTabFields(in->getAttributeAsBool("TabStop"), in->getAttributeAsBool("TabGroup"),
                 in->getAttributeAsInt("TabOrder"));

    setMaxSize(sizeAttribute(in, "MaxSize"));
    setMinSize(sizeAttribute(in, "MinSize"));
    setNotClipped(in->getAttributeAsBool("NoClip"));

    setAlignment(alignmentAttribute(in, "LeftAlign"), alignmentAttribute(in, "RightAlign"),
                 alignmentAttribute(in, "TopAlign"), alignmentAttribute(in, "BottomAlign"));
    const core::rect<s32> rect = in->getAttributeAsRect("Rect");
    setRelativePosition(core::rect<s32>(fileCoordinate(rect.UpperLeftCorner.X), fileCoordinate(rect.UpperLeftCorner.Y),
                                        fileCoordinate(rect.LowerRightCorner.X),
                                        fileCoordinate(rect.LowerRightCorner.Y)));
}

} // namespace gui
} // namespace tarn
