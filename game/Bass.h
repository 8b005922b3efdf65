#ifndef TARN_GAME_BASS_H
#define TARN_GAME_BASS_H

#include <cstdint>

// The game's own stand-in for the three calls it makes into its sound library. Streams are
// decoded WAV files mixed into the default output device; one implementation per platform.

typedef uint32_t HSTREAM;

// Opens the output at freq Hz. A second call while open fails and changes nothing.
bool BASS_Init(int device, uint32_t freq, uint32_t flags, void* window, const void* classId);

// A stream of a whole WAV file (offset and length 0); 0 when the file cannot be read or
// the output is not open. A file that cannot be read is named on the standard error once,
// whether or not the output is open.
HSTREAM BASS_StreamCreateFile(bool memory, const char* file, uint64_t offset, uint64_t length, uint32_t flags);

// Starts the stream; a playing stream goes on unless restart is true.
bool BASS_ChannelPlay(uint32_t handle, bool restart);

#endif // TARN_GAME_BASS_H
