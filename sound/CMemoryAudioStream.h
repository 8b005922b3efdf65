// A stream over decoded samples, for sounds that play a source's shared sample data.
#ifndef TARN_SOUND_C_MEMORY_AUDIO_STREAM_H
#define TARN_SOUND_C_MEMORY_AUDIO_STREAM_H

#include "sound/IPcmStream.h"

namespace wavrel {

class CSampleData;

class CMemoryAudioStream : public IPcmStream
{
public:
    // Grabs the sample data.
    explicit CMemoryAudioStream(CSampleData* sampleData);
    ~CMemoryAudioStream() override;

    SPcmFormat getFormat() override;
    // Accepts frames 0 up to the frame count.
    bool setPosition(s32 frame) override;
    bool isSeekable() override { return true; }
    s32 readFrames(void* buffer, s32 frames) override;

private:
    CSampleData* SampleData;
    s64 Offset; // bytes
};

} // namespace wavrel

#endif // TARN_SOUND_C_MEMORY_AUDIO_STREAM_H
