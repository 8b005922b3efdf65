#include "engine/gui/CGUIColorSelectDialog.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/SColorHSL.h"
#include "engine/video/IImage.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>

namespace tarn {
namespace gui {

namespace {

const c8* const RingTextureName = "#colorring";

struct SRowTemplate
{
    const wchar_t* Label;
    const wchar_t* Unit;
    s32 X;
    s32 Y;
    s32 RangeStart;
    s32 RangeEnd;
};

const SRowTemplate Rows[] = {{L"A:", nullptr, 20, 165, 0, 255},
                             {L"R:", nullptr, 20, 205, 0, 255},
                             {L"G:", nullptr, 20, 230, 0, 255},
                             {L"B:", nullptr, 20, 255, 0, 255},
                             {L"H:", L"\u00C2\u00B0", 180, 205, 0, 360},
                             {L"S:", L"%", 180, 230, 0, 100},
                             {L"L:", L"%", 180, 255, 0, 100}};

const f32 FullHueTurn = 6.2831855f;
const f32 QuarterTurn = 1.5707964f;

void addLabel(IGUIEnvironment* environment, IGUIElement* dialog, const wchar_t* text, s32 x, s32 y)
{
    IGUIStaticText* label =
        environment->addStaticText(text, core::rect<s32>(x, y, x + 15, y + 20), false, false, dialog, -1, false);
    label->setSubElement(true);
}

// The ring's alpha at a fraction t of its outer radius: soft inner and outer edges.
u32 ringAlpha(f32 t)
{
    u32 alpha = 255;
    if (t <= 0.55f)
        alpha = static_cast<u32>(static_cast<s32>((t - 0.5f) * 5100.0f));
    if (t >= 0.95f)
        alpha = static_cast<u32>(static_cast<s32>(255.0f - (t - 0.95f) * 5100.0f));
    return alpha;
}

} // namespace

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment,
                                             IGUIElement* parent, s32 id)
    : IGUIColorSelectDialog(environment, parent, id, centredDialogRect(parent, 350, 300)), RingImage(nullptr),
      RingTexture(nullptr)
{
    Text = title ? title : L"";
    Buttons = addDialogButtons(Environment, this);

    if (video::IVideoDriver* driver = Environment->getVideoDriver()) {
        RingTexture = driver->findTexture(RingTextureName);
        if (!RingTexture)
            buildColorRing(core::dimension2d<s32>(128, 128));
    }
    RingImage = Environment->addImage(RingTexture, core::position2d<s32>(20, 20), true, this, -1, nullptr);
    RingImage->setSubElement(true);
    RingImage->grab();

    for (const SRowTemplate& row : Rows) {
        addLabel(Environment, this, row.Label, row.X, row.Y);
        if (row.Unit)
            addLabel(Environment, this, row.Unit, row.X + 52, row.Y);
        SBatteryItem item;
        item.RangeStart = row.RangeStart;
        item.Edit = Environment->addEditBox(L"0", core::rect<s32>(row.X + 15, row.Y, row.X + 50, row.Y + 20), true,
                                            this, -1);
        item.Edit->setSubElement(true);
        item.Edit->grab();
        item.Scrollbar = Environment->addScrollBar(
            true, core::rect<s32>(row.X + 70, row.Y + 4, row.X + 130, row.Y + 16), this, -1);
        item.Scrollbar->grab();
        item.Scrollbar->setSubElement(true);
        item.Scrollbar->setMax(row.RangeEnd - row.RangeStart);
        item.Scrollbar->setSmallStep(1);
        Battery.push_back(item);
    }
    bringToFront(Buttons.Cancel);
    bringToFront(Buttons.OK);
}

CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
    dropDialogButtons(Buttons);
    for (u32 i = 0; i < Battery.size(); ++i) {
        Battery[i].Edit->drop();
        Battery[i].Scrollbar->drop();
    }
    RingImage->drop();
}

void CGUIColorSelectDialog::buildColorRing(const core::dimension2d<s32>& size)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, size);
    if (!image)
        return;
    image->fill(video::SColor(0x00808080));
    const s32 radius = size.Width / 2 - 4;
    u8* pixels = static_cast<u8*>(image->lock());
    const u32 pitch = image->getPitch();

    for (s32 y = -radius; y <= radius; ++y) {
        for (s32 x = -radius; x <= radius; ++x) {
            const s32 squared = x * x + y * y;
            if (squared >= radius * radius)
                continue;
            const f32 r = std::sqrt(static_cast<f32>(squared));
            const f32 t = r / static_cast<f32>(radius);
            if (t < 0.5f)
                continue;
            f32 angle = std::acos(static_cast<f32>(-x) / r);
            if (y >= 1)
                angle = FullHueTurn - angle;
            video::SColor colour(255, 0, 0, 0);
            SColorHSL{angle - QuarterTurn, 1.0f, 0.5f}.toRGB(colour);
            colour.setAlpha(ringAlpha(t));
            u8* row = pixels + static_cast<u32>(y + radius + 4) * pitch;
            reinterpret_cast<u32*>(row)[x + radius + 4] = colour.color;
        }
    }
    image->unlock();

    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    RingTexture = driver->addTexture(RingTextureName, image);
    image->drop();
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
}

bool CGUIColorSelectDialog::onGUIEvent(const SEvent::SGUIEvent& event)
{
    switch (event.EventType) {
    case GUI_EVENT_FOCUS_LOST:
        Drag.Dragging = false;
        return false;
    case GUI_EVENT_BUTTON_CLICKED:
        return answerButtonClick(this, Buttons, event.Caller, true);
    case GUI_EVENT_SCROLL_BAR_CHANGED:
        for (u32 i = 0; i < Battery.size(); ++i) {
            if (event.Caller == Battery[i].Scrollbar) {
                core::stringw value;
                value += Battery[i].Scrollbar->getPos() + Battery[i].RangeStart;
                Battery[i].Edit->setText(value.c_str());
            }
        }
        return true;
    default:
        return false;
    }
}

bool CGUIColorSelectDialog::OnEvent(const SEvent& event)
{
    if (IsEnabled) {
        if (event.EventType == EVENT_GUI && onGUIEvent(event.GUIEvent))
            return true;
        if (event.EventType == EVENT_MOUSE_INPUT && Drag.onMouse(this, event.MouseInput, true))
            return true;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIColorSelectDialog::draw()
{
    if (!IsVisible)
        return;
    drawDialogFrame(this);
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = Environment->getBuiltInFont();
    if (skin && font) {
        const core::rect<s32> marker = core::rect<s32>(20, 20, 50, 50) + AbsoluteRect.UpperLeftCorner;
        font->draw(L"+", marker, skin->getColor(EGDC_ACTIVE_CAPTION), false, false, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

} // namespace gui
} // namespace tarn
