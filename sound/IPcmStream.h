// A decoder: reports the PCM format of its data and delivers interleaved frames.
#ifndef TARN_SOUND_I_PCM_STREAM_H
#define TARN_SOUND_I_PCM_STREAM_H

#include "sound/IByteReader.h"
#include "sound/SPcmFormat.h"

namespace wavrel {

class IPcmStream : public virtual ICountedObject
{
public:
    virtual SPcmFormat getFormat() = 0;
    // Moves to a frame; false when not possible.
    virtual bool setPosition(s32 frame) = 0;
    // Whether setPosition works for frames other than 0.
    virtual bool isSeekable() = 0;
    // Fills the buffer with up to that many frames; fewer at the end of the data.
    virtual s32 readFrames(void* buffer, s32 frames) = 0;
    // The frame count, also where the format tells none because finding it takes long (a
    // module played through); negative when the stream cannot tell its length at all.
    virtual s32 measureFrameCount() { return getFormat().FrameCount; }
};

// Makes streams of one file kind. The engine asks the last registered loader first.
class IPcmStreamLoader : public virtual ICountedObject
{
public:
    // Whether the (lower-cased) file name looks like this loader's kind.
    virtual bool acceptsFileName(const c8* lowerCaseFileName) = 0;
    // A stream over the reader (which the stream grabs), or null when the data is not of
    // this kind. The caller owns the stream.
    virtual IPcmStream* createAudioStream(IByteReader* reader) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_PCM_STREAM_H
