// A window onto a byte range of another read file.
#ifndef TARN_IO_C_LIMIT_READ_FILE_H
#define TARN_IO_C_LIMIT_READ_FILE_H

#include "engine/core/tarnString.h"
#include "engine/io/IReadFile.h"

namespace tarn {
namespace io {

// The window has no position of its own: its position is the underlying file's position
// minus the area start. Windows over one file share that position, so every user seeks
// the window before reading it.
class CLimitReadFile : public IReadFile
{
public:
    // The area begins at the underlying file's current position.
    CLimitReadFile(IReadFile* alreadyOpenedFile, s32 areaSize, const c8* name);
    ~CLimitReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override;
    s32 getPos() const override;
    const c8* getFileName() const override;

private:
    core::stringc Filename;
    s32 AreaSize;
    s32 AreaStart;
    s32 AreaEnd;
    IReadFile* File;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_LIMIT_READ_FILE_H
