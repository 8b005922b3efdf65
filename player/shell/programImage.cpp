#include "player/shell/programImage.h"

#include "player/shell/publishedSection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace tarn;

namespace {

// The ELF identification: the magic, then the class (1: 32-bit, 2: 64-bit) and the byte order
// (1: little-endian).
const char ELF_MAGIC[] = "\x7F" "ELF";
const std::size_t ELF_CLASS_AT = 4;
const std::size_t ELF_BYTE_ORDER_AT = 5;
const u8 ELF_CLASS_32 = 1;
const u8 ELF_CLASS_64 = 2;
const u8 ELF_LITTLE_ENDIAN = 1;

// A section of this type takes no bytes of the file (zero-filled data).
const u32 SECTION_WITHOUT_FILE_BYTES = 8;
const std::size_t SECTION_TYPE_AT = 4;

// Where a header table's place lies in the file header, and where each entry's file range lies.
struct SElfTable
{
    std::size_t OffsetAt;
    std::size_t EntrySizeAt;
    std::size_t CountAt;
    std::size_t EntryOffsetAt;
    std::size_t EntryFileSizeAt;
    // The least entry size that holds those fields.
    std::size_t LeastEntrySize;
    bool Sections;
};

struct SElfLayout
{
    std::size_t HeaderSize;
    std::size_t WordSize;
    SElfTable Segments;
    SElfTable Sections;
};

const SElfLayout ELF_32 = {52, 4, {0x1C, 0x2A, 0x2C, 0x04, 0x10, 32, false}, {0x20, 0x2E, 0x30, 0x10, 0x14, 40, true}};
const SElfLayout ELF_64 = {64, 8, {0x20, 0x36, 0x38, 0x08, 0x20, 56, false}, {0x28, 0x3A, 0x3C, 0x18, 0x20, 64, true}};

u64 readLittleEndian(const u8* bytes, std::size_t at, std::size_t count)
{
    u64 value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | bytes[at + i];
    return value;
}

u64 addWithoutOverflow(u64 a, u64 b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Takes the table and the file ranges of its entries into end; an entry is read only when the
// table lies inside the size bytes. False when its entries are too small for their fields.
bool takeTable(const u8* bytes, std::size_t size, const SElfLayout& layout, const SElfTable& table, u64& end)
{
    const u64 offset = readLittleEndian(bytes, table.OffsetAt, layout.WordSize);
    const u64 entrySize = readLittleEndian(bytes, table.EntrySizeAt, 2);
    const u64 count = readLittleEndian(bytes, table.CountAt, 2);
    if (count == 0)
        return true;
    if (entrySize < table.LeastEntrySize)
        return false;
    const u64 tableEnd = addWithoutOverflow(offset, entrySize * count);
    end = std::max(end, tableEnd);
    if (tableEnd > size)
        return true;
    for (u64 entry = offset; entry < tableEnd; entry += entrySize) {
        const std::size_t at = static_cast<std::size_t>(entry);
        if (table.Sections && readLittleEndian(bytes, at + SECTION_TYPE_AT, 4) == SECTION_WITHOUT_FILE_BYTES)
            continue;
        end = std::max(end, addWithoutOverflow(readLittleEndian(bytes, at + table.EntryOffsetAt, layout.WordSize),
                                               readLittleEndian(bytes, at + table.EntryFileSizeAt, layout.WordSize)));
    }
    return true;
}

const SElfLayout* elfLayoutOf(const u8* bytes, std::size_t size)
{
    if (size < ELF_64.HeaderSize || std::memcmp(bytes, ELF_MAGIC, 4) != 0 || bytes[ELF_BYTE_ORDER_AT] != ELF_LITTLE_ENDIAN)
        return nullptr;
    if (bytes[ELF_CLASS_AT] == ELF_CLASS_32)
        return &ELF_32;
    return bytes[ELF_CLASS_AT] == ELF_CLASS_64 ? &ELF_64 : nullptr;
}

bool elfImageEnd(const u8* bytes, std::size_t size, u64& end)
{
    const SElfLayout* layout = elfLayoutOf(bytes, size);
    if (!layout)
        return false;
    end = layout->HeaderSize;
    return takeTable(bytes, size, *layout, layout->Segments, end) && takeTable(bytes, size, *layout, layout->Sections, end);
}

} // namespace

bool programImageEnd(const u8* bytes, std::size_t size, u64& end)
{
    return elfImageEnd(bytes, size, end) || windowsImageEnd(bytes, size, end);
}
