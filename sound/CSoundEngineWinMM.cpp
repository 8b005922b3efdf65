#include "sound/CSoundEngineWinMM.h"

#include "sound/wavrelLog.h"

#include <string>

namespace wavrel {

namespace {

// The text of a failed wave-out call.
std::string resultText(s32 result)
{
    switch (result) {
    case waveout::EWR_BAD_DEVICE_ID:
        return "Specified device identifier is out of range.";
    case waveout::EWR_ALLOCATED:
        return "Specified resource is already allocated.";
    case waveout::EWR_INVALID_HANDLE:
        return "Specified device handle is invalid.";
    case waveout::EWR_NO_DRIVER:
        return "No device driver is present.";
    case waveout::EWR_NO_MEMORY:
        return "Unable to allocate or lock memory.";
    case waveout::EWR_BAD_FORMAT:
        return "Attempted to open with an unsupported waveform-audio format.";
    case waveout::EWR_UNPREPARED:
        return "The data block hasn't been prepared.";
    case waveout::EWR_SYNC:
        return "The device is synchronous but waveOutOpen was called without using the "
               "WAVE_ALLOWSYNC flag.";
    default:
        return std::to_string(result);
    }
}

void logIfFailed(s32 result, const c8* text)
{
    if (result != waveout::EWR_OK)
        logMessage(text, resultText(result).c_str(), ELL_INFORMATION);
}

// 16-bit stereo PCM at the output rate.
waveout::SWaveFormat outputFormat()
{
    waveout::SWaveFormat format;
    format.FormatTag = 1;
    format.Channels = 2;
    format.SamplesPerSecond = CSoundEngineWinMM::OUTPUT_RATE;
    format.AverageBytesPerSecond = CSoundEngineWinMM::OUTPUT_RATE * 4;
    format.BlockAlign = 4;
    format.BitsPerSample = 16;
    format.ExtraSize = 18;
    return format;
}

} // namespace

CSoundEngineWinMM::CSoundEngineWinMM(IFileAccess* fileAccess, u32 options)
    : CSoundEngineSoftware(fileAccess, options), Device(nullptr), SampleBlock(), Headers()
{
    waveout::SWaveOutDevice* device = nullptr;
    const s32 result = waveout::openDevice(&device, outputFormat());
    if (result != waveout::EWR_OK) {
        logMessage("Could not start up winMM device", resultText(result).c_str(),
                   ELL_INFORMATION);
        return;
    }
    // Every buffer starts out done, so that the first update fills them all.
    for (s32 i = 0; i < BUFFER_COUNT; ++i) {
        Headers[i].Data = reinterpret_cast<c8*>(SampleBlock + i * BUFFER_FRAMES * 2);
        Headers[i].BufferLength = BUFFER_BYTES;
        Headers[i].Flags = waveout::EWH_DONE;
    }
    Device = device;
    DriverObjects.WaveOut = Device;
    logMessage("Using winMM driver", nullptr, ELL_INFORMATION);
}

CSoundEngineWinMM::~CSoundEngineWinMM()
{
    if (Device)
        closeDevice();
}

void CSoundEngineWinMM::closeDevice()
{
    stopUpdateThread();
    removeAllSources();
    waveout::reset(Device);
    for (waveout::SWaveHeader& header : Headers) {
        if (header.Flags & (waveout::EWH_DONE | waveout::EWH_PREPARED))
            logIfFailed(waveout::unprepareHeader(Device, &header), "could not free header");
    }
    waveout::closeDevice(Device);
    Device = nullptr;
    DriverObjects.WaveOut = nullptr;
}

void CSoundEngineWinMM::updateDriver()
{
    SMutexGuard guard(getMutex());
    updateSounds();
    if (Device) {
        for (waveout::SWaveHeader& header : Headers)
            if (waveout::isHeaderDone(Device, &header))
                refillBuffer(header);
    }
    tellFinishedSounds();
}

s32 CSoundEngineWinMM::countFinishedBuffers()
{
    SMutexGuard guard(getMutex());
    s32 finished = 0;
    if (Device) {
        for (waveout::SWaveHeader& header : Headers)
            finished += waveout::isHeaderDone(Device, &header) ? 1 : 0;
    }
    return finished;
}

void CSoundEngineWinMM::refillBuffer(waveout::SWaveHeader& header)
{
    if (header.Flags & waveout::EWH_PREPARED)
        logIfFailed(waveout::unprepareHeader(Device, &header), "could not unprepare for update");
    mixFrames(reinterpret_cast<s16*>(header.Data), BUFFER_FRAMES);
    header.Flags = 0;
    logIfFailed(waveout::prepareHeader(Device, &header), "could not prepare for update");
    logIfFailed(waveout::write(Device, &header), "could not write wave for update");
}

} // namespace wavrel
