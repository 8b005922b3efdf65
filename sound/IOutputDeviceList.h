// A list of the output devices a driver can play on. Entry 0 stands for the default
// device.
#ifndef TARN_SOUND_I_OUTPUT_DEVICE_LIST_H
#define TARN_SOUND_I_OUTPUT_DEVICE_LIST_H

#include "sound/ICountedObject.h"

namespace wavrel {

class IOutputDeviceList : public ICountedObject
{
public:
    virtual s32 getDeviceCount() = 0;
    // The identifier a device is chosen by; null for an index out of range.
    virtual const c8* getDeviceId(s32 index) = 0;
    // Null for an index out of range.
    virtual const c8* getDeviceDescription(s32 index) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_OUTPUT_DEVICE_LIST_H
