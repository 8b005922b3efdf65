// A file on disk read through the C runtime.
#ifndef TARN_SOUND_C_STDIO_FILE_READER_H
#define TARN_SOUND_C_STDIO_FILE_READER_H

#include "sound/IByteReader.h"

#include <cstdio>
#include <string>

namespace wavrel {

class CStdioFileReader : public IByteReader
{
public:
    // Opens the file for reading; isOpen tells whether that worked.
    explicit CStdioFileReader(const c8* fileName);
    ~CStdioFileReader() override;

    bool isOpen() const { return File != nullptr; }

    s32 read(void* buffer, s32 bytes) override;
    bool seek(s32 position, bool relative) override;
    s32 getSize() const override { return Size; }
    s32 getPosition() const override;
    const c8* getFileName() const override { return FileName.c_str(); }

private:
    std::string FileName;
    std::FILE* File;
    s32 Size;
};

} // namespace wavrel

#endif // TARN_SOUND_C_STDIO_FILE_READER_H
