#include "engine/io/CLimitReadFile.h"

#include <climits>

namespace tarn {
namespace io {

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, s32 areaSize, const c8* name)
    : Filename(name), AreaSize(areaSize < 0 ? 0 : areaSize), AreaStart(0), AreaEnd(0),
      File(alreadyOpenedFile)
{
    if (!File)
        return;
    File->grab();
    AreaStart = File->getPos();
    const s64 end = static_cast<s64>(AreaStart) + AreaSize;
    AreaEnd = end > INT_MAX ? INT_MAX : static_cast<s32>(end);
}

CLimitReadFile::~CLimitReadFile()
{
    if (File)
        File->drop();
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!File)
        return 0;
    // The shared position may lie outside the area when another window moved it.
    const s64 pos = File->getPos();
    if (pos < AreaStart || pos >= AreaEnd)
        return 0;
    s64 count = sizeToRead;
    if (pos + count >= AreaEnd)
        count = AreaEnd - pos;
    return File->read(buffer, static_cast<u32>(count));
}

bool CLimitReadFile::seek(s32 finalPos, bool relativeMovement)
{
    if (!File)
        return false;
    s64 target;
    if (relativeMovement) {
        // A relative move stops at the area end.
        target = static_cast<s64>(File->getPos()) + finalPos;
        if (target > AreaEnd)
            target = AreaEnd;
    } else {
        target = static_cast<s64>(AreaStart) + finalPos;
        if (target > AreaEnd)
            return false;
    }
    if (target < AreaStart)
        return false;
    return File->seek(static_cast<s32>(target), false);
}

s32 CLimitReadFile::getSize() const
{
    return AreaSize;
}

s32 CLimitReadFile::getPos() const
{
    return File ? File->getPos() - AreaStart : 0;
}

const c8* CLimitReadFile::getFileName() const
{
    return Filename.c_str();
}

IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, s32 areaSize)
{
    return new CLimitReadFile(alreadyOpenedFile, areaSize, fileName);
}

} // namespace io
} // namespace tarn
