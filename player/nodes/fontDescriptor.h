// Font descriptors: "#fnt_" followed by six ';'-separated fields: size in points, a display
// name, the face, the style ("italic"), the weight ("bold") and a flag ("true"). The
// overlay's "Font" attribute shows a descriptor without its prefix.
#ifndef PLAYER_NODES_FONT_DESCRIPTOR_H
#define PLAYER_NODES_FONT_DESCRIPTOR_H

#include "engine/core/tarnString.h"

struct SFontDescriptor
{
    // Truncated toward zero; the engine's float syntax, exponents included.
    tarn::s32 Size = 0;
    tarn::core::stringc Name;
    tarn::core::stringc Face;
    tarn::core::stringc Style;
    tarn::core::stringc Weight;
    bool Flag = false;

    // The style and weight compared without regard to ASCII case.
    bool isItalic() const;
    bool isBold() const;
};

// Trimmed of " \t\n\r", without a leading "#fnt_".
tarn::core::stringc fontDescriptorToAttributeText(const tarn::c8* descriptor);
// "#fnt_" + text, trimmed of " \t\n\r".
tarn::core::stringc fontDescriptorFromAttributeText(const tarn::c8* text);
// Each field trimmed; false when one of the five separators is missing (the fields read
// before it keep their new values).
bool parseFontDescriptor(const tarn::c8* descriptor, SFontDescriptor& out);

#endif // PLAYER_NODES_FONT_DESCRIPTOR_H
