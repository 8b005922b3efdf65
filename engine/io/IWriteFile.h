// A stream of bytes to write.
#ifndef TARN_IO_I_WRITE_FILE_H
#define TARN_IO_I_WRITE_FILE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {

class IWriteFile : public virtual IReferenceCounted
{
public:
    // Returns the number of bytes written.
    virtual s32 write(const void* buffer, u32 sizeToWrite) = 0;

    virtual bool seek(s32 finalPos, bool relativeMovement = false) = 0;

    virtual s32 getPos() const = 0;

    virtual const c8* getFileName() const = 0;
};

// A disk file opened for writing (truncated) or appending; null when it cannot be opened.
// The narrow name is UTF-8.
IWriteFile* createWriteFile(const c8* fileName, bool append);
IWriteFile* createWriteFile(const wchar_t* fileName, bool append);

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_WRITE_FILE_H
