// The DirectSound devices of the machine: entry 0 is the default device ("default
// device", all-zero GUID), then every device DirectSound enumerates with a GUID.
#ifndef TARN_SOUND_C_DIRECT_SOUND_DEVICE_LIST_H
#define TARN_SOUND_C_DIRECT_SOUND_DEVICE_LIST_H

#include "sound/IOutputDeviceList.h"

#include <windows.h>

#include <string>
#include <vector>

namespace wavrel {

class CDirectSoundDeviceList : public IOutputDeviceList
{
public:
    CDirectSoundDeviceList();

    s32 getDeviceCount() override { return static_cast<s32>(Entries.size()); }
    const c8* getDeviceId(s32 index) override;
    const c8* getDeviceDescription(s32 index) override;
    const GUID& getDeviceGuid(s32 index) const { return Guids[index]; }

    // The identifier of a device: the GUID's fields in lower-case hexadecimal without
    // leading zeros, "a-b-c0-0f-10ab1234" for {0xA, 0xB, 0xC0, {0, 0xF, 0x10, 0xAB, 1, 2, 3, 4}}.
    static std::string makeDeviceId(const GUID& guid);

private:
    struct SEntry
    {
        std::string Id;
        std::string Description;
    };

    static BOOL CALLBACK addDevice(GUID* guid, const char* description, const char* module,
                                   void* list);

    std::vector<SEntry> Entries;
    std::vector<GUID> Guids;
};

} // namespace wavrel

#endif // TARN_SOUND_C_DIRECT_SOUND_DEVICE_LIST_H
