#include "engine/scene/loaders/CCheckedWriteFile.h"

namespace tarn {
namespace scene {

CCheckedWriteFile::CCheckedWriteFile(io::IWriteFile* target) : Target(target), AllWritten(true)
{
    Target->grab();
}

CCheckedWriteFile::~CCheckedWriteFile()
{
    Target->drop();
}

s32 CCheckedWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!AllWritten)
        return 0;
    const s32 written = Target->write(buffer, sizeToWrite);
    if (written != static_cast<s32>(sizeToWrite))
        AllWritten = false;
    return written;
}

bool CCheckedWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    return Target->seek(finalPos, relativeMovement);
}

s32 CCheckedWriteFile::getPos() const
{
    return Target->getPos();
}

const c8* CCheckedWriteFile::getFileName() const
{
    return Target->getFileName();
}

} // namespace scene
} // namespace tarn
