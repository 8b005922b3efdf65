// A rectangle drawn over the rendered scene ("q2do"): an optional filled background, an
// image stretched or fitted with its aspect ratio, and a text in a system font, with hover
// effects while the mouse pointer is over it. Its place is given in viewport pixels or in
// fractions of the viewport; its 3D transformation plays no part in drawing.
#ifndef PLAYER_NODES_C_QUELT_2D_OVERLAY_NODE_H
#define PLAYER_NODES_C_QUELT_2D_OVERLAY_NODE_H

#include "engine/core/dimension2d.h"
#include "engine/core/rect.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/SColor.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace gui {
class ICursorControl;
class CGUIFont;
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace tarn

// The overlay's rectangle in viewport pixels.
struct SOverlayPixelRect
{
    tarn::s32 PosX, PosY, Width, Height;
};

// The overlay's rectangle in fractions of the viewport's width (X) and height (Y).
struct SOverlayRelativeRect
{
    tarn::f32 PosX, PosY, Width, Height;
};

// The multiline layout keeps this much of the overlay's width free.
const tarn::s32 OVERLAY_MULTILINE_MARGIN = 6;

enum E_OVERLAY_TEXT_ALIGNMENT
{
    EOTA_TOP_LEFT = 0,
    EOTA_CENTER = 1,
    EOTA_MULTILINE = 2
};

class CQuelt2DOverlayNode : public tarn::scene::ISceneNode, public IQueltSerializationSupport
{
public:
    // gui (not grabbed) gives the built-in font and loads system fonts; cursorControl
    // (grabbed) serves the hover test. Either may be null.
    CQuelt2DOverlayNode(tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* manager, tarn::s32 id,
                        tarn::gui::IGUIEnvironment* gui, tarn::gui::ICursorControl* cursorControl,
                        const tarn::core::vector3df& position);
    ~CQuelt2DOverlayNode() override;

    void setImage(tarn::video::ITexture* texture);
    void setHoverImage(tarn::video::ITexture* texture);
    tarn::video::ITexture* getImage() const { return Image; }
    tarn::video::ITexture* getHoverImage() const { return HoverImage; }
    // Null changes nothing; the next frame draws the new text.
    void setText(const tarn::c8* text);
    const tarn::core::stringc& getText() const { return Text; }
    tarn::gui::IGUIFont* getFont() const { return Font; }
    const tarn::core::stringc& getFontDescriptor() const { return FontDescriptor; }
    tarn::video::SColor getBackgroundColor() const { return BackgroundColor; }
    tarn::s32 getAlignment() const { return Alignment; }
    bool isUsingAbsolutePosition() const { return UseAbsolutePosition; }
    // The lines of the last multiline layout, as far as the rectangle shows them.
    const tarn::core::array<tarn::core::stringw>& getLines() const { return Lines; }

    // Upper left and lower right in viewport pixels (the viewport's origin not added), or
    // scaled to the screen size when scaleToScreen is set.
    tarn::core::rect<tarn::s32> getScreenRectangle(bool scaleToScreen) const;

    // Asks the font manager for the font of the descriptor when there is a GUI environment
    // and text is drawn; a font that cannot be made keeps the current one.
    void reloadFont();

    void onRegisterSceneNode() override;
    void render() override;
    const tarn::core::aabbox3df& getBoundingBox() const override { return Box; }
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Nothing is written in the engine form; reading ignores the options.
    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // What render draws below the text, for the on-screen input control too.
    struct SFrame
    {
        tarn::core::rect<tarn::s32> Scaled;
        tarn::core::rect<tarn::s32> Plain;
        bool Hovered;
        // The texture drawn and the rectangle it went into; null when none was drawn.
        tarn::video::ITexture* DrawnImage;
        tarn::core::rect<tarn::s32> ImageRect;
    };

    // The background and the image.
    SFrame drawFrame(tarn::video::IVideoDriver* driver);
    // The overlay's settings (not the text caches) from source, grabbing its textures and font.
    void copyOverlayMembers(const CQuelt2DOverlayNode& source);

    // The payload's leading fields up to the aspect-ratio flag, shared with the on-screen
    // input control.
    void writeFramePayload(CQueltSerializer* writer) const;
    void readFramePayload(CQueltDeserializer* reader);

    // "Position Mode" with the pixel or percent values.
    void writePositionAttributes(tarn::io::IAttributes* out) const;
    void readPositionAttributes(tarn::io::IAttributes* in);
    // "Draw Background", and "Background Color" and "Alpha" while it is on.
    void writeBackgroundAttributes(tarn::io::IAttributes* out) const;
    void readBackgroundAttributes(tarn::io::IAttributes* in);

    tarn::gui::IGUIEnvironment* GUIEnvironment;
    tarn::gui::ICursorControl* CursorControl;
    tarn::core::aabbox3df Box;
    bool UseAbsolutePosition;
    SOverlayPixelRect PixelRect;
    SOverlayRelativeRect RelativeRect;
    bool DrawBackground;
    tarn::video::SColor BackgroundColor;
    tarn::video::ITexture* Image;
    tarn::video::ITexture* HoverImage;
    bool KeepAspectRatio;
    bool DrawText;
    tarn::s32 Alignment;
    tarn::core::stringc Text;
    tarn::core::stringc FontDescriptor;
    tarn::video::SColor TextColor;
    tarn::gui::IGUIFont* Font;
    bool HoverAnimate;
    bool HoverSetTextColor;
    tarn::video::SColor HoverTextColor;
    bool HoverSetBackgroundColor;
    tarn::video::SColor HoverBackgroundColor;
    bool HoverShowImage;

private:
    bool isHovered(const tarn::core::rect<tarn::s32>& scaled) const;
    void drawImage(tarn::video::IVideoDriver* driver, SFrame& frame) const;
    void drawText(tarn::video::IVideoDriver* driver, const SFrame& frame);
    void drawLines(const tarn::core::rect<tarn::s32>& plain, tarn::video::SColor colour);
    void drawOneLine(const tarn::core::rect<tarn::s32>& plain, tarn::video::SColor colour);
    void placeShownLine(tarn::gui::CGUIFont& font, const tarn::core::rect<tarn::s32>& plain, bool centred);
    bool takeShownLine();
    // Takes the text (which it leaves empty) and its wide form.
    void keepText(tarn::core::stringc& text);
    void measureBreak(const tarn::core::rect<tarn::s32>& plain);
    void breakLines(const tarn::core::rect<tarn::s32>& plain);
    template <typename TTake>
    void takeShownRuns(const tarn::core::rect<tarn::s32>& plain, const TTake& take) const;
    tarn::core::stringw shownText(const tarn::core::rect<tarn::s32>& plain) const;
    void dropLinesBeforeWideWords();
    void setFont(tarn::gui::IGUIFont* font);
    void writeTextAttributes(tarn::io::IAttributes* out) const;
    void readTextAttributes(tarn::io::IAttributes* in);
    void readDrawnTextAttributes(tarn::io::IAttributes* in);
    void writeHoverAttributes(tarn::io::IAttributes* out) const;
    void readHoverAttributes(tarn::io::IAttributes* in);

    // Text in wide characters, made whenever Text is set.
    tarn::core::stringw WideText;
    // The lines are broken anew when the text or the font changed since, or the rectangle's
    // size differs: it bounds how much of the text is broken, BreakLength characters. Breaking
    // waits while the node's owner has no room for what it takes.
    tarn::core::dimension2d<tarn::s32> LastBreakSize;
    bool LinesStale;
    bool LinesBroken;
    tarn::u32 BreakLength;
    tarn::core::array<tarn::core::stringw> Lines;
    tarn::core::array<tarn::s32> LineHeights;
    // Of a text drawn on one line (centred or from the upper left), the characters that reach
    // into the rectangle (from ShownFirst up to ShownEnd, taken into ShownLine once there is
    // room), and where the pen starts them from its upper left corner; placed anew when the
    // text or the font changed since, or the rectangle's size or the alignment differs.
    tarn::core::stringw ShownLine;
    tarn::u32 ShownFirst;
    tarn::u32 ShownEnd;
    tarn::core::position2d<tarn::s64> ShownLinePen;
    tarn::core::dimension2d<tarn::s32> LastPlaceSize;
    bool LastPlaceCentred;
    bool ShownLineStale;
    bool ShownLineTaken;
};

#endif // PLAYER_NODES_C_QUELT_2D_OVERLAY_NODE_H
