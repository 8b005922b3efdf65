// A disk file opened for writing or appending.
#ifndef TARN_IO_C_WRITE_FILE_H
#define TARN_IO_C_WRITE_FILE_H

#include "engine/core/tarnString.h"
#include "engine/io/IWriteFile.h"

#include <cstdio>

namespace tarn {
namespace io {

class CWriteFile : public IWriteFile
{
public:
    // The name is UTF-8; the file opens under its UTF-16 form.
    CWriteFile(const c8* fileName, bool append);

    // The reported name is the UTF-8 form of the wide name.
    CWriteFile(const wchar_t* fileName, bool append);

    ~CWriteFile() override;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override;

    virtual const wchar_t* getFileNameW() const;

    bool isOpen() const;

private:
    void openFile(bool append);
    s32 writeWaiting(const c8* bytes, u32 sizeToWrite);

    core::stringc Filename;
    core::stringw FilenameW;
    std::FILE* File;
    // Whether a write may wait (see platform::isInterruptible).
    bool Interruptible = false;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_WRITE_FILE_H
