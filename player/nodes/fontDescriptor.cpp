#include "player/nodes/fontDescriptor.h"

#include "engine/core/numberParsing.h"
#include "engine/core/tarnMath.h"

using namespace tarn;

namespace {

const c8 DESCRIPTOR_PREFIX[] = "#fnt_";
const u32 DESCRIPTOR_PREFIX_LENGTH = sizeof(DESCRIPTOR_PREFIX) - 1;
const core::stringc WHITESPACE(" \t\n\r");

core::stringc trimmed(core::stringc text)
{
    return text.trim(WHITESPACE);
}

// The field of text from start up to the next ';' (trimmed); start moves behind the ';'.
// False when there is none.
bool takeField(const core::stringc& text, u32& start, core::stringc& field)
{
    const s32 separator = text.findNext(';', start);
    if (separator < 0)
        return false;
    field = trimmed(text.subString(start, separator - static_cast<s32>(start)));
    start = static_cast<u32>(separator) + 1;
    return true;
}

} // namespace

bool SFontDescriptor::isItalic() const
{
    return Style.equalsIgnoreCase("italic");
}

bool SFontDescriptor::isBold() const
{
    return Weight.equalsIgnoreCase("bold");
}

core::stringc fontDescriptorToAttributeText(const c8* descriptor)
{
    const core::stringc text = trimmed(descriptor);
    if (text.subString(0, DESCRIPTOR_PREFIX_LENGTH) == DESCRIPTOR_PREFIX)
        return text.subString(DESCRIPTOR_PREFIX_LENGTH, static_cast<s32>(text.size()));
    return text;
}

core::stringc fontDescriptorFromAttributeText(const c8* text)
{
    core::stringc descriptor(DESCRIPTOR_PREFIX);
    descriptor += text;
    return trimmed(descriptor);
}

bool parseFontDescriptor(const c8* descriptor, SFontDescriptor& out)
{
    const core::stringc text = fontDescriptorToAttributeText(descriptor);
    u32 start = 0;
    core::stringc size;
    if (!takeField(text, start, size))
        return false;
    out.Size = core::truncateToS32(core::parseFloat(size.c_str()));
    if (!takeField(text, start, out.Name) || !takeField(text, start, out.Face) || !takeField(text, start, out.Style)
        || !takeField(text, start, out.Weight))
        return false;
    out.Flag = trimmed(text.subString(start, static_cast<s32>(text.size()))).equalsIgnoreCase("true");
    return true;
}
