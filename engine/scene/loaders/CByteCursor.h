// The whole of a binary mesh file in memory with a read position. Every read stays inside
// the bytes: whatever lies past the end reads as zeros, so callers check counts against
// left() before they trust them. Values are little-endian unless byte swapping is on.
#ifndef TARN_SCENE_LOADERS_C_BYTE_CURSOR_H
#define TARN_SCENE_LOADERS_C_BYTE_CURSOR_H

#include <cstring>

#include "engine/core/tarnArray.h"
#include "engine/core/tarnByteSwap.h"
#include "engine/core/tarnString.h"
#include "engine/io/IReadFile.h"

namespace tarn {
namespace scene {

class CByteCursor
{
public:
    // Reads the file from its current position to its end.
    explicit CByteCursor(io::IReadFile* file) : Position(0), ByteSwap(false)
    {
        const s32 size = file->getSize() - file->getPos();
        Bytes.set_used(size > 0 ? static_cast<u32>(size) : 0);
        const s32 got = Bytes.empty() ? 0 : file->read(Bytes.pointer(), Bytes.size());
        Bytes.set_used(got > 0 ? static_cast<u32>(got) : 0);
    }

    void setByteSwap(bool swap) { ByteSwap = swap; }

    u32 size() const { return Bytes.size(); }
    u32 position() const { return Position; }
    u32 left() const { return Bytes.size() - Position; }
    bool atEnd() const { return Position >= Bytes.size(); }
    // True when count records of recordSize bytes can lie in the bytes left.
    bool holds(s64 count, s64 recordSize) const
    {
        return count >= 0 && (recordSize <= 0 || count <= static_cast<s64>(left()) / recordSize);
    }
    const u8* here() const { return Bytes.const_pointer() + Position; }

    void skip(u32 count) { Position = count < left() ? Position + count : Bytes.size(); }
    void moveTo(u32 position) { Position = position < Bytes.size() ? position : Bytes.size(); }

    // Copies size bytes to out; the part past the end is zeroed.
    void read(void* out, u32 size)
    {
        const u32 got = size < left() ? size : left();
        if (got)
            std::memcpy(out, here(), got);
        if (got < size)
            std::memset(static_cast<u8*>(out) + got, 0, size - got);
        Position += got;
    }

    u8 readByte()
    {
        u8 value = 0;
        read(&value, 1);
        return value;
    }

    u16 readU16()
    {
        u8 b[2];
        read(b, 2);
        const u16 value = static_cast<u16>(b[0] | b[1] << 8);
        return ByteSwap ? byteSwap16(value) : value;
    }

    u32 readU32()
    {
        u8 b[4];
        read(b, 4);
        const u32 value = static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16
                          | static_cast<u32>(b[3]) << 24;
        return ByteSwap ? byteSwap32(value) : value;
    }

    s32 readS32() { return static_cast<s32>(readU32()); }

    f32 readFloat()
    {
        const u32 bits = readU32();
        f32 value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // Bytes up to a zero byte (consumed) or the end.
    core::stringc readZeroTerminated()
    {
        const u32 length = textLength(left());
        core::stringc text(reinterpret_cast<const c8*>(here()), length);
        skip(length + 1);
        return text;
    }

    // A field of length bytes holding a zero-terminated text (all of it when it has no zero).
    core::stringc readFixedText(u32 length)
    {
        core::stringc text(reinterpret_cast<const c8*>(here()), textLength(length < left() ? length : left()));
        skip(length);
        return text;
    }

private:
    // The bytes before the first zero among the next present ones.
    u32 textLength(u32 present) const
    {
        const u8* start = here();
        u32 length = 0;
        while (length < present && start[length])
            ++length;
        return length;
    }

    core::array<u8> Bytes;
    u32 Position;
    bool ByteSwap;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_BYTE_CURSOR_H
