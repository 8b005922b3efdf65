#include "engine/gui/CGUIToolBar.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace gui {

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUIToolBar(environment, parent, id, rectangle), ButtonX(5)
{
    s32 y = 0;
    s32 width = 100;
    if (Parent) {
        width = Parent->getAbsolutePosition().getWidth();
        for (const IGUIElement* child : Parent->getChildren()) {
            const core::rect<s32>& box = child->getAbsolutePosition();
            if (box.UpperLeftCorner.X == 0 && box.LowerRightCorner.X == width && box.UpperLeftCorner.Y <= y)
                y = box.LowerRightCorner.Y;
        }
    }
    IGUISkin* skin = Environment->getSkin();
    const s32 height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : rectangle.getHeight();
    setRelativePosition(core::rect<s32>(0, y, width, y + height));
}

void CGUIToolBar::updateAbsolutePosition()
{
    if (Parent) {
        DesiredRect.UpperLeftCorner.X = 0;
        DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
    }
    IGUIElement::updateAbsolutePosition();
}

IGUIButton* CGUIToolBar::addButton(s32 id, const wchar_t* text, const wchar_t* toolTipText, video::ITexture* image,
                                   video::ITexture* pressedImage, bool isPushButton, bool useAlphaChannel)
{
    ButtonX += 3;
    core::rect<s32> rectangle(ButtonX, 2, 0, 0);
    if (image) {
        const core::dimension2d<s32> size = image->getOriginalSize();
        rectangle.LowerRightCorner = core::position2d<s32>(ButtonX + size.Width + 8, size.Height + 8);
    }
    ButtonX += rectangle.LowerRightCorner.X - rectangle.UpperLeftCorner.X;

    IGUIButton* button = Environment->addButton(rectangle, this, id);
    if (text)
        button->setText(text);
    if (toolTipText)
        button->setToolTipText(toolTipText);
    if (image)
        button->setImage(image);
    if (pressedImage)
        button->setPressedImage(pressedImage);
    if (isPushButton)
        button->setPushButton(true);
    if (useAlphaChannel)
        button->setUseAlphaChannel(true);
    return button;
}

bool CGUIToolBar::OnEvent(const SEvent& event)
{
    if (IsEnabled && event.EventType == EVENT_MOUSE_INPUT && event.MouseInput.Event == MOUSE_LEFT_PRESSED &&
        AbsoluteClippingRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUIToolBar::draw()
{
    IGUISkin* skin = Environment->getSkin();
    if (!IsVisible || !skin)
        return;
    skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

} // namespace gui
} // namespace tarn
