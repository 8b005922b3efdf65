// Reads RIFF WAVE files with PCM data of 1 or 2 channels and 8, 16 or 24 bits. 24-bit
// samples are delivered as 16-bit ones (their upper two bytes).
#ifndef TARN_SOUND_C_WAV_STREAM_H
#define TARN_SOUND_C_WAV_STREAM_H

#include "sound/CReaderStream.h"

namespace wavrel {

class CWavStream : public CReaderStream
{
public:
    // Grabs the reader and reads the header; a refused or broken file is logged and leaves
    // the stream without reader (isOpen is false).
    explicit CWavStream(IByteReader* reader);

    bool setPosition(s32 frame) override;
    s32 readFrames(void* buffer, s32 frames) override;

private:
    struct SChunkHeader
    {
        c8 Id[4];
        s64 Size;
        s64 Start; // position of the first byte after the header
    };

    bool readHeader();
    // Reads the format fields at the reader's position.
    bool readFormatChunk();
    bool findDataChunk();

    // Walks the chunks from byte 12 to the first one with the id (and at least minimumSize
    // bytes); the reader is left at its first byte.
    bool findChunk(const c8* id, s64 minimumSize, SChunkHeader& found);
    bool readChunkHeader(s64 position, SChunkHeader& chunk);
    // Where the chunk after this one starts: behind the pad byte of an odd-sized chunk,
    // unless the writer left the pad byte out.
    s64 nextChunkPosition(const SChunkHeader& chunk);
    bool seekTo(s64 position);

    s32 readWideSamples(u8* buffer, s32 bytes);

    s32 BytesPerFileSample; // 1, 2 or 3
    s32 FileFrameSize;
    s64 DataStart;
    s64 DataEnd;
};

} // namespace wavrel

#endif // TARN_SOUND_C_WAV_STREAM_H
