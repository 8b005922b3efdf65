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
// outputRate. Any other format, or chunk sizes that run past the file, are refused.
bool ReadWaveSound(const std::string& fileName, uint32_t outputRate, WaveSound& sound);

// The same from bytes already in memory; a refusal names them by name.
bool DecodeWaveSound(const std::vector<uint8_t>& bytes, uint32_t outputRate, WaveSound& sound, const std::string& name);

#endif // TARN_GAME_WAVESOUND_H
