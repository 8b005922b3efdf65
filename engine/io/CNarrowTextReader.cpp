#include "engine/io/CNarrowTextReader.h"

#include "engine/io/IReadFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tarn {
namespace io {

namespace {

struct SByteOrderMark
{
    u8 Bytes[4];
    u32 Length;   // bytes of the mark
    u32 UnitSize; // bytes per character
    bool BigEndian;
};

// Tested in this order against the file's first four bytes, zero bytes standing in for those
// a shorter file lacks: the UTF-32 little-endian mark begins with the UTF-16 one.
const SByteOrderMark BYTE_ORDER_MARKS[] = {
    {{0xFF, 0xFE, 0x00, 0x00}, 4, 4, false},
    {{0x00, 0x00, 0xFE, 0xFF}, 4, 4, true},
    {{0xFF, 0xFE}, 2, 2, false},
    {{0xFE, 0xFF}, 2, 2, true},
    {{0xEF, 0xBB, 0xBF}, 3, 1, false},
};

const SByteOrderMark NO_MARK = {{0}, 0, 1, false};

const u32 PIECE_BYTES = 64 * 1024;

const SByteOrderMark& markOf(const u8 (&start)[4])
{
    for (const SByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (std::memcmp(start, mark.Bytes, mark.Length) == 0)
            return mark;
    }
    return NO_MARK;
}

// Narrows the bytes of whole characters as they come, and stops at the first zero character
// or once the text has room for no more (a file that grows as it is read).
class CNarrowing
{
public:
    CNarrowing(c8* text, u32 room, u32 unitSize, bool bigEndian)
        : Text(text), Room(room), UnitSize(unitSize), LowByte(bigEndian ? unitSize - 1 : 0)
    {
    }

    // False once the text has ended.
    bool add(const u8* bytes, u32 count)
    {
        for (u32 i = 0; i < count && !Ended; ++i) {
            Unit[Filled++] = bytes[i];
            if (Filled == UnitSize)
                takeUnit();
        }
        return !Ended;
    }

    // A last incomplete character is completed with zero bytes.
    s32 finish()
    {
        if (Filled > 0 && !Ended) {
            std::fill(Unit + Filled, Unit + UnitSize, 0);
            takeUnit();
        }
        return static_cast<s32>(Length);
    }

private:
    void takeUnit()
    {
        Filled = 0;
        const c8 character = static_cast<c8>(Unit[LowByte]);
        Ended = character == 0 || Length == Room;
        if (!Ended)
            Text[Length++] = character;
    }

    c8* Text;
    const u32 Room;
    u32 Length = 0;
    u8 Unit[4] = {};
    u32 Filled = 0;
    const u32 UnitSize;
    const u32 LowByte;
    bool Ended = false;
};

} // namespace

CNarrowTextReader::CNarrowTextReader(IReadFile* file)
    : File(file), BytesLeft(0), Start(), StartBytes(0), MarkLength(0), UnitSize(1), BigEndian(false), MaxLength(0)
{
    const u32 size = static_cast<u32>(std::max<s32>(file->getSize(), 0));
    const u32 wanted = std::min<u32>(size, sizeof(Start));
    while (StartBytes < wanted) {
        const s32 read = file->read(Start + StartBytes, wanted - StartBytes);
        if (read <= 0)
            break;
        StartBytes += static_cast<u32>(read);
    }
    if (StartBytes == 0)
        return;
    BytesLeft = size - StartBytes;
    const SByteOrderMark& mark = markOf(Start);
    MarkLength = mark.Length;
    UnitSize = mark.UnitSize;
    BigEndian = mark.BigEndian;
    const u32 textBytes = size > MarkLength ? size - MarkLength : 0;
    MaxLength = textBytes / UnitSize + (textBytes % UnitSize != 0 ? 1 : 0);
}

s32 CNarrowTextReader::read(c8* text)
{
    if (StartBytes == 0)
        return -1;
    CNarrowing narrowing(text, MaxLength, UnitSize, BigEndian);
    bool going = StartBytes <= MarkLength || narrowing.add(Start + MarkLength, StartBytes - MarkLength);
    std::vector<u8> piece(std::min(BytesLeft, PIECE_BYTES));
    while (going && BytesLeft > 0) {
        const u32 wanted = std::min<u32>(BytesLeft, static_cast<u32>(piece.size()));
        const s32 read = File->read(piece.data(), wanted);
        if (read <= 0)
            break;
        const u32 got = std::min<u32>(static_cast<u32>(read), wanted);
        BytesLeft -= got;
        going = narrowing.add(piece.data(), got);
    }
    BytesLeft = 0;
    StartBytes = 0;
    return narrowing.finish();
}

} // namespace io
} // namespace tarn
