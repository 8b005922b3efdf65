// The wave-out device layer under the wave-out driver: a device that plays buffers of PCM
// in the order they are written and marks each one done once it has been played. Windows
// has it as the system's wave-out device (wavrelWaveOutWin32.cpp); elsewhere it plays
// through SDL2's queued audio (wavrelWaveOutPosix.cpp).
//
// Calls answer 0 on success or one of the result codes below. The device is used from one
// thread at a time.
#ifndef TARN_SOUND_WAVREL_WAVE_OUT_H
#define TARN_SOUND_WAVREL_WAVE_OUT_H

#include "sound/wavrelTypes.h"

#include <cstdint>

namespace wavrel {
namespace waveout {

enum E_WAVE_OUT_RESULT
{
    EWR_OK = 0,
    EWR_BAD_DEVICE_ID = 2,
    EWR_ALLOCATED = 4,
    EWR_INVALID_HANDLE = 5,
    EWR_NO_DRIVER = 6,
    EWR_NO_MEMORY = 7,
    EWR_BAD_FORMAT = 32,
    EWR_STILL_PLAYING = 33,
    EWR_UNPREPARED = 34,
    EWR_SYNC = 35
};

// Flags of a buffer header.
enum E_WAVE_HEADER_FLAG
{
    EWH_DONE = 1,      // played (or never written)
    EWH_PREPARED = 2,  // may be written
    EWH_IN_QUEUE = 16  // written and not played yet
};

// Interleaved PCM as the device takes it.
struct SWaveFormat
{
    u16 FormatTag;          // 1: PCM
    u16 Channels;
    u32 SamplesPerSecond;   // frames per second
    u32 AverageBytesPerSecond;
    u16 BlockAlign;         // bytes per frame
    u16 BitsPerSample;
    u16 ExtraSize;
};

// One buffer. The caller owns the header and its data and keeps both alive until the
// buffer is done; the device keeps its own fields in the rest.
#ifdef _WIN32
// The system's own wave header, field for field.
struct SWaveHeader
{
    c8* Data;
    u32 BufferLength; // bytes
    u32 BytesRecorded;
    uintptr_t User;
    u32 Flags; // E_WAVE_HEADER_FLAG
    u32 Loops;
    SWaveHeader* Next;
    uintptr_t Reserved;
};
#else
struct SWaveHeader
{
    c8* Data;
    u32 BufferLength; // bytes
    u32 Flags;        // E_WAVE_HEADER_FLAG
    // The device's own: where the buffer ends in the written stream, and the next buffer
    // in its queue.
    u64 StreamEnd;
    SWaveHeader* Next;
};
#endif

struct SWaveOutDevice;

s32 openDevice(SWaveOutDevice** device, const SWaveFormat& format);
s32 prepareHeader(SWaveOutDevice* device, SWaveHeader* header);
// Refuses a buffer that is still queued.
s32 unprepareHeader(SWaveOutDevice* device, SWaveHeader* header);
// Queues a prepared buffer behind the others.
s32 write(SWaveOutDevice* device, SWaveHeader* header);
// Whether the header's done flag is set, after the device has marked what it has played.
bool isHeaderDone(SWaveOutDevice* device, SWaveHeader* header);
// How many bytes of the written stream the device has played.
u64 getPlayedBytes(SWaveOutDevice* device);
// Stops playing and marks every queued buffer done.
s32 reset(SWaveOutDevice* device);
// Refuses while buffers are queued.
s32 closeDevice(SWaveOutDevice* device);

} // namespace waveout
} // namespace wavrel

#endif // TARN_SOUND_WAVREL_WAVE_OUT_H
