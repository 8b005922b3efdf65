// The wave-out driver: mixes every sound in software into 16-bit stereo at 44100 Hz and
// keeps the wave-out device fed through a ring of 32 buffers of 256 frames (about 186 ms
// in all).
#ifndef TARN_SOUND_C_SOUND_ENGINE_WIN_MM_H
#define TARN_SOUND_C_SOUND_ENGINE_WIN_MM_H

#include "sound/CSoundEngineSoftware.h"
#include "sound/wavrelWaveOut.h"

namespace wavrel {

class CSoundEngineWinMM : public CSoundEngineSoftware
{
public:
    static constexpr s32 OUTPUT_RATE = 44100;
    static constexpr s32 BUFFER_COUNT = 32;
    static constexpr s32 BUFFER_FRAMES = 256;
    static constexpr s32 BUFFER_BYTES = BUFFER_FRAMES * 4;

    // Opens the device; when that fails the driver stays uninitialised (logged). Does not
    // start the update thread.
    CSoundEngineWinMM(IFileAccess* fileAccess, u32 options);
    ~CSoundEngineWinMM() override;

    const c8* getDriverName() override { return "winMM"; }
    bool isDriverInitialised() override { return Device != nullptr; }
    s32 getOutputSampleRate() override { return OUTPUT_RATE; }

    // Ticks the sounds, then mixes into every buffer the device has finished and writes it
    // again.
    void updateDriver() override;

    // How many buffers of the ring the device has finished playing.
    s32 countFinishedBuffers();

private:
    void refillBuffer(waveout::SWaveHeader& header);
    void closeDevice();

    waveout::SWaveOutDevice* Device;
    s16 SampleBlock[BUFFER_COUNT * BUFFER_FRAMES * 2];
    waveout::SWaveHeader Headers[BUFFER_COUNT];
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_ENGINE_WIN_MM_H
