// Little-endian fields and bounded reads for the mesh file readers.
#ifndef TARN_SCENE_MESH_FILE_READING_H
#define TARN_SCENE_MESH_FILE_READING_H

#include <cstring>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnArray.h"
#include "engine/io/IReadFile.h"

namespace tarn {
namespace scene {

inline u16 readLittleEndian16(const u8* bytes)
{
    return static_cast<u16>(bytes[0] | bytes[1] << 8);
}

inline s32 readLittleEndian32(const u8* bytes)
{
    return static_cast<s32>(static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8
                            | static_cast<u32>(bytes[2]) << 16 | static_cast<u32>(bytes[3]) << 24);
}

inline f32 readLittleEndianFloat(const u8* bytes)
{
    const u32 bits = static_cast<u32>(readLittleEndian32(bytes));
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Reads up to size bytes at offset into buffer; the number of bytes delivered, 0 when the
// offset does not lie in the file.
inline s64 readAt(io::IReadFile* file, s64 offset, void* buffer, s64 size)
{
    if (offset < 0 || offset > 0x7FFFFFFF || size <= 0 || size > 0x7FFFFFFF || !file->seek(static_cast<s32>(offset)))
        return 0;
    const s32 delivered = file->read(buffer, static_cast<u32>(size));
    return delivered > 0 ? delivered : 0;
}

// How many items (vertices, indices) records that may share their data can take from it in
// all: one for every four bytes of the file, so that no file makes more of its records than a
// file of that size could hold.
inline u64 sharedRecordBudget(s64 fileSize)
{
    return fileSize > 0 ? static_cast<u64>(fileSize) / 4 : 0;
}

// Whether the thread's allocation owner has room for a copy of the whole file.
inline bool roomForWholeFile(io::IReadFile* file)
{
    const s32 size = file->getSize();
    return core::CAllocationOwner::allows(size > 0 ? static_cast<u64>(size) : 0);
}

// Whether the thread's allocation owner refused anything since it was made: a load that
// went on past a refusal (a face left out, a file not read) fails at its end.
class CRefusalWatch
{
public:
    CRefusalWatch() : Before(core::CAllocationOwner::refusals()) {}
    bool refused() const { return core::CAllocationOwner::refusals() != Before; }

private:
    u64 Before;
};

// size zero bytes.
inline void makeZeroed(core::array<u8>& bytes, u32 size)
{
    bytes.set_used(size);
    for (u32 i = 0; i < size; ++i)
        bytes[i] = 0;
}

// Reads size bytes at offset into a zeroed array, so a short read leaves zeros; the number
// of bytes delivered.
inline s64 readZeroFilled(io::IReadFile* file, s64 offset, u32 size, core::array<u8>& bytes)
{
    makeZeroed(bytes, size);
    return readAt(file, offset, bytes.pointer(), size);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_MESH_FILE_READING_H
