#include "sound/CMemorySoundSource.h"

#include "sound/CMemoryFileReader.h"

#include <cstring>

namespace wavrel {

CMemorySoundSource::CMemorySoundSource(const void* data, s32 size, const c8* name,
                                       CSoundEngine* engine, bool copyMemory)
    : CFileSoundSource(name, ESM_NO_STREAMING, engine), Data(static_cast<const u8*>(data)),
      Size(size), OwnsCopy(copyMemory && data)
{
    if (OwnsCopy) {
        u8* copy = new u8[static_cast<size_t>(size)];
        std::memcpy(copy, data, static_cast<size_t>(size));
        Data = copy;
    }
}

CMemorySoundSource::~CMemorySoundSource()
{
    if (OwnsCopy)
        delete[] Data;
}

IByteReader* CMemorySoundSource::openFile(IFileAccess*)
{
    return new CMemoryFileReader(Data, Size, Name.c_str(), false);
}

} // namespace wavrel
