// Reads the bytes of one file or memory block.
#ifndef TARN_SOUND_I_BYTE_READER_H
#define TARN_SOUND_I_BYTE_READER_H

#include "sound/ICountedObject.h"

namespace wavrel {

class IByteReader : public virtual ICountedObject
{
public:
    // Returns the number of bytes read.
    virtual s32 read(void* buffer, s32 bytes) = 0;
    // Moves to a position from the start, or from the current position when relative.
    virtual bool seek(s32 position, bool relative) = 0;
    virtual s32 getSize() const = 0;
    virtual s32 getPosition() const = 0;
    virtual const c8* getFileName() const = 0;
};

// Implemented by programs that keep their sound files elsewhere than on disk.
class IByteReaderFactory : public virtual ICountedObject
{
public:
    // A reader for the name, or null to let the next factory (and finally the disk) answer.
    virtual IByteReader* createFileReader(const c8* fileName) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_BYTE_READER_H
