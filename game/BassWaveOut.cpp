// The sound stand-in over the Windows wave-out device: a few buffers in rotation, refilled
// from the mixer by a feeder thread whenever the device hands one back.
#include "game/Bass.h"

#include "game/BassMixer.h"
#include "game/GameWin32Calls.h"

#include <mutex>
#include <thread>
#include <vector>

namespace
{

const int BUFFER_COUNT = 4;
const std::size_t BUFFER_FRAMES = 2048;
const WORD CHANNELS = 2;
const WORD SAMPLE_BITS = 16;
const DWORD REFILL_WAIT_MS = 50;

// Lives for the whole program: the feeder thread is never stopped, as the game never frees
// its sound library, and ends with the process.
struct SWaveOutput
{
    HWAVEOUT device = nullptr;
    HANDLE bufferDone = nullptr;
    std::mutex lock; // guards the mixer between the game and the feeder
    BassMixer mixer;
    WAVEHDR headers[BUFFER_COUNT] = {};
    std::vector<int16_t> samples[BUFFER_COUNT];
};

SWaveOutput* Output = nullptr;
uint32_t OutputRate = 0; // asked for by the last BASS_Init, with or without a device

// Mixes into the buffer and hands it to the device.
void queueBuffer(SWaveOutput& output, int index)
{
    WAVEHDR& header = output.headers[index];
    {
        std::lock_guard<std::mutex> guard(output.lock);
        output.mixer.mix(output.samples[index].data(), BUFFER_FRAMES);
    }
    header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    GameWin32Calls().waveOutWrite(output.device, &header, sizeof(header));
}

void feed(SWaveOutput* output)
{
    for (;;)
    {
        WaitForSingleObject(output->bufferDone, REFILL_WAIT_MS);
        for (int i = 0; i < BUFFER_COUNT; ++i)
            if (output->headers[i].dwFlags & WHDR_DONE)
                queueBuffer(*output, i);
    }
}

bool openDevice(SWaveOutput& output, uint32_t freq)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = CHANNELS;
    format.nSamplesPerSec = freq;
    format.wBitsPerSample = SAMPLE_BITS;
    format.nBlockAlign = CHANNELS * SAMPLE_BITS / 8;
    format.nAvgBytesPerSec = freq * format.nBlockAlign;
    output.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!output.bufferDone)
        return false;
    if (GameWin32Calls().waveOutOpen(&output.device, WAVE_MAPPER, &format,
                                     reinterpret_cast<DWORD_PTR>(output.bufferDone), 0, CALLBACK_EVENT)
        != MMSYSERR_NOERROR)
    {
        CloseHandle(output.bufferDone);
        return false;
    }
    return true;
}

bool prepareBuffers(SWaveOutput& output)
{
    for (int i = 0; i < BUFFER_COUNT; ++i)
    {
        output.samples[i].assign(BUFFER_FRAMES * CHANNELS, 0);
        WAVEHDR& header = output.headers[i];
        header.lpData = reinterpret_cast<LPSTR>(output.samples[i].data());
        header.dwBufferLength = static_cast<DWORD>(output.samples[i].size() * sizeof(int16_t));
        if (GameWin32Calls().waveOutPrepareHeader(output.device, &header, sizeof(header)) != MMSYSERR_NOERROR)
            return false;
    }
    return true;
}

} // end anonymous namespace

// A device that opens but takes no buffers is kept: the game then runs silent.
bool BASS_Init(int, uint32_t freq, uint32_t, void*, const void*)
{
    if (Output)
        return false;
    OutputRate = freq;
    auto* output = new SWaveOutput;
    if (!openDevice(*output, freq))
    {
        delete output;
        return false;
    }
    Output = output;
    if (!prepareBuffers(*output))
        return true;
    for (int i = 0; i < BUFFER_COUNT; ++i)
        queueBuffer(*output, i);
    std::thread(feed, output).detach();
    return true;
}

// The file is read without a device too, so that a refused one is named all the same.
HSTREAM BASS_StreamCreateFile(bool memory, const char* file, uint64_t offset, uint64_t length, uint32_t)
{
    WaveSound sound;
    if (memory || offset != 0 || length != 0 || !ReadStreamSound(file, OutputRate, sound) || !Output)
        return 0;
    std::lock_guard<std::mutex> guard(Output->lock);
    return Output->mixer.addStream(std::move(sound));
}

bool BASS_ChannelPlay(uint32_t handle, bool restart)
{
    if (!Output)
        return false;
    std::lock_guard<std::mutex> guard(Output->lock);
    return Output->mixer.play(handle, restart);
}
