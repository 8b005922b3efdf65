// A write file into memory: what is written lands in a byte vector, seeks may go back to
// overwrite (as the document writer does when it closes a chunk).
#ifndef TARN_PLAYER_TOOLS_C_BYTE_WRITE_FILE_H
#define TARN_PLAYER_TOOLS_C_BYTE_WRITE_FILE_H

#include "engine/io/IWriteFile.h"

#include <vector>

class CByteWriteFile : public tarn::io::IWriteFile
{
public:
    tarn::s32 write(const void* buffer, tarn::u32 sizeToWrite) override;
    // Positions from 0 to the end of what was written.
    bool seek(tarn::s32 finalPos, bool relativeMovement = false) override;
    tarn::s32 getPos() const override { return static_cast<tarn::s32>(Position); }
    const tarn::c8* getFileName() const override { return "memory"; }

    const std::vector<tarn::u8>& getBytes() const { return Bytes; }

private:
    std::vector<tarn::u8> Bytes;
    std::size_t Position = 0;
};

#endif // TARN_PLAYER_TOOLS_C_BYTE_WRITE_FILE_H
