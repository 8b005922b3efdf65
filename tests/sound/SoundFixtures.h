// Sound files the tests build themselves: RIFF WAVE files chunk by chunk, Ogg Vorbis files
// encoded with libvorbisenc, and small MOD, XM, S3M and IT modules.
#ifndef TARN_TESTS_SOUND_SOUND_FIXTURES_H
#define TARN_TESTS_SOUND_SOUND_FIXTURES_H

#include "sound/wavrelTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace wavrel_test {

std::string littleEndian16(wavrel::u32 value);
std::string littleEndian32(wavrel::u32 value);

// One chunk; an odd-sized body gets its pad byte unless padded is false.
std::string wavChunk(const std::string& id, const std::string& body, bool padded = true);
// A "fmt " chunk of 16 bytes (block align and byte rate follow from the other fields).
std::string wavFormatChunk(wavrel::u32 tag, wavrel::u32 channels, wavrel::u32 sampleRate,
                           wavrel::u32 bitsPerSample);
// "RIFF", the size of what follows, "WAVE" and the chunks.
std::string riffWave(const std::string& chunks);
// A plain PCM file: format chunk, then the data chunk.
std::string wavFile(wavrel::u32 channels, wavrel::u32 sampleRate, wavrel::u32 bitsPerSample,
                    const std::string& data);

// Little-endian 16-bit samples as bytes.
std::string sampleBytes(const std::vector<wavrel::s16>& samples);

// An Ogg Vorbis file of the frames, its stream of the serial; sample(frame, channel) gives
// values in -1..1.
std::string encodeOgg(wavrel::s32 channels, wavrel::s32 sampleRate, wavrel::s32 frames,
                      const std::function<float(wavrel::s32, wavrel::s32)>& sample, wavrel::s32 serial = 1);

// A chain of Ogg Vorbis streams (a tone under noise), each of its own serial, the first of
// firstFrames frames and each other of `frames`: stereo at 22050 Hz where stereo(link) says so,
// else mono at 44100 Hz. (The Vorbis library's open passes over the audio of a first link that
// fits on one page, so a first link to be heard wants a few thousand frames.)
std::string chainedOgg(wavrel::s32 links, wavrel::s32 firstFrames, wavrel::s32 frames,
                       const std::function<bool(wavrel::s32)>& stereo);

// An Ogg Vorbis file (stream serial 2) of an encoder's identification and comment headers for
// one channel at 44100 Hz and a setup whose codebook has 2^lengthBits entries of `dim`
// dimensions, all used, and whose `residues` residues (1 to 64) each divide their partitions in
// two by that codebook; no audio follows.
std::string claimingOgg(wavrel::u32 lengthBits, wavrel::u32 dim, wavrel::u32 residues);

// A 4-channel MOD module with one pattern that plays a square-wave note on channel 1 and
// breaks after `rows` rows (at speed 6 and 125 BPM, 0.12 s each), then loops to its start.
// An endless module has pattern loops (E61) on channel 2 at row 1 and on channels 1 and 2
// at row 2, which keep sending each other back to row 0, so it never comes to its loop
// point.
// Another speed (ticks per row, at most 31) is set on channel 3 at row 0.
std::string modModule(wavrel::s32 rows, bool endless = false, wavrel::s32 speed = 6);

// An XM module of one empty pattern and one instrument whose one 8-bit sample claims
// sampleLength bytes, of which the file holds the first `held` (silence): 648 bytes and those.
std::string xmModule(wavrel::u32 sampleLength, wavrel::u32 held = 0);
// An IT module of no pattern and one 8-bit sample, compressed or not, mono or stereo, that
// claims sampleLength samples, of which the file holds `held` bytes (silence).
std::string itModule(wavrel::u32 sampleLength, wavrel::u32 held = 0, bool compressed = false, bool stereo = false);
// An S3M module of one pattern that plays its one unsigned 8-bit sample, which claims
// sampleLength bytes, of which the file holds the first `held` (a square wave), at 0x110.
// Its sample's header lies at 0x70, its pattern at 0xC0.
std::string s3mModule(wavrel::u32 sampleLength, wavrel::u32 held = 0);

} // namespace wavrel_test

#endif // TARN_TESTS_SOUND_SOUND_FIXTURES_H
