// The wave-out device over SDL2's queued audio. Written buffers are copied into SDL's
// queue at once; a buffer counts as played once SDL has taken all bytes up to its end
// from the queue.
#include "sound/wavrelWaveOut.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace wavrel {
namespace waveout {

struct SWaveOutDevice
{
    SDL_AudioDeviceID Id;
    u64 WrittenBytes;
    // Written buffers not yet marked done, oldest first.
    SWaveHeader* QueueHead;
    SWaveHeader* QueueTail;
};

namespace {

// The size of SDL's own buffer, in frames.
constexpr Uint16 DEVICE_BUFFER_FRAMES = 1024;

bool isSupported(const SWaveFormat& format)
{
    const u32 bytesPerFrame = format.Channels * (format.BitsPerSample / 8u);
    return format.FormatTag == 1 && (format.Channels == 1 || format.Channels == 2)
        && (format.BitsPerSample == 8 || format.BitsPerSample == 16)
        && format.SamplesPerSecond > 0 && format.BlockAlign == bytesPerFrame;
}

SDL_AudioSpec specOf(const SWaveFormat& format)
{
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = static_cast<int>(format.SamplesPerSecond);
    wanted.format = format.BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.Channels);
    wanted.samples = DEVICE_BUFFER_FRAMES;
    return wanted;
}

// ALSA, which SDL plays through where no sound server runs, writes a line to the standard
// error for every step that fails while it looks for a sound card. Without one, opening the
// device fails with our own log line; ALSA's lines are dropped. The handler is ALSA's
// per-thread one, in place only while this thread opens or closes SDL's audio, so a host
// program's own handler and its own ALSA calls are left alone. The library is kept loaded.
typedef void (*AlsaLocalErrorHandler)(const char* file, int line, const char* function, int error,
                                      const char* format, va_list arguments);
typedef AlsaLocalErrorHandler (*SetAlsaLocalErrorHandler)(AlsaLocalErrorHandler handler);

void dropAlsaError(const char*, int, const char*, int, const char*, va_list)
{
}

SetAlsaLocalErrorHandler alsaLocalHandlerSetter()
{
    static SetAlsaLocalErrorHandler setter = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
            setter = reinterpret_cast<SetAlsaLocalErrorHandler>(dlsym(alsa, "snd_lib_error_set_local"));
    });
    return setter;
}

// Drops ALSA's lines on this thread while it lives, then gives back the handler there was.
class CAlsaErrorsDropped
{
public:
    CAlsaErrorsDropped() : Setter(alsaLocalHandlerSetter())
    {
        if (Setter)
            Previous = Setter(dropAlsaError);
    }
    ~CAlsaErrorsDropped()
    {
        if (Setter)
            Setter(Previous);
    }
    CAlsaErrorsDropped(const CAlsaErrorsDropped&) = delete;
    CAlsaErrorsDropped& operator=(const CAlsaErrorsDropped&) = delete;

private:
    SetAlsaLocalErrorHandler Setter;
    AlsaLocalErrorHandler Previous = nullptr;
};

// Marks the written buffers the device has played.
void collectPlayed(SWaveOutDevice* device)
{
    const u64 played = getPlayedBytes(device);
    while (device->QueueHead && device->QueueHead->StreamEnd <= played) {
        SWaveHeader* header = device->QueueHead;
        device->QueueHead = header->Next;
        header->Next = nullptr;
        header->Flags = (header->Flags & ~static_cast<u32>(EWH_IN_QUEUE)) | EWH_DONE;
    }
    if (!device->QueueHead)
        device->QueueTail = nullptr;
}

} // namespace

s32 openDevice(SWaveOutDevice** device, const SWaveFormat& format)
{
    if (!device)
        return EWR_INVALID_HANDLE;
    *device = nullptr;
    if (!isSupported(format))
        return EWR_BAD_FORMAT;
    const CAlsaErrorsDropped quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return EWR_NO_DRIVER;
    const SDL_AudioSpec wanted = specOf(format);
    // SDL converts to whatever the hardware plays.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return EWR_NO_DRIVER;
    }
    *device = new SWaveOutDevice{id, 0, nullptr, nullptr};
    SDL_PauseAudioDevice(id, 0);
    return EWR_OK;
}

s32 prepareHeader(SWaveOutDevice* device, SWaveHeader* header)
{
    if (!device || !header)
        return EWR_INVALID_HANDLE;
    header->Flags |= EWH_PREPARED;
    return EWR_OK;
}

s32 unprepareHeader(SWaveOutDevice* device, SWaveHeader* header)
{
    if (!device || !header)
        return EWR_INVALID_HANDLE;
    if (header->Flags & EWH_IN_QUEUE)
        return EWR_STILL_PLAYING;
    header->Flags &= ~static_cast<u32>(EWH_PREPARED);
    return EWR_OK;
}

s32 write(SWaveOutDevice* device, SWaveHeader* header)
{
    if (!device || !header)
        return EWR_INVALID_HANDLE;
    if (!(header->Flags & EWH_PREPARED))
        return EWR_UNPREPARED;
    if (header->Flags & EWH_IN_QUEUE)
        return EWR_STILL_PLAYING;
    if (SDL_QueueAudio(device->Id, header->Data, header->BufferLength) != 0)
        return EWR_NO_MEMORY;
    device->WrittenBytes += header->BufferLength;
    header->StreamEnd = device->WrittenBytes;
    header->Flags = (header->Flags & ~static_cast<u32>(EWH_DONE)) | EWH_IN_QUEUE;
    header->Next = nullptr;
    if (device->QueueTail)
        device->QueueTail->Next = header;
    else
        device->QueueHead = header;
    device->QueueTail = header;
    return EWR_OK;
}

bool isHeaderDone(SWaveOutDevice* device, SWaveHeader* header)
{
    if (device)
        collectPlayed(device);
    return (header->Flags & EWH_DONE) != 0;
}

u64 getPlayedBytes(SWaveOutDevice* device)
{
    return device ? device->WrittenBytes - SDL_GetQueuedAudioSize(device->Id) : 0;
}

s32 reset(SWaveOutDevice* device)
{
    if (!device)
        return EWR_INVALID_HANDLE;
    SDL_ClearQueuedAudio(device->Id);
    collectPlayed(device);
    return EWR_OK;
}

s32 closeDevice(SWaveOutDevice* device)
{
    if (!device)
        return EWR_INVALID_HANDLE;
    collectPlayed(device);
    if (device->QueueHead)
        return EWR_STILL_PLAYING;
    {
        const CAlsaErrorsDropped quiet;
        SDL_CloseAudioDevice(device->Id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    delete device;
    return EWR_OK;
}

} // namespace waveout
} // namespace wavrel
