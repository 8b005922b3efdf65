#ifndef TARN_GAME_WAVESOUND_H
#define TARN_GAME_WAVESOUND_H

#include <cstdint>
#include <string>
#include <vector>

// A PCM WAV file turned into interleaved 16-bit stereo at a chosen rate.
struct WaveSound
{
    uint32_t rate = 0;
    std::vector<int16_t> samples; // left, right, left, right, ...

    std::size_t frameCount() const { return samples.size() / 2; }
};

// Reads RIFF WAVE files with 8- or 16-bit PCM, mono or stereo, and converts them to
// outputRate. Any other format, or chunk sizes that run past the file, are refused: false,
// and refusal names the file and the reason ("Could not read sound <file>: <reason>").
bool ReadWaveSound(const std::string& fileName, uint32_t outputRate, WaveSound& sound, std::string& refusal);

// The same from bytes already in memory; refusal gives only the reason.
bool DecodeWaveSound(const std::vector<uint8_t>& bytes, uint32_t outputRate, WaveSound& sound, std::string& refusal);

#endif // TARN_GAME_WAVESOUND_H
