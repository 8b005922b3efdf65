// The wave-out device of Windows: winmm itself, opened on the wave mapper without a
// callback. The headers are the system's own; it sets their done flag once played.
#include "sound/wavrelWaveOut.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstddef>

namespace wavrel {
namespace waveout {

static_assert(sizeof(SWaveHeader) == sizeof(WAVEHDR), "SWaveHeader is not a WAVEHDR");
static_assert(offsetof(SWaveHeader, Flags) == offsetof(WAVEHDR, dwFlags),
              "SWaveHeader is not a WAVEHDR");
static_assert(offsetof(SWaveHeader, Next) == offsetof(WAVEHDR, lpNext),
              "SWaveHeader is not a WAVEHDR");
static_assert(EWH_DONE == WHDR_DONE && EWH_PREPARED == WHDR_PREPARED
                  && EWH_IN_QUEUE == WHDR_INQUEUE,
              "header flags differ from the system's");

namespace {

HWAVEOUT handleOf(SWaveOutDevice* device)
{
    return reinterpret_cast<HWAVEOUT>(device);
}

WAVEHDR* systemHeader(SWaveHeader* header)
{
    return reinterpret_cast<WAVEHDR*>(header);
}

} // namespace

s32 openDevice(SWaveOutDevice** device, const SWaveFormat& format)
{
    if (!device)
        return EWR_INVALID_HANDLE;
    *device = nullptr;
    WAVEFORMATEX system{};
    system.wFormatTag = format.FormatTag;
    system.nChannels = format.Channels;
    system.nSamplesPerSec = format.SamplesPerSecond;
    system.nAvgBytesPerSec = format.AverageBytesPerSecond;
    system.nBlockAlign = format.BlockAlign;
    system.wBitsPerSample = format.BitsPerSample;
    system.cbSize = format.ExtraSize;
    HWAVEOUT handle = nullptr;
    const MMRESULT result = waveOutOpen(&handle, WAVE_MAPPER, &system, 0, 0, CALLBACK_NULL);
    if (result == MMSYSERR_NOERROR)
        *device = reinterpret_cast<SWaveOutDevice*>(handle);
    return static_cast<s32>(result);
}

s32 prepareHeader(SWaveOutDevice* device, SWaveHeader* header)
{
    return static_cast<s32>(waveOutPrepareHeader(handleOf(device), systemHeader(header),
                                                 sizeof(WAVEHDR)));
}

s32 unprepareHeader(SWaveOutDevice* device, SWaveHeader* header)
{
    return static_cast<s32>(waveOutUnprepareHeader(handleOf(device), systemHeader(header),
                                                   sizeof(WAVEHDR)));
}

s32 write(SWaveOutDevice* device, SWaveHeader* header)
{
    return static_cast<s32>(waveOutWrite(handleOf(device), systemHeader(header),
                                         sizeof(WAVEHDR)));
}

bool isHeaderDone(SWaveOutDevice*, SWaveHeader* header)
{
    return (header->Flags & EWH_DONE) != 0;
}

u64 getPlayedBytes(SWaveOutDevice* device)
{
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(handleOf(device), &time, sizeof(time)) != MMSYSERR_NOERROR
        || time.wType != TIME_BYTES)
        return 0;
    return time.u.cb;
}

s32 reset(SWaveOutDevice* device)
{
    return static_cast<s32>(waveOutReset(handleOf(device)));
}

s32 closeDevice(SWaveOutDevice* device)
{
    return static_cast<s32>(waveOutClose(handleOf(device)));
}

} // namespace waveout
} // namespace wavrel
