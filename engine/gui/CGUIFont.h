// The bitmap font: glyphs are sprites of a sprite bank, loaded from an image whose glyph
// boxes are marked by corner pixels (the image font) or from an XML description.
#ifndef TARN_GUI_C_GUI_FONT_H
#define TARN_GUI_C_GUI_FONT_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnMap.h"
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/io/ITarnXMLReader.h"

#include <vector>

namespace tarn {
namespace io {
class IReadFile;
}
namespace video {
class IImage;
class IVideoDriver;
} // namespace video
namespace gui {

class IGUIEnvironment;
class CGUIFont;

// A run of characters: First up to, not including, End.
struct SCharacterRun
{
    u16 First;
    u32 End;
};

// Makes the glyphs that a font does not hold yet as their characters are first asked for.
class IGUIFontGlyphSource : public virtual IReferenceCounted
{
public:
    // Adds to the font the glyphs of a run of characters that holds character (images loaded
    // at their first character); the run it answered for, whether it made it or not.
    virtual SCharacterRun makeGlyphs(CGUIFont& font, wchar_t character) = 0;
};

class CGUIFont : public IGUIFontBitmap
{
public:
    // Takes the environment's driver and asks it for an empty sprite bank named fileName.
    CGUIFont(IGUIEnvironment* environment, const c8* fileName);
    ~CGUIFont() override;

    bool load(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml);
    // An image font: every image loaded adds its glyphs as the characters after those the
    // font has, drawn from a texture of its own.
    bool load(io::IReadFile* file);
    // An image whose glyphs are the characters from firstCharacter on.
    bool load(io::IReadFile* file, wchar_t firstCharacter);
    bool load(const c8* fileName);
    // The characters of the run that the font does not hold are made by the source when
    // first drawn, measured or looked up, each asked for once; the font keeps the source
    // until it has asked for them all. Null forgets the run.
    void setGlyphSource(IGUIFontGlyphSource* source, SCharacterRun characters);
    // Sets the underhang and overhang of the character's own area; nothing for a character
    // the font does not map.
    void setHangs(wchar_t character, s32 underhang, s32 overhang);
    // Lines lie lineHeight pixels apart and every glyph is drawn glyphTop pixels below its
    // line's top (above it when negative), so that glyphs taller than a line overhang it.
    // Loading sets the greatest glyph height and 0.
    void setLineLayout(s32 lineHeight, s32 glyphTop);

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = nullptr) override;

    // The characters of length of a one-line text drawn with the pen starting at x (line
    // breaks drawn as glyphs, as draw draws them) whose glyphs reach into the columns from
    // left up to right: First up to End, the pen at x = PenX before First. Drawing that run
    // from PenX draws what the whole text draws in those columns; none has End 0. A bank of
    // another class is not measured: the whole text.
    struct SDrawnRun
    {
        u32 First;
        u32 End;
        s64 PenX;
    };
    SDrawnRun getDrawnRun(const wchar_t* text, u32 length, s64 x, s32 left, s32 right);
    core::dimension2d<s32> getDimension(const wchar_t* text) const override;
    s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const override;
    E_GUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
    void setKerningWidth(s32 kerning) override
    {
        GlobalKerningWidth = kerning;
        ++LayoutChanges;
    }
    void setKerningHeight(s32 kerning) override { GlobalKerningHeight = kerning; }
    s32 getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const override;
    s32 getKerningHeight() const override { return GlobalKerningHeight; }
    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    u32 getSpriteNoFromChar(const wchar_t* c) const override;
    s32 getGlyphTop() const override { return GlyphTop; }

private:
    struct SFontArea
    {
        s32 underhang;
        s32 overhang;
        s32 width;
        u32 spriteNo;
    };

    // What the glyphs of a line are worked out against, read when the line starts: the
    // global kerning width and the drawer of the sprite bank when the bank is of this
    // library's class (else null).
    struct SLine
    {
        s64 Kerning;
        const CGUISpriteBank::CFrameDrawer* Drawer;
    };

    // A glyph as drawn: the pen moves by Underhang before it and by Advance (width, overhang
    // and kerning) after it. Texture and Rectangle are the first frame of its sprite in a bank
    // of this library's class (a copy of the rectangle, so that no change of the bank leaves
    // it dangling), the texture null when the sprite draws nothing.
    struct SGlyph
    {
        s32 Underhang;
        u32 SpriteNo;
        s64 Advance;
        video::ITexture* Texture;
        core::rect<s32> Rectangle;
    };

    CGUIFont(const CGUIFont&) = delete;
    CGUIFont& operator=(const CGUIFont&) = delete;

    // The area of a character; null only for a font without areas.
    const SFontArea* areaOf(wchar_t c) const;
    // The area of a character of a font with areas.
    const SFontArea& loadedAreaOf(wchar_t c) const;
    // The character's area index in the map, else the wrong-character area.
    u32 mappedAreaOf(u16 character) const;
    // A number that changes whenever what glyphs are worked out from may have changed: the
    // areas, the global kerning width, and the sprite bank when it is of this library's class.
    u64 glyphState() const;
    // Works out the glyph of an area on a line.
    static void workOutGlyph(const SFontArea& area, const SLine& line, SGlyph& glyph);
    // Works out the glyphs of the characters below TableSize again when the glyph state has
    // changed since they were.
    void updateLowGlyphs(const SLine& line);
    // The glyph of a character on a line (the font must have areas, and the low glyphs be
    // up to date): one below TableSize from the table, any other one worked out into highGlyph.
    const SGlyph& glyphOnLine(wchar_t c, const SLine& line, SGlyph& highGlyph) const;
    // Walks the characters of text as glyphs of a line, the pen starting at x:
    // drawGlyph(glyph, pen x) for every glyph whose pen is in the coordinate range.
    template <typename TDrawGlyph>
    void drawGlyphs(const wchar_t* text, s64 x, const CGUISpriteBank::CFrameDrawer* drawer,
                    const TDrawGlyph& drawGlyph);
    // Draw the glyphs of text on the line y, the pen starting at x: from the glyphs' own
    // textures and rectangles when the bank is of this library's class, else through the
    // bank's draw2DSprite.
    void drawWithOwnBank(const wchar_t* text, s64 x, s32 y, const core::rect<s32>* clip, video::SColor color);
    void drawWithBank(const wchar_t* text, s64 x, s32 y, const core::rect<s32>* clip, video::SColor color);
    // Maps a character to an area unless it is mapped already.
    void mapCharacter(u16 character, s32 area);
    // A glyph's advance: underhang + width + overhang, plus the global kerning when asked.
    s64 advanceOf(wchar_t c, bool withKerning) const;

    // The clip widened by what glyphs reach above a line whose top lies inside it and below a
    // line whose bottom does, so that a line inside its clip shows its glyphs whole.
    core::rect<s32> clipWithOverhang(const core::rect<s32>& clip, s32 lineTop) const;
    bool loadTexture(video::IImage* image, const c8* name, u32 firstCharacter);
    // Turns the marker pixels into glyph boxes on the texture of that number in the bank;
    // the number of glyphs found.
    u32 scanImage(video::IImage* image, u32 texture);
    template <typename TPixels>
    u32 scanPixels(void* pixels, u32 pitch, const core::dimension2d<s32>& size, u32 texture);
    void closeGlyph(s32 x, s32 y, u32 rectangle, u32 texture);
    void readTextureElement(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml, bool& ok);
    void readCharacterElement(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml);
    // Fills the table of low characters from the map and the areas.
    void copyLowCharacterAreas();
    void finishLoading();
    // Whether the glyph source is still to be asked for the character.
    bool isMissing(wchar_t c) const;
    // Asks the glyph source for the character, or the characters of text, that are missing.
    // Making glyphs fills a cache: to callers, measuring stays const.
    void makeMissingGlyph(const wchar_t* c) const;
    void makeMissingGlyphs(const wchar_t* text) const;
    void makeGlyphs(wchar_t c);
    // The characters of the run are no longer missing.
    void settle(u32 first, u32 end);

    // Characters below this are looked up in a table, the others in the map.
    static const u32 TableSize = 256;

    core::array<SFontArea> Areas;
    core::map<u16, s32> CharacterMap;
    // A copy of the area of each character below TableSize, made when loading ends: its
    // entry in the map, else the wrong-character area.
    SFontArea LowCharacterAreas[TableSize];
    // The glyphs of the characters below TableSize, worked out in the glyph state
    // LowGlyphsState.
    SGlyph LowGlyphs[TableSize];
    u64 LowGlyphsState;
    // Counts the changes of the areas and the global kerning width, the construction as the
    // first, so that the glyph state is never the 0 of glyphs not worked out yet.
    u64 LayoutChanges;
    video::IVideoDriver* Driver;
    IGUISpriteBank* SpriteBank;
    // The sprite bank when it is of this library's class, whose arrays a draw reads once;
    // null otherwise.
    CGUISpriteBank* OwnSpriteBank;
    IGUIEnvironment* Environment;
    u32 WrongCharacter;
    // The character the next glyph that an image closes maps to.
    u32 NextCharacter;
    // The characters from MissingFirst on that the glyph source is to make (one flag each),
    // MissingCount of them still missing.
    IGUIFontGlyphSource* GlyphSource;
    std::vector<bool> Missing;
    u32 MissingFirst;
    u32 MissingCount;
    // Where lines and glyphs lie, see setLineLayout.
    s32 LineHeight;
    s32 GlyphTop;
    // The tallest glyph's height.
    s32 GlyphHeight;
    s32 GlobalKerningWidth;
    s32 GlobalKerningHeight;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_FONT_H
