// A font whose glyphs are sprites of a sprite bank.
#ifndef TARN_GUI_I_GUI_FONT_BITMAP_H
#define TARN_GUI_I_GUI_FONT_BITMAP_H

#include "engine/gui/IGUIFont.h"

namespace tarn {
namespace gui {

class IGUISpriteBank;

class IGUIFontBitmap : public IGUIFont
{
public:
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    virtual u32 getSpriteNoFromChar(const wchar_t* c) const = 0;
    // How far below its line's top a glyph's sprite stands (above it when negative).
    virtual s32 getGlyphTop() const { return 0; }
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_FONT_BITMAP_H
