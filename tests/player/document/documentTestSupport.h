// Helpers of the document tests: a seekable memory write file, a builder of little-endian
// document bytes, and readers over such bytes.
#ifndef TESTS_PLAYER_DOCUMENT_DOCUMENT_TEST_SUPPORT_H
#define TESTS_PLAYER_DOCUMENT_DOCUMENT_TEST_SUPPORT_H

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace doctest {

using namespace tarn;

typedef std::vector<u8> Bytes;

// Keeps what is written in memory; seeks anywhere up to the end.
class CMemoryWriteFile : public io::IWriteFile
{
public:
    explicit CMemoryWriteFile(const c8* name = "c:\\data\\scene.dat") : Name(name), Position(0) {}

    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        if (Position + sizeToWrite > Data.size())
            Data.resize(Position + sizeToWrite);
        std::memcpy(Data.data() + Position, buffer, sizeToWrite);
        Position += sizeToWrite;
        return static_cast<s32>(sizeToWrite);
    }

    bool seek(s32 finalPos, bool relativeMovement = false) override
    {
        const s64 target = relativeMovement ? static_cast<s64>(Position) + finalPos : finalPos;
        if (target < 0 || target > static_cast<s64>(Data.size()))
            return false;
        Position = static_cast<size_t>(target);
        return true;
    }

    s32 getPos() const override { return static_cast<s32>(Position); }
    const c8* getFileName() const override { return Name.c_str(); }

    Bytes Data;

private:
    std::string Name;
    size_t Position;
};

// Builds document bytes value by value.
class ByteBuilder
{
public:
    ByteBuilder& u8s(std::initializer_list<u8> values)
    {
        Data.insert(Data.end(), values.begin(), values.end());
        return *this;
    }
    ByteBuilder& u16le(u16 value) { return u8s({static_cast<u8>(value), static_cast<u8>(value >> 8)}); }
    ByteBuilder& s32le(s32 value)
    {
        const u32 bits = static_cast<u32>(value);
        return u8s({static_cast<u8>(bits), static_cast<u8>(bits >> 8), static_cast<u8>(bits >> 16),
                    static_cast<u8>(bits >> 24)});
    }
    ByteBuilder& f32le(f32 value)
    {
        s32 bits;
        std::memcpy(&bits, &value, 4);
        return s32le(bits);
    }
    ByteBuilder& text(const std::string& value)
    {
        Data.insert(Data.end(), value.begin(), value.end());
        return *this;
    }
    // A stored string: count, then the bytes.
    ByteBuilder& str(const std::string& value) { return s32le(static_cast<s32>(value.size())).text(value); }
    ByteBuilder& bytes(const Bytes& value)
    {
        Data.insert(Data.end(), value.begin(), value.end());
        return *this;
    }
    // A chunk with a correct size.
    ByteBuilder& chunk(u16 tag, const ByteBuilder& content)
    {
        return u16le(tag).s32le(static_cast<s32>(content.Data.size())).bytes(content.Data);
    }
    ByteBuilder& header(const std::string& magic = "qelt", const std::string& version = "0402")
    {
        return text(magic).text(version).s32le(0);
    }

    Bytes Data;
};

// A reader over a copy of bytes, as if read from a file of that name; the caller drops it.
inline CQueltDeserializer* readerOver(const Bytes& bytes, const c8* fileName = "scene.dat",
                                      TarnwickDevice* device = nullptr)
{
    u8* copy = new u8[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<s32>(bytes.size()), fileName, true);
    CQueltDeserializer* reader = new CQueltDeserializer(file, device, nullptr);
    file->drop();
    return reader;
}

// The position of the reader's file.
inline s32 positionOf(const CQueltDeserializer* reader)
{
    return reader->getReadFile()->getPos();
}

// What a writer writes with write(writer).
template <class F>
Bytes writtenBytes(F write, const c8* fileName = "c:\\data\\scene.dat")
{
    CMemoryWriteFile* file = new CMemoryWriteFile(fileName);
    {
        CQueltSerializer writer(file);
        write(writer);
    }
    Bytes data = file->Data;
    file->drop();
    return data;
}

} // namespace doctest

#endif // TESTS_PLAYER_DOCUMENT_DOCUMENT_TEST_SUPPORT_H
