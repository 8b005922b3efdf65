// In-memory files for the XML tests: texts encoded with a byte-order signature, and a
// write file that collects the bytes written to it.
#ifndef TARN_TESTS_IO_XML_TEST_FILES_H
#define TARN_TESTS_IO_XML_TEST_FILES_H

#include "engine/io/CMemoryReadFile.h"
#include "engine/io/ITarnXMLReader.h"
#include "engine/io/IWriteFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarn {
namespace io {
namespace test {

// Each character becomes one unit of the format: its low 8, 16 or all 32 bits. Every
// format but ASCII gets its signature.
inline std::vector<u8> encodeText(const std::u32string& text, E_TEXT_FORMAT format)
{
    std::vector<u8> bytes;
    u32 unitBytes = 1;
    bool bigEndian = false;
    switch (format) {
    case TEXT_ASCII:
        break;
    case TEXT_UTF8:
        bytes = {0xEF, 0xBB, 0xBF};
        break;
    case TEXT_UTF16_LE:
        bytes = {0xFF, 0xFE};
        unitBytes = 2;
        break;
    case TEXT_UTF16_BE:
        bytes = {0xFE, 0xFF};
        unitBytes = 2;
        bigEndian = true;
        break;
    case TEXT_UTF32_LE:
        bytes = {0xFF, 0xFE, 0x00, 0x00};
        unitBytes = 4;
        break;
    case TEXT_UTF32_BE:
        bytes = {0x00, 0x00, 0xFE, 0xFF};
        unitBytes = 4;
        bigEndian = true;
        break;
    }
    for (char32_t c : text) {
        for (u32 i = 0; i < unitBytes; ++i) {
            const u32 shift = 8 * (bigEndian ? unitBytes - 1 - i : i);
            bytes.push_back((u8)((u32)c >> shift));
        }
    }
    return bytes;
}

// The file copies the bytes; the caller drops it.
inline IReadFile* createMemoryFile(const std::vector<u8>& bytes)
{
    u8* copy = new u8[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    return new CMemoryReadFile(copy, (s32)bytes.size(), "test.xml", true);
}

class CCollectingWriteFile : public IWriteFile
{
public:
    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        const u8* p = static_cast<const u8*>(buffer);
        Bytes.insert(Bytes.end(), p, p + sizeToWrite);
        return (s32)sizeToWrite;
    }
    bool seek(s32, bool) override { return false; }
    s32 getPos() const override { return (s32)Bytes.size(); }
    const c8* getFileName() const override { return "collected.xml"; }

    // The bytes read back as UTF-16LE code units (without any signature check).
    std::u16string getUnits(size_t fromByte = 0) const
    {
        std::u16string units;
        for (size_t i = fromByte; i + 1 < Bytes.size(); i += 2)
            units.push_back((char16_t)(Bytes[i] | (Bytes[i + 1] << 8)));
        return units;
    }

    std::vector<u8> Bytes;
};

} // namespace test
} // namespace io
} // namespace tarn

#endif // TARN_TESTS_IO_XML_TEST_FILES_H
