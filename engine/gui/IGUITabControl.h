// A container with a row of tab buttons along one edge and one page per tab, of which
// exactly the active one is visible; and the page itself.
#ifndef TARN_GUI_I_GUI_TAB_CONTROL_H
#define TARN_GUI_I_GUI_TAB_CONTROL_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

class IGUITab : public IGUIElement
{
public:
    IGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TAB, environment, parent, id, rectangle)
    {
    }

    // The index in its tab control, -1 when it belongs to none.
    virtual s32 getNumber() const = 0;
    virtual void setDrawBackground(bool draw = true) = 0;
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual bool isDrawingBackground() const = 0;
    virtual video::SColor getBackgroundColor() const = 0;
    // The caption colour of its tab button.
    virtual void setTextColor(video::SColor color) = 0;
    virtual video::SColor getTextColor() const = 0;
};

class IGUITabControl : public IGUIElement
{
public:
    IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle)
    {
    }

    // A new hidden page (the first one becomes active); null without a skin.
    virtual IGUITab* addTab(const wchar_t* caption, s32 id = -1) = 0;
    virtual s32 getTabCount() const = 0;
    // Null out of range or for an empty entry.
    virtual IGUITab* getTab(s32 index) const = 0;
    virtual bool setActiveTab(IGUIElement* tab) = 0;
    // Tells the parent GUI_EVENT_TAB_CHANGED when the active tab changes.
    virtual bool setActiveTab(s32 index) = 0;
    virtual s32 getActiveTab() const = 0;
    virtual void setTabHeight(s32 height) = 0;
    virtual s32 getTabHeight() const = 0;
    // Upper-left puts the tab row at the top, anything else at the bottom.
    virtual void setTabVerticalAlignment(E_GUI_ALIGNMENT alignment) = 0;
    virtual E_GUI_ALIGNMENT getTabVerticalAlignment() const = 0;
    // Added to each caption's width to give its tab button's width.
    virtual void setTabExtraWidth(s32 width) = 0;
    virtual s32 getTabExtraWidth() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_TAB_CONTROL_H
