#include "engine/gui/CGUISkin.h"

#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/io/IAttributes.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

const c8* const GUISkinTypeNames[EGST_COUNT + 1] = {"windowsClassic", "windowsMetallic", "cinder", "unknown",
                                                    nullptr};

const c8* const GUISkinColorNames[EGDC_COUNT + 1] = {
    "3DDarkShadow", "3DShadow",       "3DFace",         "3DHighlight",     "3DLight",           "ActiveBorder",
    "ActiveCaption", "AppWorkspace",  "ButtonText",     "GrayText",        "Highlight",         "HighlightText",
    "InactiveBorder", "InactiveCaption", "ToolTip",     "ToolTipBackground", "ScrollBar",       "Window",
    "WindowSymbol", "Icon",           "IconHighlight",  nullptr};

const c8* const GUISkinSizeNames[EGDS_COUNT + 1] = {
    "ScrollBarSize", "MenuHeight", "WindowButtonWidth", "CheckBoxWidth", "MessageBoxWidth", "MessageBoxHeight",
    "ButtonWidth",   "ButtonHeight", "TextDistanceX",   "TextDistanceY", nullptr};

const c8* const GUISkinTextNames[EGDT_COUNT + 1] = {
    "MessageBoxOkay",   "MessageBoxCancel",     "MessageBoxYes",        "MessageBoxNo",
    "WindowButtonClose", "WindowButtonMaximize", "WindowButtonMinimize", "WindowButtonRestore", nullptr};

const c8* const GUISkinIconNames[EGDI_COUNT + 1] = {
    "windowMaximize", "windowRestore", "windowClose",   "windowMinimize",     "windowResize", "cursorUp",
    "cursorDown",     "cursorLeft",    "cursorRight",   "menuMore",           "checkBoxChecked", "dropDown",
    "smallCursorUp",  "smallCursorDown", "radioButtonChecked", "moreLeft",    "moreRight",    "moreUp",
    "moreDown",       "expand",        "collapse",      "file",               "directory",    nullptr};

namespace {

// The colour sets as alpha, red, green, blue: the first for the two Windows looks, the
// second for "cinder".
const u8 WindowsColors[EGDC_COUNT][4] = {
    {101, 50, 50, 50},    {101, 130, 130, 130}, {101, 210, 210, 210}, {101, 255, 255, 255}, {101, 210, 210, 210},
    {101, 16, 14, 115},   {200, 255, 255, 255}, {101, 100, 100, 100}, {240, 10, 10, 10},    {240, 130, 130, 130},
    {101, 8, 36, 107},    {240, 255, 255, 255}, {101, 165, 165, 165}, {101, 210, 210, 210}, {200, 0, 0, 0},
    {200, 255, 255, 225}, {101, 230, 230, 230}, {101, 255, 255, 255}, {200, 10, 10, 10},    {200, 255, 255, 255},
    {200, 8, 36, 107}};

const u8 CinderColors[EGDC_COUNT][4] = {
    {96, 118, 121, 130},  {80, 228, 232, 241},  {192, 203, 210, 217}, {64, 199, 204, 220},  {128, 46, 49, 58},
    {128, 64, 64, 64},    {240, 208, 208, 208}, {192, 100, 100, 100}, {208, 22, 22, 22},    {60, 20, 20, 20},
    {108, 96, 96, 96},    {208, 224, 224, 224}, {240, 165, 165, 165}, {240, 210, 210, 210}, {240, 15, 32, 51},
    {192, 203, 210, 217}, {240, 224, 224, 224}, {240, 240, 240, 240}, {208, 22, 22, 22},    {208, 22, 22, 22},
    {208, 96, 96, 96}};

const s32 WindowsSizes[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0};
const s32 CinderSizes[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2};

const wchar_t* const DefaultTexts[EGDT_COUNT] = {L"OK",    L"Cancel",   L"Yes",      L"No",
                                                 L"Close", L"Maximize", L"Minimize", L"Restore"};

const u32 DefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234,
                                      235, 236, 237, 238, 239, 240, 241, 243, 244, 245, 246};

const video::SColor White(0xFFFFFFFF);
const video::SColor Black(0xFF000000);

bool validIndex(s32 index, s32 count)
{
    return index >= 0 && index < count;
}

} // namespace

CGUISkin::CGUISkin(E_GUI_SKIN_TYPE type, video::IVideoDriver* driver)
    : SpriteBank(nullptr), Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_CINDER),
      Type(type)
{
    const bool windowsLook = type == EGST_WINDOWS_CLASSIC || type == EGST_WINDOWS_METALLIC;
    const u8(*colors)[4] = windowsLook ? WindowsColors : CinderColors;
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = video::SColor(colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = windowsLook ? WindowsSizes[i] : CinderSizes[i];
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = DefaultTexts[i];
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = DefaultIcons[i];
    for (s32 i = 0; i < EGDF_COUNT; ++i)
        Fonts[i] = nullptr;
}

CGUISkin::~CGUISkin()
{
    for (IGUIFont* font : Fonts) {
        if (font)
            font->drop();
    }
    if (SpriteBank)
        SpriteBank->drop();
}

// ---- settings ---------------------------------------------------------------------------

video::SColor CGUISkin::getColor(E_GUI_DEFAULT_COLOR color) const
{
    return validIndex(color, EGDC_COUNT) ? Colors[color] : video::SColor(0);
}

void CGUISkin::setColor(E_GUI_DEFAULT_COLOR which, video::SColor newColor)
{
    if (validIndex(which, EGDC_COUNT))
        Colors[which] = newColor;
}

s32 CGUISkin::getSize(E_GUI_DEFAULT_SIZE size) const
{
    return validIndex(size, EGDS_COUNT) ? Sizes[size] : 0;
}

void CGUISkin::setSize(E_GUI_DEFAULT_SIZE which, s32 size)
{
    if (validIndex(which, EGDS_COUNT))
        Sizes[which] = size;
}

const wchar_t* CGUISkin::getDefaultText(E_GUI_DEFAULT_TEXT text) const
{
    return Texts[validIndex(text, EGDT_COUNT) ? text : EGDT_MSG_BOX_OK].c_str();
}

void CGUISkin::setDefaultText(E_GUI_DEFAULT_TEXT which, const wchar_t* newText)
{
    if (validIndex(which, EGDT_COUNT))
        Texts[which] = newText ? newText : L"";
}

IGUIFont* CGUISkin::getFont(E_GUI_DEFAULT_FONT which) const
{
    if (validIndex(which, EGDF_COUNT) && Fonts[which])
        return Fonts[which];
    return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, E_GUI_DEFAULT_FONT which)
{
    if (!validIndex(which, EGDF_COUNT))
        return;
    if (font)
        font->grab();
    if (Fonts[which])
        Fonts[which]->drop();
    Fonts[which] = font;
}

void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
    if (bank)
        bank->grab();
    if (SpriteBank)
        SpriteBank->drop();
    SpriteBank = bank;
}

u32 CGUISkin::getIcon(E_GUI_DEFAULT_ICON icon) const
{
    return validIndex(icon, EGDI_COUNT) ? Icons[icon] : 0;
}

void CGUISkin::setIcon(E_GUI_DEFAULT_ICON icon, u32 index)
{
    if (validIndex(icon, EGDI_COUNT))
        Icons[icon] = index;
}

// ---- drawing helpers --------------------------------------------------------------------

void CGUISkin::fill(E_GUI_DEFAULT_COLOR color, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
    Driver->draw2DRectangle(getColor(color), rect, clip);
}

void CGUISkin::verticalGradient(video::SColor top, video::SColor bottom, const core::rect<s32>& rect,
                                const core::rect<s32>* clip)
{
    Driver->draw2DRectangle(rect, top, top, bottom, bottom, clip);
}

void CGUISkin::horizontalGradient(video::SColor left, video::SColor right, const core::rect<s32>& rect,
                                  const core::rect<s32>* clip)
{
    Driver->draw2DRectangle(rect, left, right, left, right, clip);
}

video::SColor CGUISkin::cinderWindowColor(f32 d) const
{
    return getColor(EGDC_WINDOW).getInterpolated(White, d);
}

core::rect<s32> CGUISkin::drawCommonFrame(const core::rect<s32>& r, const core::rect<s32>* clip)
{
    const s32 left = r.UpperLeftCorner.X;
    const s32 top = r.UpperLeftCorner.Y;
    const s32 right = r.LowerRightCorner.X;
    const s32 bottom = r.LowerRightCorner.Y;
    fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top, right, top + 1), clip);
    fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top, left + 1, bottom), clip);
    fill(EGDC_3D_DARK_SHADOW, core::rect<s32>(right - 1, top, right, bottom), clip);
    fill(EGDC_3D_SHADOW, core::rect<s32>(right - 2, top + 1, right - 1, bottom - 1), clip);
    fill(EGDC_3D_DARK_SHADOW, core::rect<s32>(left, bottom - 1, right, bottom), clip);
    fill(EGDC_3D_SHADOW, core::rect<s32>(left + 1, bottom - 2, right - 1, bottom - 1), clip);
    return core::rect<s32>(left + 1, top + 1, right - 2, bottom - 2);
}

core::rect<s32> CGUISkin::drawBevel(const core::rect<s32>& rect, E_GUI_DEFAULT_COLOR outer,
                                    E_GUI_DEFAULT_COLOR lowerRight, const core::rect<s32>* clip)
{
    core::rect<s32> r = rect;
    fill(outer, r, clip);
    r.LowerRightCorner -= core::position2d<s32>(1, 1);
    fill(lowerRight, r, clip);
    r.UpperLeftCorner += core::position2d<s32>(1, 1);
    fill(EGDC_3D_SHADOW, r, clip);
    return r;
}

void CGUISkin::fillButtonFace(const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!UseGradient) {
        fill(EGDC_3D_FACE, r, clip);
        return;
    }
    const video::SColor face = getColor(EGDC_3D_FACE);
    verticalGradient(face, face.getInterpolated(getColor(EGDC_3D_DARK_SHADOW), 0.4f), r, clip);
}

void CGUISkin::fillPanelFace(const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (UseGradient)
        verticalGradient(getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW), r, clip);
    else
        fill(EGDC_3D_FACE, r, clip);
}

// ---- panes --------------------------------------------------------------------------------

void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
                                        const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    if (Type == EGST_CINDER) {
        core::rect<s32> grown = rect;
        grown.UpperLeftCorner -= core::position2d<s32>(1, 1);
        grown.LowerRightCorner += core::position2d<s32>(1, 1);
        draw3DSunkenPane(element, cinderWindowColor(0.9f), false, true, grown, clip);
        return;
    }
    core::rect<s32> r = drawBevel(rect, EGDC_3D_DARK_SHADOW, EGDC_3D_HIGH_LIGHT, clip);
    r.LowerRightCorner -= core::position2d<s32>(1, 1);
    fillButtonFace(r, clip);
}

void CGUISkin::draw3DButtonPanePressed(IGUIElement*, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    core::rect<s32> r = drawBevel(rect, EGDC_3D_HIGH_LIGHT, EGDC_3D_DARK_SHADOW, clip);
    r.UpperLeftCorner += core::position2d<s32>(1, 1);
    fillButtonFace(r, clip);
}

void CGUISkin::draw3DSunkenPane(IGUIElement*, video::SColor bgcolor, bool flat, bool fillBackGround,
                                const core::rect<s32>& rect, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 left = rect.UpperLeftCorner.X;
    const s32 top = rect.UpperLeftCorner.Y;
    const s32 right = rect.LowerRightCorner.X;
    const s32 bottom = rect.LowerRightCorner.Y;
    if (flat) {
        if (fillBackGround)
            Driver->draw2DRectangle(bgcolor, rect, clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(left, top, right, top + 1), clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(left, top, left + 1, bottom), clip);
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(right - 1, top, right, bottom), clip);
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, bottom - 1, right, bottom), clip);
        return;
    }
    core::rect<s32> r = rect;
    if (fillBackGround)
        fill(EGDC_3D_HIGH_LIGHT, r, clip);
    r.LowerRightCorner -= core::position2d<s32>(1, 1);
    fill(EGDC_3D_SHADOW, r, clip);
    r.UpperLeftCorner += core::position2d<s32>(1, 1);
    fill(EGDC_3D_LIGHT, r, clip);
    r.LowerRightCorner -= core::position2d<s32>(1, 1);
    fill(EGDC_3D_DARK_SHADOW, r, clip);
    r.UpperLeftCorner += core::position2d<s32>(1, 1);
    Driver->draw2DRectangle(bgcolor, r, clip);
}

core::rect<s32> CGUISkin::draw3DWindowBackground(IGUIElement*, bool drawTitleBar, video::SColor titleBarColor,
                                                 const core::rect<s32>& rect, const core::rect<s32>* clip)
{
    if (!Driver)
        return rect;
    const core::rect<s32> inner = drawCommonFrame(rect, clip);
    if (!UseGradient) {
        fill(EGDC_3D_FACE, inner, clip);
    } else if (Type == EGST_CINDER) {
        verticalGradient(cinderWindowColor(0.9f), cinderWindowColor(0.8f), inner, clip);
    } else {
        const video::SColor face = getColor(EGDC_3D_FACE);
        Driver->draw2DRectangle(inner, face, face, face, getColor(EGDC_3D_SHADOW), clip);
    }

    const core::rect<s32> titleBar(rect.UpperLeftCorner.X + 2, rect.UpperLeftCorner.Y + 2,
                                   rect.LowerRightCorner.X - 2,
                                   rect.UpperLeftCorner.Y + 2 + getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2);
    if (drawTitleBar) {
        if (Type == EGST_CINDER)
            verticalGradient(titleBarColor, titleBarColor.getInterpolated(White, 0.8f), titleBar, clip);
        else
            horizontalGradient(titleBarColor, titleBarColor.getInterpolated(Black, 0.2f), titleBar, clip);
    }
    return titleBar;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    if (Type == EGST_CINDER) {
        core::rect<s32> raised = rect;
        raised.UpperLeftCorner.Y -= 3;
        draw3DButtonPaneStandard(element, raised, clip);
        return;
    }
    fillPanelFace(drawCommonFrame(rect, clip), clip);
}

void CGUISkin::draw3DToolBar(IGUIElement*, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 bottom = rect.LowerRightCorner.Y;
    fill(EGDC_3D_SHADOW, core::rect<s32>(rect.UpperLeftCorner.X, bottom - 1, rect.LowerRightCorner.X, bottom), clip);
    core::rect<s32> r = rect;
    r.LowerRightCorner.Y = bottom - 1;
    if (Type == EGST_CINDER) {
        r.LowerRightCorner.Y = bottom;
        const video::SColor left(getColor(EGDC_3D_FACE).color | 0xF0000000);
        const video::SColor right(getColor(EGDC_3D_SHADOW).color | 0xF0000000);
        horizontalGradient(left, right, r, clip);
    } else {
        fillPanelFace(r, clip);
    }
}

void CGUISkin::draw3DTabButton(IGUIElement*, bool, const core::rect<s32>& rect, const core::rect<s32>* clip,
                               E_GUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const s32 left = rect.UpperLeftCorner.X;
    const s32 top = rect.UpperLeftCorner.Y;
    const s32 right = rect.LowerRightCorner.X;
    const s32 bottom = rect.LowerRightCorner.Y;
    if (alignment == EGUIA_UPPERLEFT) {
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left + 1, top, right - 2, top + 1), clip);
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top + 1, left + 1, bottom), clip);
        fill(EGDC_3D_FACE, core::rect<s32>(left + 1, top + 1, right - 2, bottom), clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(right - 2, top + 1, right - 1, bottom), clip);
        fill(EGDC_3D_DARK_SHADOW, core::rect<s32>(right - 1, top + 2, right, bottom), clip);
    } else {
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left + 1, bottom - 1, right - 2, bottom), clip);
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top, left + 1, bottom - 1), clip);
        fill(EGDC_3D_FACE, core::rect<s32>(left + 1, top - 1, right - 2, bottom - 1), clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(right - 2, top - 1, right - 1, bottom - 1), clip);
        fill(EGDC_3D_DARK_SHADOW, core::rect<s32>(right - 1, top - 1, right, bottom - 2), clip);
    }
}

void CGUISkin::draw3DTabBody(IGUIElement*, bool border, bool background, const core::rect<s32>& rect,
                             const core::rect<s32>* clip, s32 tabHeight, E_GUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const s32 h = tabHeight == -1 ? getSize(EGDS_BUTTON_HEIGHT) : tabHeight;
    const s32 left = rect.UpperLeftCorner.X;
    const s32 top = rect.UpperLeftCorner.Y;
    const s32 right = rect.LowerRightCorner.X;
    const s32 bottom = rect.LowerRightCorner.Y;
    const bool above = alignment == EGUIA_UPPERLEFT;
    if (border && above) {
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top + h + 2, left + 1, bottom), clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(right - 1, top + h + 2, right, bottom), clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(left, bottom - 1, right, bottom), clip);
    } else if (border) {
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top, left + 1, bottom - h - 2), clip);
        fill(EGDC_3D_SHADOW, core::rect<s32>(right - 1, top, right, bottom - h - 2), clip);
        fill(EGDC_3D_HIGH_LIGHT, core::rect<s32>(left, top, right, top + 1), clip);
    }
    if (background) {
        const core::rect<s32> area = above ? core::rect<s32>(left + 1, top + h + 2, right - 1, bottom - 1)
                                           : core::rect<s32>(left + 1, top - 1, right - 1, bottom - h - 2);
        fillPanelFace(area, clip);
    }
}

void CGUISkin::drawIcon(IGUIElement*, E_GUI_DEFAULT_ICON icon, const core::position2d<s32> position, u32 startTime,
                        u32 currentTime, bool loop, const core::rect<s32>* clip)
{
    if (!SpriteBank || !validIndex(icon, EGDI_COUNT))
        return;
    SpriteBank->draw2DSprite(Icons[icon], position, clip, video::SColor(0xFF000000), startTime, currentTime, loop,
                             true);
}

void CGUISkin::draw2DRectangle(IGUIElement*, video::SColor color, const core::rect<s32>& pos,
                               const core::rect<s32>* clip)
{
    if (Driver)
        Driver->draw2DRectangle(color, pos, clip);
}

// ---- attributes ---------------------------------------------------------------------------

void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        out->addColor(GUISkinColorNames[i], Colors[i]);
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        out->addInt(GUISkinSizeNames[i], Sizes[i]);
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        out->addString(GUISkinTextNames[i], Texts[i].c_str());
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        out->addInt(GUISkinIconNames[i], static_cast<s32>(Icons[i]));
}

void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions*)
{
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = in->getAttributeAsColor(GUISkinColorNames[i]);
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = in->getAttributeAsInt(GUISkinSizeNames[i]);
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = in->getAttributeAsStringW(GUISkinTextNames[i]);
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = static_cast<u32>(in->getAttributeAsInt(GUISkinIconNames[i]));
}

} // namespace gui
} // namespace tarn
