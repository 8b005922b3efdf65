#include "player/shell/publishedSection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace tarn;

namespace {

// Where the headers' fields lie: the offset of the new header is at 0x3C of the old one; the
// signature "PE\0\0" is followed by the file header, the optional header and the section
// table. The fields read here lie at the same offsets in 32-bit and 64-bit programs.
const std::size_t NEW_HEADER_OFFSET_AT = 0x3C;
const u32 NEW_HEADER_SIGNATURE = 0x00004550;
const std::size_t SIGNATURE_SIZE = 4;
const std::size_t FILE_HEADER_SIZE = 20;
const std::size_t SECTION_COUNT_AT = 2;
const std::size_t OPTIONAL_HEADER_SIZE_AT = 16;
const u16 OPTIONAL_HEADER_MAGIC_32 = 0x10B;
const u16 OPTIONAL_HEADER_MAGIC_64 = 0x20B;
const std::size_t INITIALIZED_DATA_SIZE_AT = 8;
const std::size_t SECTION_ALIGNMENT_AT = 32;
const std::size_t FILE_ALIGNMENT_AT = 36;
const std::size_t IMAGE_SIZE_AT = 56;
const std::size_t HEADERS_SIZE_AT = 60;
const std::size_t OPTIONAL_HEADER_FIELDS_READ = 64;

// A section header: its name, then these fields.
const std::size_t SECTION_HEADER_SIZE = 40;
const std::size_t SECTION_NAME_SIZE = 8;
const std::size_t VIRTUAL_SIZE_AT = 8;
const std::size_t VIRTUAL_ADDRESS_AT = 12;
const std::size_t RAW_SIZE_AT = 16;
const std::size_t RAW_POINTER_AT = 20;
const std::size_t CHARACTERISTICS_AT = 36;
// Initialized data, readable.
const u32 PUBLISHED_SECTION_CHARACTERISTICS = 0x00000040 | 0x40000000;

// The smallest file alignment a Windows program may have.
const u32 LEAST_FILE_ALIGNMENT = 512;

struct SHeaders
{
    std::size_t FileHeader;
    std::size_t OptionalHeader;
    std::size_t SectionTable;
    u16 SectionCount;
    u32 SectionAlignment;
    u32 FileAlignment;
    u32 ImageSize;
    u32 HeadersSize;
};

u16 readU16(const u8* bytes, std::size_t at)
{
    return static_cast<u16>(bytes[at] | bytes[at + 1] << 8);
}

u32 readU32(const u8* bytes, std::size_t at)
{
    return static_cast<u32>(readU16(bytes, at)) | static_cast<u32>(readU16(bytes, at + 2)) << 16;
}

void writeU16(std::vector<char>& bytes, std::size_t at, u16 value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void writeU32(std::vector<char>& bytes, std::size_t at, u32 value)
{
    writeU16(bytes, at, static_cast<u16>(value & 0xFFFF));
    writeU16(bytes, at + 2, static_cast<u16>(value >> 16));
}

const u8* bytesOf(const std::vector<char>& program)
{
    return reinterpret_cast<const u8*>(program.data());
}

// The headers of a Windows program whose section table lies inside the size bytes; false for
// anything else.
bool readHeaders(const u8* image, std::size_t size, SHeaders& headers)
{
    if (size < NEW_HEADER_OFFSET_AT + 4 || image[0] != 'M' || image[1] != 'Z')
        return false;
    const std::size_t newHeader = readU32(image, NEW_HEADER_OFFSET_AT);
    if (newHeader > size || size - newHeader < SIGNATURE_SIZE + FILE_HEADER_SIZE + OPTIONAL_HEADER_FIELDS_READ
        || readU32(image, newHeader) != NEW_HEADER_SIGNATURE)
        return false;
    headers.FileHeader = newHeader + SIGNATURE_SIZE;
    headers.OptionalHeader = headers.FileHeader + FILE_HEADER_SIZE;
    const u16 magic = readU16(image, headers.OptionalHeader);
    const u16 optionalSize = readU16(image, headers.FileHeader + OPTIONAL_HEADER_SIZE_AT);
    if ((magic != OPTIONAL_HEADER_MAGIC_32 && magic != OPTIONAL_HEADER_MAGIC_64) || optionalSize < OPTIONAL_HEADER_FIELDS_READ)
        return false;
    headers.SectionTable = headers.OptionalHeader + optionalSize;
    headers.SectionCount = readU16(image, headers.FileHeader + SECTION_COUNT_AT);
    if (headers.SectionTable > size || (size - headers.SectionTable) / SECTION_HEADER_SIZE < headers.SectionCount)
        return false;
    headers.SectionAlignment = readU32(image, headers.OptionalHeader + SECTION_ALIGNMENT_AT);
    headers.FileAlignment = readU32(image, headers.OptionalHeader + FILE_ALIGNMENT_AT);
    headers.ImageSize = readU32(image, headers.OptionalHeader + IMAGE_SIZE_AT);
    headers.HeadersSize = readU32(image, headers.OptionalHeader + HEADERS_SIZE_AT);
    return true;
}

std::size_t sectionHeaderAt(const SHeaders& headers, std::size_t index)
{
    return headers.SectionTable + index * SECTION_HEADER_SIZE;
}

bool isPublishedSection(const u8* image, std::size_t header)
{
    char name[SECTION_NAME_SIZE] = {};
    std::memcpy(name, PUBLISHED_SECTION_NAME, sizeof(PUBLISHED_SECTION_NAME));
    return std::memcmp(image + header, name, SECTION_NAME_SIZE) == 0;
}

bool isPowerOfTwo(u32 value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

u64 alignUp(u64 value, u32 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Why the headers cannot take the section, or empty when they can.
std::string refuseSection(const std::vector<char>& program, const SHeaders& headers)
{
    const u32 fileAlignment = headers.FileAlignment;
    if (!isPowerOfTwo(fileAlignment) || fileAlignment < LEAST_FILE_ALIGNMENT || !isPowerOfTwo(headers.SectionAlignment)
        || headers.SectionAlignment < fileAlignment || headers.ImageSize % headers.SectionAlignment != 0)
        return "its headers give no valid alignment or image size";
    const std::size_t newHeader = sectionHeaderAt(headers, headers.SectionCount);
    const std::size_t headerEnd = newHeader + SECTION_HEADER_SIZE;
    if (headerEnd > headers.HeadersSize || headerEnd > program.size()
        || std::any_of(program.begin() + static_cast<std::ptrdiff_t>(newHeader),
                       program.begin() + static_cast<std::ptrdiff_t>(headerEnd), [](char c) { return c != 0; }))
        return "its headers have no room for one more section";
    return "";
}

} // namespace

bool isWindowsProgram(const std::vector<char>& program)
{
    return program.size() >= 2 && program[0] == 'M' && program[1] == 'Z';
}

bool findPublishedSection(const u8* image, std::size_t size, SPublishedSection& section)
{
    SHeaders headers;
    if (!readHeaders(image, size, headers))
        return false;
    for (std::size_t i = 0; i < headers.SectionCount; ++i) {
        const std::size_t header = sectionHeaderAt(headers, i);
        if (!isPublishedSection(image, header))
            continue;
        section.VirtualAddress = readU32(image, header + VIRTUAL_ADDRESS_AT);
        section.Size = readU32(image, header + RAW_SIZE_AT);
        section.FileOffset = readU32(image, header + RAW_POINTER_AT);
        return readU32(image, header + VIRTUAL_SIZE_AT) == section.Size && section.VirtualAddress <= size
            && section.Size <= size - section.VirtualAddress
            && section.Size <= UINT32_MAX - section.FileOffset;
    }
    return false;
}

bool addPublishedSection(std::vector<char>& program, u64 appendedSize, std::string& error)
{
    SHeaders headers;
    if (!readHeaders(bytesOf(program), program.size(), headers)) {
        error = "its headers are not those of a Windows program";
        return false;
    }
    error = refuseSection(program, headers);
    if (!error.empty())
        return false;
    const u64 start = alignUp(program.size(), headers.FileAlignment);
    const u64 size = alignUp(appendedSize, headers.FileAlignment);
    const u64 imageSize = headers.ImageSize + alignUp(size, headers.SectionAlignment);
    if (start + size > UINT32_MAX || imageSize > UINT32_MAX) {
        error = "the program and the document do not fit a Windows program's 32-bit sizes";
        return false;
    }
    const std::size_t header = sectionHeaderAt(headers, headers.SectionCount);
    std::memcpy(&program[header], PUBLISHED_SECTION_NAME, sizeof(PUBLISHED_SECTION_NAME));
    writeU32(program, header + VIRTUAL_SIZE_AT, static_cast<u32>(size));
    writeU32(program, header + VIRTUAL_ADDRESS_AT, headers.ImageSize);
    writeU32(program, header + RAW_SIZE_AT, static_cast<u32>(size));
    writeU32(program, header + RAW_POINTER_AT, static_cast<u32>(start));
    writeU32(program, header + CHARACTERISTICS_AT, PUBLISHED_SECTION_CHARACTERISTICS);
    writeU16(program, headers.FileHeader + SECTION_COUNT_AT, static_cast<u16>(headers.SectionCount + 1));
    writeU32(program, headers.OptionalHeader + IMAGE_SIZE_AT, static_cast<u32>(imageSize));
    const std::size_t dataSizeAt = headers.OptionalHeader + INITIALIZED_DATA_SIZE_AT;
    writeU32(program, dataSizeAt, readU32(bytesOf(program), dataSizeAt) + static_cast<u32>(size));
    // The padding in front of the document is the section's too.
    program.resize(static_cast<std::size_t>(start + size - appendedSize), 0);
    return true;
}

void removePublishedSection(std::vector<char>& program)
{
    SHeaders headers;
    if (!readHeaders(bytesOf(program), program.size(), headers) || headers.SectionCount == 0)
        return;
    const std::size_t header = sectionHeaderAt(headers, headers.SectionCount - 1u);
    if (!isPublishedSection(bytesOf(program), header))
        return;
    const u32 start = readU32(bytesOf(program), header + RAW_POINTER_AT);
    const u32 size = readU32(bytesOf(program), header + RAW_SIZE_AT);
    const u32 address = readU32(bytesOf(program), header + VIRTUAL_ADDRESS_AT);
    if (start < header + SECTION_HEADER_SIZE || start > program.size())
        return;
    const std::size_t dataSizeAt = headers.OptionalHeader + INITIALIZED_DATA_SIZE_AT;
    const u32 dataSize = readU32(bytesOf(program), dataSizeAt);
    writeU32(program, dataSizeAt, dataSize >= size ? dataSize - size : 0);
    writeU32(program, headers.OptionalHeader + IMAGE_SIZE_AT, address);
    writeU16(program, headers.FileHeader + SECTION_COUNT_AT, static_cast<u16>(headers.SectionCount - 1u));
    std::fill(program.begin() + static_cast<std::ptrdiff_t>(header),
              program.begin() + static_cast<std::ptrdiff_t>(header + SECTION_HEADER_SIZE), 0);
    program.resize(start);
}

bool windowsImageEnd(const u8* image, std::size_t size, u64& end)
{
    SHeaders headers;
    if (!readHeaders(image, size, headers))
        return false;
    end = std::max<u64>(headers.HeadersSize, sectionHeaderAt(headers, headers.SectionCount));
    for (std::size_t i = 0; i < headers.SectionCount; ++i) {
        const std::size_t header = sectionHeaderAt(headers, i);
        const u32 rawSize = readU32(image, header + RAW_SIZE_AT);
        if (rawSize != 0)
            end = std::max<u64>(end, u64(readU32(image, header + RAW_POINTER_AT)) + rawSize);
    }
    return true;
}
