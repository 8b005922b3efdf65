// The base of every GUI element and of the environment's root: the tree of children, the
// rectangles and how they follow the parent, the flags, texts, id and tab stops, event
// bubbling, drawing walks, hit testing and the common attribute exchange.
#ifndef TARN_GUI_I_GUI_ELEMENT_H
#define TARN_GUI_I_GUI_ELEMENT_H

#include "engine/core/IAttributeExchangingObject.h"
#include "engine/core/IEventReceiver.h"
#include "engine/core/dimension2d.h"
#include "engine/core/rect.h"
#include "engine/core/tarnList.h"
#include "engine/core/tarnString.h"
#include "engine/gui/EGUIAlignment.h"
#include "engine/gui/EGUIElementTypes.h"
#include "engine/gui/EGUIEventTypes.h"

namespace tarn {
namespace gui {

class IGUIEnvironment;

class IGUIElement : public IEventReceiver, public virtual io::IAttributeExchangingObject
{
public:
    // Adds itself to parent (when given), which then holds a reference besides the creator's.
    IGUIElement(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~IGUIElement() override;

    // Passes the event to the parent; false without parent.
    bool OnEvent(const SEvent& event) override;
    virtual void updateAbsolutePosition();
    // The point lies in the absolute clipping rectangle, both corners included.
    virtual bool isPointInside(const core::position2d<s32>& point) const;
    virtual void addChild(IGUIElement* child);
    virtual void removeChild(IGUIElement* child);
    virtual void remove();
    virtual void draw();
    virtual void OnPostRender(u32 timeMs);
    virtual void move(const core::position2d<s32>& offset);
    virtual bool isVisible() const { return IsVisible; }
    virtual void setVisible(bool visible);
    virtual bool isSubElement() const { return IsSubElement; }
    virtual void setSubElement(bool subElement) { IsSubElement = subElement; }
    virtual bool isEnabled() const { return IsEnabled; }
    virtual void setEnabled(bool enabled) { IsEnabled = enabled; }
    virtual void setText(const wchar_t* text) { Text = text; }
    virtual const wchar_t* getText() const { return Text.c_str(); }
    virtual void setToolTipText(const wchar_t* text) { ToolTipText = text; }
    virtual const core::stringw& getToolTipText() const { return ToolTipText; }
    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }
    // Moves a direct child to the end of the list (drawn last); false for any other element.
    virtual bool bringToFront(IGUIElement* element);
    virtual const core::list<IGUIElement*>& getChildren() const { return Children; }
    // Depth first, a child before its own subtree.
    virtual IGUIElement* getElementFromId(s32 id, bool searchChildren = false) const;
    virtual const c8* getTypeName() const;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    E_GUI_ELEMENT_TYPE getType() const { return Type; }
    IGUIEnvironment* getEnvironment() const { return Environment; }
    IGUIElement* getParent() const { return Parent; }

    const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
    void setRelativePosition(const core::rect<s32>& rectangle);
    const core::rect<s32>& getAbsolutePosition() const { return AbsoluteRect; }
    const core::rect<s32>& getAbsoluteClippingRect() const { return AbsoluteClippingRect; }
    void setAbsolutePosition(const core::rect<s32>& rectangle) { AbsoluteRect = rectangle; }
    void setAbsoluteClippingRect(const core::rect<s32>& rectangle) { AbsoluteClippingRect = rectangle; }
    const core::rect<s32>& getDesiredRect() const { return DesiredRect; }
    void setDesiredRect(const core::rect<s32>& rectangle) { DesiredRect = rectangle; }

    void setMaxSize(core::dimension2d<s32> size);
    void setMinSize(core::dimension2d<s32> size);
    core::dimension2d<s32> getMaxSize() const { return MaxSize; }
    core::dimension2d<s32> getMinSize() const { return MinSize; }
    void setNotClipped(bool notClipped) { NoClip = notClipped; }
    bool isNotClipped() const { return NoClip; }

    void setAlignment(E_GUI_ALIGNMENT left, E_GUI_ALIGNMENT right, E_GUI_ALIGNMENT top, E_GUI_ALIGNMENT bottom);

    // The last-drawn visible element under the point; null when this one is invisible or
    // the point lies outside.
    IGUIElement* getElementFromPoint(const core::position2d<s32>& point);

    // Tab-order search below this element; true when an element of exactly the wanted
    // order was found (it is then closest).
    bool getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
                        bool includeInvisible = false) const;

    // A negative index asks for the next free number of the tab group.
    void setTabOrder(s32 index);
    s32 getTabOrder() const { return TabOrder; }
    void setTabStop(bool tabStop);
    bool isTabStop() const { return IsTabStop; }
    void setTabGroup(bool tabGroup);
    bool isTabGroup() const { return IsTabGroup; }
    // This element when it is a tab group, else its nearest such ancestor; null when none.
    IGUIElement* getTabGroup();

protected:
    // The scale rectangle's "scale" edges from a rectangle and the parent's size.
    void recalculateScaleRect(const core::rect<s32>& rectangle);

    // The children, the visible flag and the tab fields change only through the operations
    // above, which keep the ancestors' highest tab orders true.

    core::list<IGUIElement*> Children;
    IGUIElement* Parent;
    core::rect<s32> RelativeRect;
    core::rect<s32> AbsoluteRect;
    core::rect<s32> AbsoluteClippingRect;
    core::rect<s32> DesiredRect;
    core::rect<s32> LastParentRect;
    core::rect<f32> ScaleRect;
    core::dimension2d<s32> MaxSize;
    core::dimension2d<s32> MinSize;
    bool IsVisible;
    bool IsEnabled;
    bool IsSubElement;
    bool NoClip;
    core::stringw Text;
    core::stringw ToolTipText;
    s32 ID;
    bool IsTabStop;
    s32 TabOrder;
    bool IsTabGroup;
    E_GUI_ALIGNMENT AlignLeft;
    E_GUI_ALIGNMENT AlignRight;
    E_GUI_ALIGNMENT AlignTop;
    E_GUI_ALIGNMENT AlignBottom;
    IGUIEnvironment* Environment;
    E_GUI_ELEMENT_TYPE Type;

private:
    // The highest tab order that the search of setTabOrder(-1) from this element finds among
    // the tab stops below it, one for plain tab stops and one for tab groups.
    struct SHighestTabOrder
    {
        bool Known = false; // false: the next use searches the tree
        bool Found = false; // false: no tab stop was found
        s32 Order = 0;

        void raise(s32 order);
    };

    // The next free tab order of the search from this element for tab stops that are (or are
    // not) tab groups.
    s32 nextTabOrderBelow(bool group);
    // Sets the tab fields; a tab stop added or its order raised raises the ancestors' highest
    // orders, any other change makes them search again.
    void setTabFields(bool tabStop, bool tabGroup, s32 order);
    // This tab stop's order counts for every ancestor whose search reaches it.
    void raiseAncestorsTabOrders() const;
    // This element and its ancestors search again at their next use.
    void forgetTabOrders();

    SHighestTabOrder HighestTabOrders[2];
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_ELEMENT_H
