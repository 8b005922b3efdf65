#include "player/nodes/CQuelt2DOverlayNode.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnMath.h"
#include "engine/device/ICursorControl.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/breakTextIntoLines.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltWin32FontManager.h"
#include "player/nodes/replaceGrabbed.h"
#include "player/nodes/viewportScale.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

using namespace tarn;

namespace {

core::dimension2d<s32> rectangleSize(const core::rect<s32>& rectangle)
{
    return core::dimension2d<s32>(rectangle.getWidth(), rectangle.getHeight());
}

const c8 DEFAULT_FONT_DESCRIPTOR[] = "#fnt_10;Default;Arial;Normal;Normal;False";

} // namespace

CQuelt2DOverlayNode::CQuelt2DOverlayNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                         gui::IGUIEnvironment* gui, gui::ICursorControl* cursorControl,
                                         const core::vector3df& position)
    : scene::ISceneNode(parent, manager, id, position), GUIEnvironment(gui), CursorControl(cursorControl),
      Box(0, 0, 0, 0, 0, 0), UseAbsolutePosition(false), PixelRect{100, 100, 128, 64},
      RelativeRect{0.5f, 0.5f, 0.16666667f, 0.16666667f}, DrawBackground(true), BackgroundColor(0x80808080),
      Image(nullptr), HoverImage(nullptr), KeepAspectRatio(false), DrawText(false), Alignment(EOTA_CENTER),
      FontDescriptor(DEFAULT_FONT_DESCRIPTOR), TextColor(0xFFFFFFFF), Font(nullptr), HoverAnimate(false),
      HoverSetTextColor(true), HoverTextColor(0xFF808080), HoverSetBackgroundColor(true),
      HoverBackgroundColor(0x80C8C8C8), HoverShowImage(false), LastBreakSize(-1, -1), LinesStale(true),
      LinesBroken(false), BreakLength(0), ShownFirst(0), ShownEnd(0), ShownLinePen(0, 0), LastPlaceSize(-1, -1),
      LastPlaceCentred(false), ShownLineStale(true), ShownLineTaken(false)
{
    AutomaticCulling = scene::EAC_OFF;
    if (CursorControl)
        CursorControl->grab();
    if (GUIEnvironment)
        setFont(GUIEnvironment->getBuiltInFont());
}

CQuelt2DOverlayNode::~CQuelt2DOverlayNode()
{
    setImage(nullptr);
    setHoverImage(nullptr);
    setFont(nullptr);
    if (CursorControl)
        CursorControl->drop();
}

scene::E_SCENE_NODE_TYPE CQuelt2DOverlayNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_2D_OVERLAY);
}

void CQuelt2DOverlayNode::setImage(video::ITexture* texture)
{
    replaceGrabbed(Image, texture);
}

void CQuelt2DOverlayNode::setHoverImage(video::ITexture* texture)
{
    replaceGrabbed(HoverImage, texture);
}

void CQuelt2DOverlayNode::setFont(gui::IGUIFont* font)
{
    if (font != Font)
        LinesStale = ShownLineStale = true;
    replaceGrabbed(Font, font);
}

void CQuelt2DOverlayNode::setText(const c8* text)
{
    if (!text)
        return;
    core::stringc kept(text);
    keepText(kept);
}

// The wide text is made as the text is set, not as it is drawn: what it takes counts for the
// call that sets the text. Both forms are made before either is kept: a failed allocation
// (std::bad_alloc) keeps the text as it was.
void CQuelt2DOverlayNode::keepText(core::stringc& text)
{
    core::stringw wide(text.c_str());
    Text = std::move(text);
    WideText = std::move(wide);
    LinesStale = ShownLineStale = true;
}

core::rect<s32> CQuelt2DOverlayNode::getScreenRectangle(bool scaleToScreen) const
{
    const SViewportScale scale(SceneManager->getVideoDriver());
    s32 x = PixelRect.PosX, y = PixelRect.PosY, w = PixelRect.Width, h = PixelRect.Height;
    if (!UseAbsolutePosition) {
        x = core::truncateToS32(RelativeRect.PosX * scale.ViewportWidth);
        y = core::truncateToS32(RelativeRect.PosY * scale.ViewportHeight);
        w = core::truncateToS32(RelativeRect.Width * scale.ViewportWidth);
        h = core::truncateToS32(RelativeRect.Height * scale.ViewportHeight);
    }
    if (scaleToScreen && scale.hasViewport()) {
        x = scale.scaleX(x);
        y = scale.scaleY(y);
        w = scale.scaleX(w);
        h = scale.scaleY(h);
    }
    return core::rect<s32>(x, y, x + w, y + h);
}

void CQuelt2DOverlayNode::reloadFont()
{
    if (!GUIEnvironment || !DrawText)
        return;
    CQueltWin32FontManager* fonts = new CQueltWin32FontManager(SceneManager->getVideoDriver(), GUIEnvironment);
    if (gui::IGUIFont* font = fonts->getFont(FontDescriptor.c_str()))
        setFont(font);
    fonts->drop();
}

void CQuelt2DOverlayNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, scene::ERP_OVERLAY);
    ISceneNode::onRegisterSceneNode();
}

void CQuelt2DOverlayNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    const SFrame frame = drawFrame(driver);
    drawText(driver, frame);
}

bool CQuelt2DOverlayNode::isHovered(const core::rect<s32>& scaled) const
{
    if (!CursorControl || !HoverAnimate)
        return false;
    const core::position2d<f32> relative = CursorControl->getRelativePosition();
    const core::dimension2d<s32>& screen = SceneManager->getVideoDriver()->getScreenSize();
    const s32 x = core::truncateToS32(relative.X * static_cast<f32>(screen.Width));
    const s32 y = core::truncateToS32(relative.Y * static_cast<f32>(screen.Height));
    return scaled.UpperLeftCorner.X <= x && x <= scaled.LowerRightCorner.X && scaled.UpperLeftCorner.Y <= y
        && y <= scaled.LowerRightCorner.Y;
}

CQuelt2DOverlayNode::SFrame CQuelt2DOverlayNode::drawFrame(video::IVideoDriver* driver)
{
    SFrame frame;
    frame.Scaled = getScreenRectangle(true);
    frame.Plain = getScreenRectangle(false);
    frame.Hovered = isHovered(frame.Scaled);
    frame.DrawnImage = nullptr;
    if (frame.Hovered && HoverSetBackgroundColor)
        driver->draw2DRectangle(HoverBackgroundColor, frame.Scaled);
    else if (DrawBackground)
        driver->draw2DRectangle(BackgroundColor, frame.Scaled);
    drawImage(driver, frame);
    return frame;
}

void CQuelt2DOverlayNode::drawImage(video::IVideoDriver* driver, SFrame& frame) const
{
    video::ITexture* image = (frame.Hovered && HoverImage && HoverShowImage) ? HoverImage : Image;
    if (!image)
        return;
    core::rect<s32> target = frame.Scaled;
    if (KeepAspectRatio) {
        const core::dimension2d<s32>& original = image->getOriginalSize();
        const s32 plainWidth = frame.Plain.getWidth();
        const s32 plainHeight = frame.Plain.getHeight();
        if (original.Width == 0 || original.Height == 0 || plainWidth == 0 || plainHeight == 0)
            return;
        const f32 aspect = static_cast<f32>(original.Height) / static_cast<f32>(original.Width);
        f32 w = static_cast<f32>(plainWidth);
        f32 h = w * aspect;
        if (static_cast<f32>(plainHeight) < h) {
            const f32 fit = static_cast<f32>(plainHeight) / h;
            w *= fit;
            h *= fit;
        }
        const SViewportScale scale(driver);
        const core::position2d<s32>& corner = frame.Plain.UpperLeftCorner;
        const s32 right = corner.X + core::truncateToS32(w);
        const s32 bottom = corner.Y + core::truncateToS32(h);
        target = core::rect<s32>(scale.scaleX(corner.X), scale.scaleY(corner.Y), scale.scaleX(right),
                                 scale.scaleY(bottom));
    }
    const core::rect<s32> source(core::position2d<s32>(0, 0), image->getSize());
    driver->draw2DImage(image, target, source, nullptr, nullptr, true);
    frame.DrawnImage = image;
    frame.ImageRect = target;
}

void CQuelt2DOverlayNode::drawText(video::IVideoDriver* driver, const SFrame& frame)
{
    if (!DrawText || !Font || Text.size() == 0)
        return;
    const video::SColor colour = (frame.Hovered && HoverSetTextColor) ? HoverTextColor : TextColor;
    const core::rect<s32>& plain = frame.Plain;
    driver->setScale2DToViewport(true);
    if (Alignment == EOTA_MULTILINE)
        drawLines(plain, colour);
    else
        drawOneLine(plain, colour);
    driver->setScale2DToViewport(false);
}

void CQuelt2DOverlayNode::drawLines(const core::rect<s32>& plain, video::SColor colour)
{
    if (LinesStale || rectangleSize(plain) != LastBreakSize)
        measureBreak(plain);
    if (!LinesBroken)
        breakLines(plain);
    core::rect<s32> destination = plain;
    for (u32 i = 0; i < Lines.size() && destination.UpperLeftCorner.Y < plain.LowerRightCorner.Y; ++i) {
        Font->draw(Lines[i].c_str(), destination, colour, false, false, &plain);
        destination.UpperLeftCorner.Y += LineHeights[i];
    }
}

// The font draws line breaks as glyphs here, the whole text on one line. Only the characters
// that reach into the rectangle are drawn, from where the whole text would put them, so that a
// frame's work does not grow with the length of the text.
void CQuelt2DOverlayNode::drawOneLine(const core::rect<s32>& plain, video::SColor colour)
{
    const bool centred = Alignment == EOTA_CENTER;
    gui::CGUIFont* font = dynamic_cast<gui::CGUIFont*>(Font);
    if (!font) {
        Font->draw(WideText.c_str(), plain, colour, centred, centred, &plain);
        return;
    }
    if (ShownLineStale || rectangleSize(plain) != LastPlaceSize || centred != LastPlaceCentred)
        placeShownLine(*font, plain, centred);
    if (!ShownLineTaken && !takeShownLine())
        return;
    const s64 x = plain.UpperLeftCorner.X + ShownLinePen.X;
    const s64 y = plain.UpperLeftCorner.Y + ShownLinePen.Y;
    if (ShownLine.size() == 0 || x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
        return;
    const core::position2d<s32> pen(static_cast<s32>(x), static_cast<s32>(y));
    Font->draw(ShownLine.c_str(), core::rect<s32>(pen, pen), colour, false, false, &plain);
}

// Centred, the whole text is measured as the font centres it: once for every change.
void CQuelt2DOverlayNode::placeShownLine(gui::CGUIFont& font, const core::rect<s32>& plain, bool centred)
{
    LastPlaceSize = rectangleSize(plain);
    LastPlaceCentred = centred;
    ShownLineStale = false;
    s64 x = 0;
    s64 y = 0;
    if (centred) {
        const core::dimension2d<s32> size = font.getDimension(WideText.c_str());
        x = (static_cast<s64>(plain.getWidth()) - size.Width) >> 1;
        y = (static_cast<s64>(plain.getHeight()) - size.Height) >> 1;
    }
    const gui::CGUIFont::SDrawnRun run = font.getDrawnRun(WideText.c_str(), WideText.size(), x, 0, plain.getWidth());
    ShownFirst = run.First;
    ShownEnd = run.End;
    ShownLinePen = core::position2d<s64>(run.PenX, y);
    ShownLine = core::stringw();
    ShownLineTaken = false;
}

// A copy that a document made takes the characters only when the document has room for them,
// as drawing counts for the document: until then it shows no text.
bool CQuelt2DOverlayNode::takeShownLine()
{
    const u64 bytes = (static_cast<u64>(ShownEnd - ShownFirst) + 1) * sizeof(wchar_t);
    if (!core::CAllocationOwner::hasRoom(AllocationOwner, bytes))
        return false;
    ShownLine = WideText.subString(ShownFirst, static_cast<s32>(ShownEnd - ShownFirst));
    ShownLineTaken = true;
    return true;
}

// Breaking holds the shown text four times at most (as taken, as given to the breaker, the
// breaker's copy and the lines, or the lines twice while their array grows), with a string and
// a height for each line, of which there are no more than characters.
void CQuelt2DOverlayNode::measureBreak(const core::rect<s32>& plain)
{
    LastBreakSize = rectangleSize(plain);
    LinesStale = false;
    LinesBroken = false;
    BreakLength = 0;
    takeShownRuns(plain, [this](u32, u32 count) { BreakLength += count; });
}

// Words go on a line while they fit into the width less the margin; a carriage return or line
// feed ends the line. Each line's height is measured once here for the frames that draw it. A
// copy that a document made breaks its text only when the document has room for it, as drawing
// counts for the document: until then it shows no lines.
void CQuelt2DOverlayNode::breakLines(const core::rect<s32>& plain)
{
    const u64 length = BreakLength;
    const u64 bytes = 4 * length * sizeof(wchar_t) + (length + 1) * (2 * sizeof(core::stringw) + sizeof(s32));
    if (!core::CAllocationOwner::hasRoom(AllocationOwner, bytes)) {
        Lines.clear();
        LineHeights.clear();
        return;
    }
    LinesBroken = true;
    const s32 width = plain.getWidth();
    // Breaking drops the line feed after a carriage return from the text it is given; a copy
    // leaves WideText whole for the next break.
    core::stringw text = shownText(plain);
    gui::breakTextIntoLines(text, Font, gui::SLineBreaking{width - OVERLAY_MULTILINE_MARGIN, true, true}, Lines);
    dropLinesBeforeWideWords();
    LineHeights.set_used(0);
    for (u32 i = 0; i < Lines.size(); ++i)
        LineHeights.push_back(Font->getDimension(Lines[i].c_str()).Height);
}

// What of the text the rectangle can show as lines. A character is at least a pixel wide, so
// a line that fits holds at most width + 1 of them, and the rectangle shows as many lines as
// their height lets it, and the one it cuts: the text is taken as far as that many lines hold,
// to the end of the word there. A word longer than width + 2 characters is too wide for any
// line and shows only as far as the rectangle's edge: its first width + 2 characters stand in
// for it. So breaking and drawing keep no more than the rectangle shows, however long the text
// and its words are.
template <typename TTake>
void CQuelt2DOverlayNode::takeShownRuns(const core::rect<s32>& plain, const TTake& take) const
{
    const s64 lineHeight = std::max<s64>(Font->getDimension(L"A").Height, 1);
    const s64 lines = std::max<s64>(plain.getHeight(), 0) / lineHeight + 2;
    const u32 longestWord = static_cast<u32>(std::max<s64>(plain.getWidth(), 0) + 2);
    const u64 shown = static_cast<u64>(lines) * longestWord;
    const wchar_t* text = WideText.c_str();
    const u32 size = WideText.size();
    u64 taken = 0;
    for (u32 begin = 0; begin < size && taken < shown;) {
        u32 end = begin;
        while (end < size && text[end] != L' ' && text[end] != L'\r' && text[end] != L'\n')
            ++end;
        const u32 count = std::min(end - begin, longestWord);
        take(begin, count);
        taken += count;
        if (end < size) {
            take(end, 1);
            ++taken;
        }
        begin = end + 1;
    }
}

core::stringw CQuelt2DOverlayNode::shownText(const core::rect<s32>& plain) const
{
    std::wstring taken;
    taken.reserve(BreakLength);
    const wchar_t* text = WideText.c_str();
    takeShownRuns(plain, [&taken, text](u32 begin, u32 count) { taken.append(text + begin, count); });
    return core::stringw(taken.c_str(), static_cast<u32>(taken.size()));
}

// Breaking puts a word wider than the panel after an empty line when it would start one (the
// text's first word, or a word after a line break): such a word starts its line itself, cut
// at the panel's edge, so that the panel shows it. (A blank line of the text keeps its
// line break's space; the last line stays however it is.)
void CQuelt2DOverlayNode::dropLinesBeforeWideWords()
{
    u32 kept = 0;
    for (u32 i = 0; i < Lines.size(); ++i) {
        if (Lines[i].size() == 0 && i + 1 < Lines.size())
            continue;
        if (kept != i)
            Lines[kept] = Lines[i];
        ++kept;
    }
    Lines.erase(kept, Lines.size() - kept);
}

void CQuelt2DOverlayNode::copyOverlayMembers(const CQuelt2DOverlayNode& source)
{
    setImage(source.Image);
    setHoverImage(source.HoverImage);
    Box = source.Box;
    UseAbsolutePosition = source.UseAbsolutePosition;
    PixelRect = source.PixelRect;
    RelativeRect = source.RelativeRect;
    DrawBackground = source.DrawBackground;
    BackgroundColor = source.BackgroundColor;
    KeepAspectRatio = source.KeepAspectRatio;
    DrawText = source.DrawText;
    Alignment = source.Alignment;
    Text = source.Text;
    WideText = source.WideText;
    LinesStale = ShownLineStale = true;
    FontDescriptor = source.FontDescriptor;
    TextColor = source.TextColor;
    HoverAnimate = source.HoverAnimate;
    HoverSetTextColor = source.HoverSetTextColor;
    HoverTextColor = source.HoverTextColor;
    HoverSetBackgroundColor = source.HoverSetBackgroundColor;
    HoverBackgroundColor = source.HoverBackgroundColor;
    HoverShowImage = source.HoverShowImage;
    setFont(source.Font);
}

scene::ISceneNode* CQuelt2DOverlayNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                              scene::ISceneChangeListener* /*listener*/)
{
    CQuelt2DOverlayNode* copy
        = new CQuelt2DOverlayNode(newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID,
                                  GUIEnvironment, CursorControl, RelativeTranslation);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->copyOverlayMembers(*this);
    });
}

void CQuelt2DOverlayNode::writeFramePayload(CQueltSerializer* writer) const
{
    writer->writeS32(0);
    writer->writeBool(UseAbsolutePosition);
    if (UseAbsolutePosition) {
        for (s32 value : {PixelRect.PosX, PixelRect.PosY, PixelRect.Width, PixelRect.Height})
            writer->writeS32(value);
    } else {
        for (f32 value : {RelativeRect.PosX, RelativeRect.PosY, RelativeRect.Width, RelativeRect.Height})
            writer->writeF32(value);
    }
    writer->writeBool(DrawBackground);
    writer->writeS32(static_cast<s32>(BackgroundColor.color));
    writer->writeTextureReference(Image);
    writer->writeTextureReference(HoverImage);
    writer->writeBool(KeepAspectRatio);
}

void CQuelt2DOverlayNode::readFramePayload(CQueltDeserializer* reader)
{
    reader->readS32();
    UseAbsolutePosition = reader->readBool();
    if (UseAbsolutePosition) {
        for (s32* value : {&PixelRect.PosX, &PixelRect.PosY, &PixelRect.Width, &PixelRect.Height})
            *value = reader->readS32();
    } else {
        for (f32* value : {&RelativeRect.PosX, &RelativeRect.PosY, &RelativeRect.Width, &RelativeRect.Height})
            *value = reader->readF32();
    }
    DrawBackground = reader->readBool();
    BackgroundColor = video::SColor(static_cast<u32>(reader->readS32()));
    setImage(reader->readTextureReference());
    setHoverImage(reader->readTextureReference());
    KeepAspectRatio = reader->readBool();
}

void CQuelt2DOverlayNode::serialize(CQueltSerializer* writer)
{
    writeFramePayload(writer);
    writer->writeBool(DrawText);
    writer->writeU8(Alignment);
    writer->writeStringc(Text);
    writer->writeStringc(FontDescriptor);
    writer->writeS32(static_cast<s32>(TextColor.color));
    writer->writeBool(HoverAnimate);
    writer->writeBool(HoverSetTextColor);
    writer->writeS32(static_cast<s32>(HoverTextColor.color));
    writer->writeBool(HoverSetBackgroundColor);
    writer->writeS32(static_cast<s32>(HoverBackgroundColor.color));
    writer->writeBool(HoverShowImage);
}

void CQuelt2DOverlayNode::deserialize(CQueltDeserializer* reader)
{
    readFramePayload(reader);
    DrawText = reader->readBool();
    Alignment = reader->readU8();
    core::stringc text;
    reader->readString(text);
    keepText(text);
    reader->readString(FontDescriptor);
    TextColor = video::SColor(static_cast<u32>(reader->readS32()));
    HoverAnimate = reader->readBool();
    HoverSetTextColor = reader->readBool();
    HoverTextColor = video::SColor(static_cast<u32>(reader->readS32()));
    HoverSetBackgroundColor = reader->readBool();
    HoverBackgroundColor = video::SColor(static_cast<u32>(reader->readS32()));
    HoverShowImage = reader->readBool();
    if (DrawText && Text.size() > 0)
        reloadFont();
}
