// A block of memory read like a file.
#ifndef TARN_SOUND_C_MEMORY_FILE_READER_H
#define TARN_SOUND_C_MEMORY_FILE_READER_H

#include "sound/IByteReader.h"

#include <string>

namespace wavrel {

class CMemoryFileReader : public IByteReader
{
public:
    // With freeWhenDropped the block (allocated with new[]) is deleted with the reader.
    CMemoryFileReader(const void* data, s32 size, const c8* fileName, bool freeWhenDropped);
    ~CMemoryFileReader() override;

    s32 read(void* buffer, s32 bytes) override;
    bool seek(s32 position, bool relative) override;
    s32 getSize() const override { return Size; }
    s32 getPosition() const override { return Position; }
    const c8* getFileName() const override { return FileName.c_str(); }

private:
    const u8* Data;
    s32 Size;
    s32 Position;
    std::string FileName;
    bool FreeWhenDropped;
};

} // namespace wavrel

#endif // TARN_SOUND_C_MEMORY_FILE_READER_H
