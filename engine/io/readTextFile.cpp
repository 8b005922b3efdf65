#include "engine/io/readTextFile.h"

#include "engine/io/IReadFile.h"

#include <cstring>
#include <vector>

namespace tarn {
namespace io {

namespace {

struct SByteOrderMark
{
    u8 Bytes[4];
    u32 Length;      // bytes of the mark
    u32 UnitSize;    // bytes per character
    bool BigEndian;
};

// Tested in this order: the UTF-32 little-endian mark begins with the UTF-16 one.
const SByteOrderMark BYTE_ORDER_MARKS[] = {
    { { 0xFF, 0xFE, 0x00, 0x00 }, 4, 4, false },
    { { 0x00, 0x00, 0xFE, 0xFF }, 4, 4, true },
    { { 0xFF, 0xFE }, 2, 2, false },
    { { 0xFE, 0xFF }, 2, 2, true },
    { { 0xEF, 0xBB, 0xBF }, 3, 1, false },
};

const SByteOrderMark NO_MARK = { { 0 }, 0, 1, false };

const u32 ZERO_PADDING = 4;

const SByteOrderMark& markOf(const std::vector<u8>& data)
{
    for (const SByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (std::memcmp(data.data(), mark.Bytes, mark.Length) == 0)
            return mark;
    }
    return NO_MARK;
}

u32 unitAt(const u8* bytes, const SByteOrderMark& mark)
{
    u32 value = 0;
    for (u32 i = 0; i < mark.UnitSize; ++i) {
        const u32 byteIndex = mark.BigEndian ? i : mark.UnitSize - 1 - i;
        value = (value << 8) | bytes[byteIndex];
    }
    return value;
}

// The low byte of every character after the mark, up to the first zero low byte.
// data ends with ZERO_PADDING zero bytes, so text always meets a zero character.
core::stringc narrowText(const std::vector<u8>& data, const SByteOrderMark& mark)
{
    std::vector<c8> text;
    text.reserve(data.size() / mark.UnitSize);
    for (u32 pos = mark.Length; pos + mark.UnitSize <= data.size(); pos += mark.UnitSize) {
        // The narrowed character decides: U+0100 becomes a zero and ends the text.
        const c8 character = static_cast<c8>(unitAt(data.data() + pos, mark) & 0xFF);
        if (character == 0)
            break;
        text.push_back(character);
    }
    return core::stringc(text.data(), static_cast<u32>(text.size()));
}

} // namespace

bool readTextFileNarrow(const wchar_t* fileName, core::stringc& out)
{
    IReadFile* file = createReadFile(fileName);
    if (!file)
        return false;
    const bool read = readTextFileNarrow(file, out);
    file->drop();
    return read;
}

bool readTextFileNarrow(IReadFile* file, core::stringc& out)
{
    const s32 size = file->getSize();
    std::vector<u8> data(static_cast<u32>(size) + ZERO_PADDING, 0);
    const s32 bytesRead = size > 0 ? file->read(data.data(), static_cast<u32>(size)) : 0;
    if (bytesRead <= 0)
        return false;

    data.resize(static_cast<u32>(bytesRead) + ZERO_PADDING);
    out = narrowText(data, markOf(data));
    return true;
}

} // namespace io
} // namespace tarn
