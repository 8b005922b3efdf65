#include "sound/CDirectSoundDeviceList.h"

#include <cstdio>

namespace wavrel {

namespace {

using EnumerateCallback = BOOL(CALLBACK*)(GUID*, const char*, const char*, void*);
using EnumerateFunction = HRESULT(WINAPI*)(EnumerateCallback, void*);

bool isValidIndex(s32 index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

} // namespace

CDirectSoundDeviceList::CDirectSoundDeviceList()
{
    Entries.push_back(SEntry{"", "default device"});
    Guids.push_back(GUID{});
    // DirectSound stays loaded: it is needed again for playing.
    const HMODULE library = LoadLibraryA("dsound.dll");
    if (!library)
        return;
    const auto enumerate = reinterpret_cast<EnumerateFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "DirectSoundEnumerateA")));
    if (enumerate)
        enumerate(&CDirectSoundDeviceList::addDevice, this);
}

BOOL CALLBACK CDirectSoundDeviceList::addDevice(GUID* guid, const char* description,
                                                const char*, void* list)
{
    // The primary driver comes without a GUID; entry 0 stands for it.
    if (guid) {
        CDirectSoundDeviceList* self = static_cast<CDirectSoundDeviceList*>(list);
        self->Entries.push_back(SEntry{makeDeviceId(*guid), description ? description : ""});
        self->Guids.push_back(*guid);
    }
    return TRUE;
}

const c8* CDirectSoundDeviceList::getDeviceId(s32 index)
{
    return isValidIndex(index, Entries.size()) ? Entries[index].Id.c_str() : nullptr;
}

const c8* CDirectSoundDeviceList::getDeviceDescription(s32 index)
{
    return isValidIndex(index, Entries.size()) ? Entries[index].Description.c_str() : nullptr;
}

std::string CDirectSoundDeviceList::makeDeviceId(const GUID& guid)
{
    c8 text[64];
    std::snprintf(text, sizeof(text), "%lx-%x-%x-%x%x-%x%x%x%x%x%x",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3,
                  guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

} // namespace wavrel
