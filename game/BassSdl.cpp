// The sound stand-in over SDL2 audio.
#include "game/Bass.h"

#include "game/BassMixer.h"

#include <SDL.h>
#include <cstdarg>
#include <dlfcn.h>

namespace
{

BassMixer Mixer;
SDL_AudioDeviceID Device = 0;
uint32_t OutputRate = 0; // the device's, or the rate asked for while there is none

void SDLCALL fillAudio(void*, Uint8* stream, int length)
{
    Mixer.mix(reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(int16_t)));
}

// Without a sound card, ALSA writes a line to the standard error for every step that fails
// while SDL looks for one; the game then plays without sound and says nothing. ALSA's
// per-thread handler drops those lines while the game opens its audio, and the handler that
// was there comes back afterwards. The library stays loaded.
typedef void (*AlsaLineHandler)(const char*, int, const char*, int, const char*, va_list);
typedef AlsaLineHandler (*AlsaLineHandlerSetter)(AlsaLineHandler);

void dropAlsaLine(const char*, int, const char*, int, const char*, va_list)
{
}

AlsaLineHandlerSetter findAlsaLineHandlerSetter()
{
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    return alsa ? reinterpret_cast<AlsaLineHandlerSetter>(dlsym(alsa, "snd_lib_error_set_local")) : nullptr;
}

bool openAudio(uint32_t freq)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(freq);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = fillAudio;
    SDL_AudioSpec obtained{};
    Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (Device == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    OutputRate = static_cast<uint32_t>(obtained.freq);
    return true;
}

} // end anonymous namespace

bool BASS_Init(int, uint32_t freq, uint32_t, void*, const void*)
{
    if (Device != 0)
        return false;
    OutputRate = freq;
    static const AlsaLineHandlerSetter setAlsaLineHandler = findAlsaLineHandlerSetter();
    const AlsaLineHandler previous = setAlsaLineHandler ? setAlsaLineHandler(dropAlsaLine) : nullptr;
    const bool opened = openAudio(freq);
    if (setAlsaLineHandler)
        setAlsaLineHandler(previous);
    if (opened)
        SDL_PauseAudioDevice(Device, 0);
    return opened;
}

// The file is read without a device too, so that a refused one is named all the same.
HSTREAM BASS_StreamCreateFile(bool memory, const char* file, uint64_t offset, uint64_t length, uint32_t)
{
    WaveSound sound;
    if (memory || offset != 0 || length != 0 || !ReadStreamSound(file, OutputRate, sound) || Device == 0)
        return 0;
    SDL_LockAudioDevice(Device);
    const HSTREAM handle = Mixer.addStream(std::move(sound));
    SDL_UnlockAudioDevice(Device);
    return handle;
}

bool BASS_ChannelPlay(uint32_t handle, bool restart)
{
    if (Device == 0)
        return false;
    SDL_LockAudioDevice(Device);
    const bool started = Mixer.play(handle, restart);
    SDL_UnlockAudioDevice(Device);
    return started;
}
