// The tab control and its pages. Tab buttons that do not fit get two scroll buttons at
// the right end of the row.
#ifndef TARN_GUI_C_GUI_TAB_CONTROL_H
#define TARN_GUI_C_GUI_TAB_CONTROL_H

#include "engine/core/tarnArray.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUITabControl.h"

namespace tarn {
namespace gui {

class IGUIButton;

class CGUITab : public IGUITab
{
public:
    CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id);

    void draw() override;

    s32 getNumber() const override { return Number; }
    void setDrawBackground(bool draw = true) override { DrawBackground = draw; }
    void setBackgroundColor(video::SColor color) override { BackColor = color; }
    bool isDrawingBackground() const override { return DrawBackground; }
    video::SColor getBackgroundColor() const override { return BackColor; }
    void setTextColor(video::SColor color) override { TextColor = color; }
    video::SColor getTextColor() const override { return TextColor; }
    void setNumber(s32 number) { Number = number; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    // Registers the page with a tab control parent.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // Tab numbers beyond this are refused: they would pad the control with empty entries.
    static constexpr s32 MaxNumber = 1024;

private:
    s32 Number;
    bool DrawBackground;
    video::SColor BackColor;
    video::SColor TextColor;
};

class CGUITabControl : public IGUITabControl
{
public:
    CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                   bool fillBackground, bool border, s32 id);
    ~CGUITabControl() override;

    IGUITab* addTab(const wchar_t* caption, s32 id = -1) override;
    s32 getTabCount() const override { return static_cast<s32>(Tabs.size()); }
    IGUITab* getTab(s32 index) const override;
    bool setActiveTab(IGUIElement* tab) override;
    bool setActiveTab(s32 index) override;
    s32 getActiveTab() const override { return ActiveTab; }
    void setTabHeight(s32 height) override;
    s32 getTabHeight() const override { return TabHeight; }
    void setTabVerticalAlignment(E_GUI_ALIGNMENT alignment) override;
    E_GUI_ALIGNMENT getTabVerticalAlignment() const override { return VerticalAlignment; }
    void setTabExtraWidth(s32 width) override;
    s32 getTabExtraWidth() const override { return TabExtraWidth; }

    // Heights beyond this, as from a file, are limited to it: the row arithmetic stays in range.
    static constexpr s32 MaxTabHeight = 65535;

    // Stores an existing page at its number, moving an occupant to the end; a page
    // without number is appended. Numbers below -1 or from MaxNumber on are refused.
    void addTab(CGUITab* tab);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;
    void removeChild(IGUIElement* child) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    s32 tabButtonWidth(s32 index) const;
    bool needScrollControl(s32 startIndex, bool withScrollControl) const;
    void recalculateScrollBar();
    void scrollLeft();
    void scrollRight();
    // The tab whose button holds the point, -1 when none.
    s32 tabAt(const core::position2d<s32>& point) const;
    void drawTabButton(s32 index, bool active, const core::rect<s32>& rectangle);
    void fillLine(video::SColor color, const core::rect<s32>& line);
    IGUIButton* addScrollButton(E_GUI_DEFAULT_ICON icon);

    core::array<CGUITab*> Tabs;
    s32 ActiveTab;
    bool Border;
    bool FillBackground;
    bool ScrollControl;
    s32 TabHeight;
    E_GUI_ALIGNMENT VerticalAlignment;
    IGUIButton* UpButton;
    IGUIButton* DownButton;
    s32 ButtonAreaWidth;
    s32 CurrentScrollTabIndex;
    s32 TabExtraWidth;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_TAB_CONTROL_H
