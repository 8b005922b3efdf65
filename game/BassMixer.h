#ifndef TARN_GAME_BASSMIXER_H
#define TARN_GAME_BASSMIXER_H

#include "game/WaveSound.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads a stream's WAV file at the output rate. A refusal is named on the standard error
// the first time only: the game makes several streams of one file, at every set-up.
bool ReadStreamSound(const std::string& fileName, uint32_t outputRate, WaveSound& sound);

// The platform-free half of the game's sound stand-in: decoded streams, their play state
// and the mix into 16-bit stereo. The platform's audio output calls mix from its own
// thread, under its lock.
class BassMixer
{
public:
    // Returns the new stream's handle, never 0.
    uint32_t addStream(WaveSound sound);

    // Starts a stopped or finished stream from its beginning; a playing stream goes on,
    // unless restart asks to begin again. False for an unknown handle.
    bool play(uint32_t handle, bool restart);

    bool isPlaying(uint32_t handle) const;

    // Adds every playing stream into frames of interleaved stereo, clipping at the limits.
    void mix(int16_t* output, std::size_t frames);

private:
    struct SStream
    {
        WaveSound sound;
        std::size_t position = 0; // in frames
        bool playing = false;
    };

    SStream* find(uint32_t handle);
    const SStream* find(uint32_t handle) const;

    std::vector<SStream> Streams;
};

#endif // TARN_GAME_BASSMIXER_H
