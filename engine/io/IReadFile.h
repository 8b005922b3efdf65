// A stream of bytes to read: disk files, windows onto other files and memory buffers.
#ifndef TARN_IO_I_READ_FILE_H
#define TARN_IO_I_READ_FILE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {

class IReadFile : public virtual IReferenceCounted
{
public:
    // Copies up to sizeToRead bytes into buffer; fewer (0 at the end) when the data ends.
    virtual s32 read(void* buffer, u32 sizeToRead) = 0;

    // Moves to finalPos, or by finalPos when relativeMovement; true when the position changed.
    virtual bool seek(s32 finalPos, bool relativeMovement = false) = 0;

    virtual s32 getSize() const = 0;

    // 0 is the first byte.
    virtual s32 getPos() const = 0;

    virtual const c8* getFileName() const = 0;
};

// A disk file opened for reading; null when it cannot be opened. The narrow name is UTF-8.
IReadFile* createReadFile(const c8* fileName);
IReadFile* createReadFile(const wchar_t* fileName);

// A window of areaSize bytes onto alreadyOpenedFile, starting at its current position.
// The window keeps no position of its own: it shares the underlying file's.
IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, s32 areaSize);

// A file over size bytes at memory. With deleteMemoryWhenDropped the file owns the memory,
// which must have been allocated with new u8[].
IReadFile* createMemoryReadFile(void* memory, s32 size, const c8* fileName,
                                bool deleteMemoryWhenDropped);

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_READ_FILE_H
