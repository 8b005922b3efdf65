// The overlay's authoring attributes.
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/fontDescriptor.h"
#include "player/nodes/queltNodeAttributes.h"

#include <utility>

using namespace tarn;

namespace {

const c8* const POSITION_MODE_NAMES[] = {"absolute (pixels)", "relative (percent)", nullptr};
const c8* const ALIGNMENT_NAMES[] = {"top left", "center", "multiline", nullptr};
const c8* const PIXEL_NAMES[] = {"Pos X (pixels)", "Pos Y (pixels)", "Width (pixels)", "Height (pixels)"};
const c8* const PERCENT_NAMES[] = {"Pos X (percent)", "Pos Y (percent)", "Width (percent)", "Height (percent)"};

video::SColor opaque(video::SColor colour)
{
    colour.setAlpha(255);
    return colour;
}

s32 clampedAlpha(s32 alpha)
{
    return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}

} // namespace

void CQuelt2DOverlayNode::writePositionAttributes(io::IAttributes* out) const
{
    out->addEnum("Position Mode", UseAbsolutePosition ? 0 : 1, POSITION_MODE_NAMES);
    if (UseAbsolutePosition) {
        const s32 values[] = {PixelRect.PosX, PixelRect.PosY, PixelRect.Width, PixelRect.Height};
        for (u32 i = 0; i < 4; ++i)
            out->addInt(PIXEL_NAMES[i], values[i]);
    } else {
        const f32 values[] = {RelativeRect.PosX, RelativeRect.PosY, RelativeRect.Width, RelativeRect.Height};
        for (u32 i = 0; i < 4; ++i)
            out->addFloat(PERCENT_NAMES[i], values[i] * 100);
    }
}

// A change of mode keeps the rectangle where it is on screen and ignores the values.
void CQuelt2DOverlayNode::readPositionAttributes(io::IAttributes* in)
{
    const bool absolute = in->getAttributeAsEnumeration("Position Mode", POSITION_MODE_NAMES) == 0;
    if (absolute == UseAbsolutePosition) {
        s32* const pixels[] = {&PixelRect.PosX, &PixelRect.PosY, &PixelRect.Width, &PixelRect.Height};
        f32* const fractions[]
            = {&RelativeRect.PosX, &RelativeRect.PosY, &RelativeRect.Width, &RelativeRect.Height};
        for (u32 i = 0; i < 4; ++i) {
            if (absolute)
                *pixels[i] = in->getAttributeAsInt(PIXEL_NAMES[i]);
            else
                *fractions[i] = in->getAttributeAsFloat(PERCENT_NAMES[i]) * 0.01f;
        }
        return;
    }
    const core::rect<s32> onScreen = getScreenRectangle(false);
    UseAbsolutePosition = absolute;
    if (absolute) {
        PixelRect = {onScreen.UpperLeftCorner.X, onScreen.UpperLeftCorner.Y, onScreen.getWidth(),
                     onScreen.getHeight()};
        return;
    }
    const video::IVideoDriver* driver = SceneManager->getVideoDriver();
    const f32 width = driver ? static_cast<f32>(driver->getViewPort().getWidth()) : 0.f;
    const f32 height = driver ? static_cast<f32>(driver->getViewPort().getHeight()) : 0.f;
    if (width == 0 || height == 0)
        return;
    RelativeRect = {static_cast<f32>(onScreen.UpperLeftCorner.X) / width,
                    static_cast<f32>(onScreen.UpperLeftCorner.Y) / height,
                    static_cast<f32>(onScreen.getWidth()) / width, static_cast<f32>(onScreen.getHeight()) / height};
}

void CQuelt2DOverlayNode::writeBackgroundAttributes(io::IAttributes* out) const
{
    out->addBool("Draw Background", DrawBackground);
    if (!DrawBackground)
        return;
    out->addColor("Background Color", BackgroundColor);
    out->addInt("Alpha", static_cast<s32>(BackgroundColor.getAlpha()));
}

void CQuelt2DOverlayNode::readBackgroundAttributes(io::IAttributes* in)
{
    DrawBackground = in->getAttributeAsBool("Draw Background");
    if (!DrawBackground)
        return;
    if (in->existsAttribute("Background Color"))
        BackgroundColor = in->getAttributeAsColor("Background Color");
    if (in->existsAttribute("Alpha"))
        BackgroundColor.setAlpha(static_cast<u32>(clampedAlpha(in->getAttributeAsInt("Alpha"))));
}

void CQuelt2DOverlayNode::writeTextAttributes(io::IAttributes* out) const
{
    out->addBool("Draw Text", DrawText);
    if (!DrawText)
        return;
    out->addString("Text", Text.c_str());
    out->addEnum("Alignment", Alignment, ALIGNMENT_NAMES);
    out->addColor("TextColor", TextColor);
    out->addString("Font", fontDescriptorToAttributeText(FontDescriptor.c_str()).c_str());
}

// Reloads the font when the descriptor changed or text started or stopped being drawn.
void CQuelt2DOverlayNode::readTextAttributes(io::IAttributes* in)
{
    const bool hadText = DrawText && Text.size() > 0;
    const core::stringc oldDescriptor = FontDescriptor;
    const bool drawText = in->getAttributeAsBool("Draw Text");
    if (drawText)
        readDrawnTextAttributes(in);
    DrawText = drawText;
    const bool hasText = DrawText && Text.size() > 0;
    if (hasText != hadText || FontDescriptor != oldDescriptor)
        reloadFont();
}

// What allocates is read before anything is kept: a failed allocation (std::bad_alloc) keeps
// the text and the font as they were.
void CQuelt2DOverlayNode::readDrawnTextAttributes(io::IAttributes* in)
{
    const bool textGiven = in->existsAttribute("Text");
    core::stringc text = textGiven ? in->getAttributeAsString("Text") : core::stringc();
    const bool fontGiven = in->existsAttribute("Font");
    core::stringc descriptor =
        fontGiven ? fontDescriptorFromAttributeText(in->getAttributeAsString("Font").c_str()) : core::stringc();
    if (textGiven)
        keepText(text);
    const s32 alignment = in->getAttributeAsEnumeration("Alignment", ALIGNMENT_NAMES);
    if (alignment >= 0)
        Alignment = alignment;
    if (Text.findFirst('\n') >= 0)
        Alignment = EOTA_MULTILINE;
    if (in->existsAttribute("TextColor"))
        TextColor = opaque(in->getAttributeAsColor("TextColor"));
    if (fontGiven)
        FontDescriptor = std::move(descriptor);
}

void CQuelt2DOverlayNode::writeHoverAttributes(io::IAttributes* out) const
{
    out->addBool("OnHover Animate", HoverAnimate);
    if (!HoverAnimate)
        return;
    out->addBool("OnHover Set TextColor", HoverSetTextColor);
    if (HoverSetTextColor)
        out->addColor("OnHover TextColor", HoverTextColor);
    out->addBool("OnHover Set BackgroundColor", HoverSetBackgroundColor);
    if (HoverSetBackgroundColor)
        out->addColor("OnHover BackgroundColor", HoverBackgroundColor);
    out->addBool("OnHover Show Image", HoverShowImage);
    if (HoverShowImage)
        out->addTexture("OnHover Image", HoverImage);
}

void CQuelt2DOverlayNode::readHoverAttributes(io::IAttributes* in)
{
    HoverAnimate = in->getAttributeAsBool("OnHover Animate");
    if (!HoverAnimate)
        return;
    HoverSetTextColor = in->getAttributeAsBool("OnHover Set TextColor");
    if (HoverSetTextColor)
        HoverTextColor = opaque(in->getAttributeAsColor("OnHover TextColor"));
    HoverSetBackgroundColor = in->getAttributeAsBool("OnHover Set BackgroundColor");
    if (HoverSetBackgroundColor) {
        HoverBackgroundColor = in->getAttributeAsColor("OnHover BackgroundColor");
        HoverBackgroundColor.setAlpha(BackgroundColor.getAlpha());
    }
    HoverShowImage = in->getAttributeAsBool("OnHover Show Image");
    setHoverImage(in->getAttributeAsTexture("OnHover Image"));
}

void CQuelt2DOverlayNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!out || wantsEngineForm(options))
        return;
    out->addString("Name", getName());
    out->addBool("Visible", isVisible());
    writePositionAttributes(out);
    writeBackgroundAttributes(out);
    out->addTexture("Image", Image);
    if (Image)
        out->addBool("Keep Aspect Ratio", KeepAspectRatio);
    writeTextAttributes(out);
    writeHoverAttributes(out);
}

void CQuelt2DOverlayNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    setName(in->getAttributeAsString("Name"));
    setVisible(in->getAttributeAsBool("Visible"));
    readPositionAttributes(in);
    readBackgroundAttributes(in);
    if (in->existsAttribute("Image"))
        setImage(in->getAttributeAsTexture("Image"));
    if (in->existsAttribute("Keep Aspect Ratio"))
        KeepAspectRatio = in->getAttributeAsBool("Keep Aspect Ratio");
    readTextAttributes(in);
    readHoverAttributes(in);
}
