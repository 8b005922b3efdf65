#include "engine/gui/CGUIButton.h"

#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/heldReference.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/io/IAttributes.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

namespace {

// The lower right lies neither left of nor above the upper left.
bool isValid(const core::rect<s32>& r)
{
    return r.LowerRightCorner.X >= r.UpperLeftCorner.X && r.LowerRightCorner.Y >= r.UpperLeftCorner.Y;
}

core::rect<s32> wholeTexture(video::ITexture* image, const core::rect<s32>& previous)
{
    if (!image)
        return previous;
    return core::rect<s32>(core::position2d<s32>(0, 0), image->getOriginalSize());
}

} // namespace

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                       bool noClip)
    : IGUIButton(environment, parent, id, rectangle), Pressed(false), IsPushButton(false), UseAlphaChannel(false),
      Border(true), ClickTime(0), SpriteBank(nullptr), OverrideFont(nullptr), Image(nullptr), PressedImage(nullptr),
      ImageRect(0, 0, 0, 0), PressedImageRect(0, 0, 0, 0)
{
    for (SButtonSprite& sprite : ButtonSprites)
        sprite = SButtonSprite{-1, video::SColor(0), false};
    setNotClipped(noClip);
    setTabStop(true);
    setTabOrder(-1);
}

CGUIButton::~CGUIButton()
{
    hold<IGUIFont>(OverrideFont, nullptr);
    hold<video::ITexture>(Image, nullptr);
    hold<video::ITexture>(PressedImage, nullptr);
    hold<IGUISpriteBank>(SpriteBank, nullptr);
}

void CGUIButton::setOverrideFont(IGUIFont* font)
{
    hold(OverrideFont, font);
}

void CGUIButton::setImage(video::ITexture* image, const core::rect<s32>& sourceRect)
{
    hold(Image, image);
    ImageRect = sourceRect;
    if (!PressedImage)
        setPressedImage(image, sourceRect);
}

void CGUIButton::setImage(video::ITexture* image)
{
    hold(Image, image);
    ImageRect = wholeTexture(image, ImageRect);
    if (!PressedImage)
        setPressedImage(image);
}

void CGUIButton::setPressedImage(video::ITexture* image, const core::rect<s32>& sourceRect)
{
    hold(PressedImage, image);
    PressedImageRect = sourceRect;
}

void CGUIButton::setPressedImage(video::ITexture* image)
{
    hold(PressedImage, image);
    PressedImageRect = wholeTexture(image, PressedImageRect);
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank)
{
    hold(SpriteBank, bank);
}

void CGUIButton::setSprite(u32 state, s32 index, video::SColor color, bool loop)
{
    if (state >= SpriteStates)
        return;
    if (SpriteBank)
        ButtonSprites[state] = SButtonSprite{index, color, loop};
    else
        ButtonSprites[state].Index = -1;
}

void CGUIButton::setPressed(bool pressed)
{
    if (pressed == Pressed)
        return;
    ClickTime = getVirtualTime();
    Pressed = pressed;
}

void CGUIButton::sendClick()
{
    if (Parent)
        Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_BUTTON_CLICKED));
}

void CGUIButton::release(bool wasPressed)
{
    if (IsPushButton)
        setPressed(!wasPressed);
    else
        setPressed(false);
}

bool CGUIButton::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);

    if (event.EventType == EVENT_GUI) {
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this && !IsPushButton)
            setPressed(false);
    } else if (event.EventType == EVENT_MOUSE_INPUT) {
        const core::position2d<s32> point(event.MouseInput.X, event.MouseInput.Y);
        if (event.MouseInput.Event == MOUSE_LEFT_PRESSED) {
            if (Environment->hasFocus(this) && !AbsoluteClippingRect.isPointInside(point)) {
                Environment->removeFocus(this);
                return false;
            }
            if (!IsPushButton)
                setPressed(true);
            Environment->setFocus(this);
            return true;
        }
        if (event.MouseInput.Event == MOUSE_LEFT_RELEASED) {
            const bool wasPressed = Pressed;
            if (!AbsoluteClippingRect.isPointInside(point)) {
                if (!IsPushButton)
                    setPressed(false);
                return true;
            }
            release(wasPressed);
            if ((!IsPushButton && wasPressed) || (IsPushButton && wasPressed != Pressed))
                sendClick();
            return true;
        }
    } else if (event.EventType == EVENT_KEY_INPUT) {
        const bool enterOrSpace = event.KeyInput.Key == KEY_RETURN || event.KeyInput.Key == KEY_SPACE;
        if (event.KeyInput.PressedDown && enterOrSpace) {
            if (IsPushButton)
                setPressed(!Pressed);
            else
                setPressed(true);
            return true;
        }
        if (event.KeyInput.PressedDown && event.KeyInput.Key == KEY_ESCAPE && Pressed && !IsPushButton) {
            setPressed(false);
            return true;
        }
        if (!event.KeyInput.PressedDown && enterOrSpace && Pressed) {
            if (!IsPushButton)
                setPressed(false);
            sendClick();
            return true;
        }
    }
    return IGUIElement::OnEvent(event);
}

void CGUIButton::drawImage(video::ITexture* image, const core::rect<s32>& source, core::position2d<s32> offset)
{
    const core::position2d<s32> centre((AbsoluteRect.UpperLeftCorner.X + AbsoluteRect.LowerRightCorner.X) / 2,
                                       (AbsoluteRect.UpperLeftCorner.Y + AbsoluteRect.LowerRightCorner.Y) / 2);
    const core::position2d<s32> position(centre.X - source.getWidth() / 2 + offset.X,
                                         centre.Y - source.getHeight() / 2 + offset.Y);
    Environment->getVideoDriver()->draw2DImage(image, position, source, &AbsoluteClippingRect,
                                               video::SColor(0xFFFFFFFF), UseAlphaChannel);
}

void CGUIButton::drawLook(bool pressed, const core::position2d<s32>& spritePos)
{
    IGUISkin* skin = Environment->getSkin();
    if (Border && skin) {
        if (pressed)
            skin->draw3DButtonPanePressed(this, AbsoluteRect, &AbsoluteClippingRect);
        else
            skin->draw3DButtonPaneStandard(this, AbsoluteRect, &AbsoluteClippingRect);
    }
    if (Environment->getVideoDriver()) {
        if (!pressed && Image)
            drawImage(Image, ImageRect, core::position2d<s32>(0, 0));
        if (pressed && PressedImage) {
            const bool sameImage = PressedImage == Image && PressedImageRect == ImageRect;
            drawImage(PressedImage, PressedImageRect, core::position2d<s32>(sameImage ? 1 : 0, sameImage ? 1 : 0));
        }
    }
    const SButtonSprite& sprite = ButtonSprites[pressed ? 1 : 0];
    if (SpriteBank && sprite.Index != -1)
        SpriteBank->draw2DSprite(static_cast<u32>(sprite.Index), spritePos, &AbsoluteClippingRect, sprite.Color,
                                 ClickTime, getVirtualTime(), sprite.Loop, true);
}

void CGUIButton::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = OverrideFont ? OverrideFont : (skin ? skin->getFont(EGDF_BUTTON) : nullptr);
    const core::position2d<s32> spritePos((AbsoluteRect.UpperLeftCorner.X + AbsoluteRect.LowerRightCorner.X) / 2,
                                          (AbsoluteRect.UpperLeftCorner.Y + AbsoluteRect.LowerRightCorner.Y) / 2);
    drawLook(Pressed, spritePos);

    if (Text.size() && font && skin) {
        core::rect<s32> textRect = AbsoluteRect;
        if (Pressed)
            textRect.UpperLeftCorner.Y += 2;
        font->draw(Text.c_str(), textRect, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true, true,
                   &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("PushButton", IsPushButton);
    if (IsPushButton)
        out->addBool("Pressed", Pressed);
    out->addTexture("Image", Image);
    out->addRect("ImageRect", ImageRect);
    out->addTexture("PressedImage", PressedImage);
    out->addRect("PressedImageRect", PressedImageRect);
    out->addBool("Border", Border);
    out->addBool("UseAlphaChannel", UseAlphaChannel);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    IsPushButton = in->getAttributeAsBool("PushButton");
    Pressed = IsPushButton ? in->getAttributeAsBool("Pressed") : false;

    const core::rect<s32> imageRect = in->getAttributeAsRect("ImageRect");
    if (isValid(imageRect))
        setImage(in->getAttributeAsTexture("Image"), imageRect);
    else
        setImage(in->getAttributeAsTexture("Image"));

    const core::rect<s32> pressedRect = in->getAttributeAsRect("PressedImageRect");
    if (isValid(pressedRect))
        setPressedImage(in->getAttributeAsTexture("PressedImage"), pressedRect);
    else
        setPressedImage(in->getAttributeAsTexture("PressedImage"));

    setDrawBorder(in->getAttributeAsBool("Border"));
    UseAlphaChannel = in->getAttributeAsBool("UseAlphaChannel");
    updateAbsolutePosition();
}

} // namespace gui
} // namespace tarn
