#include "engine/gui/CGUIStaticText.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/breakTextIntoLines.h"
#include "engine/io/IAttributes.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                               s32 id, const core::rect<s32>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle), Border(border), HAlign(EGUIA_UPPERLEFT),
      VAlign(EGUIA_UPPERLEFT), OverrideColorEnabled(false), WordWrap(false), Background(background),
      OverrideColor(101, 255, 255, 255), BGColor(101, 210, 210, 210), OverrideFont(nullptr), LastBreakFont(nullptr)
{
    Text = text ? text : L"";
    if (environment && environment->getSkin())
        BGColor = environment->getSkin()->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
    if (OverrideFont)
        OverrideFont->drop();
}

IGUISkin* CGUIStaticText::skin() const
{
    return Environment ? Environment->getSkin() : nullptr;
}

IGUIFont* CGUIStaticText::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    return skin() ? skin()->getFont(EGDF_DEFAULT) : nullptr;
}

s32 CGUIStaticText::lineHeight(IGUIFont* font)
{
    return font->getDimension(L"A").Height + font->getKerningHeight();
}

void CGUIStaticText::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* currentSkin = skin();
    if (!currentSkin)
        return;

    core::rect<s32> frame = AbsoluteRect;
    if (Background)
        currentSkin->draw2DRectangle(this, BGColor, frame, &AbsoluteClippingRect);
    if (Border) {
        currentSkin->draw3DSunkenPane(this, video::SColor(0), true, false, frame, &AbsoluteClippingRect);
        frame.UpperLeftCorner.X += currentSkin->getSize(EGDS_TEXT_DISTANCE_X);
    }

    IGUIFont* font = activeFont();
    if (Text.size() && font) {
        video::SColor color = OverrideColor;
        if (!OverrideColorEnabled)
            color = currentSkin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
        drawText(font, frame, color);
    }
    IGUIElement::draw();
}

void CGUIStaticText::drawText(IGUIFont* font, const core::rect<s32>& frame, video::SColor color)
{
    const bool hcenter = HAlign == EGUIA_CENTER;
    if (!WordWrap) {
        core::rect<s32> r = frame;
        if (VAlign == EGUIA_LOWERRIGHT)
            r.UpperLeftCorner.Y = r.LowerRightCorner.Y - lineHeight(font);
        if (HAlign == EGUIA_LOWERRIGHT)
            r.UpperLeftCorner.X = r.LowerRightCorner.X - font->getDimension(Text.c_str()).Width;
        font->draw(Text.c_str(), r, color, hcenter, VAlign == EGUIA_CENTER, &AbsoluteClippingRect);
        return;
    }

    if (font != LastBreakFont)
        breakText();
    const s32 height = lineHeight(font);
    const s32 total = height * static_cast<s32>(BrokenText.size());
    core::rect<s32> r = frame;
    if (VAlign == EGUIA_CENTER)
        r.UpperLeftCorner.Y = (frame.UpperLeftCorner.Y + frame.LowerRightCorner.Y) / 2 - total / 2;
    else if (VAlign == EGUIA_LOWERRIGHT)
        r.UpperLeftCorner.Y = r.LowerRightCorner.Y - total;
    for (u32 i = 0; i < BrokenText.size(); ++i) {
        if (HAlign == EGUIA_LOWERRIGHT)
            r.UpperLeftCorner.X = frame.LowerRightCorner.X - font->getDimension(BrokenText[i].c_str()).Width;
        font->draw(BrokenText[i].c_str(), r, color, hcenter, false, &AbsoluteClippingRect);
        r.LowerRightCorner.Y += height;
        r.UpperLeftCorner.Y += height;
    }
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
    if (OverrideFont == font)
        return;
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
    breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
    BGColor = color;
    Background = true;
}

void CGUIStaticText::setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

void CGUIStaticText::setText(const wchar_t* text)
{
    IGUIElement::setText(text);
    breakText();
}

void CGUIStaticText::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    breakText();
}

void CGUIStaticText::breakText()
{
    IGUIFont* font = activeFont();
    if (!WordWrap || !font || !skin())
        return;
    LastBreakFont = font;
    const SLineBreaking rule{RelativeRect.getWidth() - 6, true, true};
    breakTextIntoLines(Text, font, rule, BrokenText);
}

s32 CGUIStaticText::getTextHeight() const
{
    IGUIFont* font = activeFont();
    if (!font || !skin())
        return 0;
    const s32 height = lineHeight(font);
    return WordWrap ? height * static_cast<s32>(BrokenText.size()) : height;
}

s32 CGUIStaticText::getTextWidth() const
{
    IGUIFont* font = activeFont();
    if (!font)
        return 0;
    if (!WordWrap)
        return font->getDimension(Text.c_str()).Width;
    s32 widest = 0;
    for (u32 i = 0; i < BrokenText.size(); ++i)
        widest = core::max_(widest, font->getDimension(BrokenText[i].c_str()).Width);
    return widest;
}

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("Border", Border);
    out->addBool("OverrideColorEnabled", OverrideColorEnabled);
    out->addBool("WordWrap", WordWrap);
    out->addBool("Background", Background);
    out->addColor("OverrideColor", OverrideColor);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    Border = in->getAttributeAsBool("Border");
    OverrideColor = in->getAttributeAsColor("OverrideColor");
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    Background = in->getAttributeAsBool("Background");
    setTextAlignment(static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}

} // namespace gui
} // namespace tarn
