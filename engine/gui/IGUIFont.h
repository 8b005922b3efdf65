// A font that draws and measures text.
#ifndef TARN_GUI_I_GUI_FONT_H
#define TARN_GUI_I_GUI_FONT_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/rect.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

enum E_GUI_FONT_TYPE : s32
{
    EGFT_BITMAP = 0,
    EGFT_VECTOR,
    EGFT_OS,
    EGFT_CUSTOM
};

class IGUIFont : public virtual IReferenceCounted
{
public:
    // Line breaks are not interpreted: every character is drawn through its glyph.
    virtual void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color,
                      bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
    // Carriage returns and line feeds end lines here.
    virtual core::dimension2d<s32> getDimension(const wchar_t* text) const = 0;
    // Index of the character at pixel x, -1 when the text ends first.
    virtual s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const = 0;
    virtual E_GUI_FONT_TYPE getType() const = 0;
    virtual void setKerningWidth(s32 kerning) = 0;
    virtual void setKerningHeight(s32 kerning) = 0;
    virtual s32 getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const = 0;
    virtual s32 getKerningHeight() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_FONT_H
