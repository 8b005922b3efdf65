// A read file over a buffer in memory.
#ifndef TARN_IO_C_MEMORY_READ_FILE_H
#define TARN_IO_C_MEMORY_READ_FILE_H

#include "engine/core/tarnString.h"
#include "engine/io/IReadFile.h"

namespace tarn {
namespace io {

class CMemoryReadFile : public IReadFile
{
public:
    // With deleteMemoryWhenDropped the file owns memory (allocated with new u8[]);
    // otherwise the caller keeps it alive while the file lives.
    CMemoryReadFile(const void* memory, s32 length, const c8* fileName,
                    bool deleteMemoryWhenDropped);
    ~CMemoryReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override;
    s32 getPos() const override;
    const c8* getFileName() const override;

private:
    const void* Buffer;
    s32 Length;
    s32 Pos;
    core::stringc Filename;
    bool DeleteMemoryWhenDropped;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_MEMORY_READ_FILE_H
