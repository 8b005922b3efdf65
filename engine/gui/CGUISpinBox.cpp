#include "engine/gui/CGUISpinBox.h"

#include "engine/core/numberParsing.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/IAttributes.h"

#include <cfloat>
#include <cwchar>

namespace tarn {
namespace gui {

namespace {

// A formatted value holds at most this many characters.
const u32 MaxValueLength = 99;

} // namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUISpinBox(environment, parent, id, rectangle), EditBox(nullptr), ButtonSpinUp(nullptr),
      ButtonSpinDown(nullptr), StepSize(1.0f), RangeMin(-FLT_MAX), RangeMax(FLT_MAX), FormatString(L"%f"),
      DecimalPlaces(-1)
{
    IGUISkin* skin = Environment->getSkin();
    const s32 buttonWidth = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
    const s32 width = rectangle.getWidth();
    const s32 height = rectangle.getHeight();

    ButtonSpinDown = addArrowButton(core::rect<s32>(width - buttonWidth, height / 2 + 1, width, height),
                                    EGUIA_CENTER, EGUIA_LOWERRIGHT);
    ButtonSpinUp =
        addArrowButton(core::rect<s32>(width - buttonWidth, 0, width, height / 2), EGUIA_UPPERLEFT, EGUIA_CENTER);
    IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
    if (bank) {
        const video::SColor symbol = skin->getColor(EGDC_WINDOW_SYMBOL);
        ButtonSpinDown->setSpriteBank(bank);
        ButtonSpinUp->setSpriteBank(bank);
        for (u32 state = 0; state < 2; ++state) {
            ButtonSpinDown->setSprite(state, static_cast<s32>(skin->getIcon(EGDI_SMALL_CURSOR_DOWN)), symbol);
            ButtonSpinUp->setSprite(state, static_cast<s32>(skin->getIcon(EGDI_SMALL_CURSOR_UP)), symbol);
        }
    } else {
        ButtonSpinDown->setText(L"-");
        ButtonSpinUp->setText(L"+");
    }

    EditBox = Environment->addEditBox(text, core::rect<s32>(0, 0, width - buttonWidth - 1, height), true, this, -1);
    EditBox->grab();
    EditBox->setSubElement(true);
    EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
}

CGUISpinBox::~CGUISpinBox()
{
    ButtonSpinUp->drop();
    ButtonSpinDown->drop();
    EditBox->drop();
}

IGUIButton* CGUISpinBox::addArrowButton(const core::rect<s32>& rectangle, E_GUI_ALIGNMENT top,
                                        E_GUI_ALIGNMENT bottom)
{
    IGUIButton* button = Environment->addButton(rectangle, this, -1, nullptr, nullptr);
    button->grab();
    button->setSubElement(true);
    button->setTabStop(false);
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, top, bottom);
    return button;
}

void CGUISpinBox::writeValue(f32 value)
{
    wchar_t text[MaxValueLength + 1] = {0};
    std::swprintf(text, MaxValueLength + 1, FormatString.c_str(), static_cast<f64>(value));
    // A value too long for the buffer keeps what was written.
    text[MaxValueLength] = 0;
    EditBox->setText(text);
}

void CGUISpinBox::setValue(f32 value)
{
    writeValue(value);
    verifyValueRange();
}

f32 CGUISpinBox::getValue() const
{
    const wchar_t* text = EditBox->getText();
    if (!text || !*text)
        return 0.0f;
    const core::stringc narrow(text);
    f32 value = 0.0f;
    core::parseFloatMove(narrow.c_str(), value);
    return value;
}

void CGUISpinBox::setRange(f32 min, f32 max)
{
    RangeMin = min;
    RangeMax = max;
    verifyValueRange();
}

void CGUISpinBox::verifyValueRange()
{
    // One step only: an inverted range, or an end that the decimal places round past,
    // would otherwise move the value back and forth without end.
    const f32 value = getValue();
    if (RangeMin > value)
        writeValue(RangeMin);
    else if (value > RangeMax)
        writeValue(RangeMax);
}

void CGUISpinBox::setDecimalPlaces(s32 places)
{
    DecimalPlaces = places;
    // Other negative counts write like -1; more places than a value can hold are not asked for.
    if (places < 0) {
        FormatString = L"%f";
    } else {
        FormatString = L"%.";
        FormatString += static_cast<int>(places < static_cast<s32>(MaxValueLength) ? places : MaxValueLength);
        FormatString += L"f";
    }
    setValue(getValue());
}

void CGUISpinBox::setText(const wchar_t* text)
{
    EditBox->setText(text);
    setValue(getValue());
    verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const
{
    return EditBox->getText();
}

bool CGUISpinBox::changesValue(const SEvent::SGUIEvent& event)
{
    if (event.EventType == GUI_EVENT_BUTTON_CLICKED && event.Caller == ButtonSpinUp) {
        setValue(getValue() + StepSize);
        return true;
    }
    if (event.EventType == GUI_EVENT_BUTTON_CLICKED && event.Caller == ButtonSpinDown) {
        setValue(getValue() - StepSize);
        return true;
    }
    if (event.EventType == GUI_EVENT_EDIT_BOX_ENTER && event.Caller == EditBox) {
        verifyValueRange();
        return true;
    }
    return false;
}

bool CGUISpinBox::OnEvent(const SEvent& event)
{
    if (isEnabled() && event.EventType == EVENT_GUI && changesValue(event.GUIEvent)) {
        if (Parent)
            Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_SPIN_BOX_CHANGED));
        return true;
    }
    return IGUIElement::OnEvent(event);
}

void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    // The caption is the shown value, so that reading it back restores the value.
    out->setAttribute("Caption", EditBox->getText());
    out->addFloat("Min", RangeMin);
    out->addFloat("Max", RangeMax);
    out->addFloat("Step", StepSize);
    out->addInt("DecimalPlaces", DecimalPlaces);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setRange(in->getAttributeAsFloat("Min"), in->getAttributeAsFloat("Max"));
    setStepSize(in->getAttributeAsFloat("Step"));
    setDecimalPlaces(in->getAttributeAsInt("DecimalPlaces"));
}

} // namespace gui
} // namespace tarn
