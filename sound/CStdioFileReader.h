// A file on disk read through the C runtime. The readers of the process hold at most a bound
// of files open at once, so that sounds never take every descriptor the process may have.
#ifndef TARN_SOUND_C_STDIO_FILE_READER_H
#define TARN_SOUND_C_STDIO_FILE_READER_H

#include "sound/IByteReader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace wavrel {

class CStdioFileReader : public IByteReader
{
public:
    // Opens the file for reading, unless the readers hold as many files open as the bound
    // allows; isOpen tells whether it opened.
    explicit CStdioFileReader(const c8* fileName);
    ~CStdioFileReader() override;

    bool isOpen() const { return File != nullptr; }

    s32 read(void* buffer, s32 bytes) override;
    bool seek(s32 position, bool relative) override;
    s32 getSize() const override { return Size; }
    s32 getPosition() const override;
    const c8* getFileName() const override { return FileName.c_str(); }

    // The most files the readers hold open at once; 256 until set.
    static void setOpenFileBound(s32 files);
    // Whether the bound lets one more reader open its file now.
    static bool hasRoomForAnotherFile();

private:
    std::string FileName;
    std::FILE* File;
    s32 Size;
    // The C runtime's buffer for the file, allocated as the reader is.
    std::unique_ptr<c8[]> Buffer;
};

} // namespace wavrel

#endif // TARN_SOUND_C_STDIO_FILE_READER_H
