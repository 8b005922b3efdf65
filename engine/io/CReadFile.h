// A disk file opened for reading.
#ifndef TARN_IO_C_READ_FILE_H
#define TARN_IO_C_READ_FILE_H

#include "engine/core/tarnString.h"
#include "engine/io/IReadFile.h"

#include <cstdio>

namespace tarn {
namespace io {

class CReadFile : public IReadFile
{
public:
    // The name is UTF-8; the file opens under its UTF-16 form.
    explicit CReadFile(const c8* fileName);

    // The reported name is the wide name narrowed character by character (low byte).
    explicit CReadFile(const wchar_t* fileName);

    ~CReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override;
    s32 getPos() const override;
    const c8* getFileName() const override;

    virtual bool isOpen() const;
    virtual const wchar_t* getFileNameW() const;

private:
    void openFile();
    s32 readWaiting(c8* bytes, u32 sizeToRead);

    std::FILE* File;
    s32 FileSize;
    // Whether a read may wait (see platform::isInterruptible).
    bool Interruptible = false;
    // Set once a read that waited failed (given up, or an error): later reads give nothing at
    // once, so that a reader that reads on (a loader after its header) waits no more.
    bool Ended = false;
    core::stringc Filename;
    core::stringw FilenameW;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_READ_FILE_H
