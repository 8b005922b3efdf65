// A made-up audio kind for the tests (also used by the test plug-in): a ".tone" file holds
// raw 16-bit signed mono frames at 22050 Hz.
#ifndef TARN_TESTS_SOUND_TONE_STREAM_H
#define TARN_TESTS_SOUND_TONE_STREAM_H

#include "sound/IPcmStream.h"

#include <cstring>

namespace wavrel_test {

constexpr wavrel::s32 TONE_RATE = 22050;

class ToneStream : public wavrel::IPcmStream
{
public:
    explicit ToneStream(wavrel::IByteReader* reader) : Reader(reader) { Reader->grab(); }
    ~ToneStream() override { Reader->drop(); }

    wavrel::SPcmFormat getFormat() override
    {
        wavrel::SPcmFormat format;
        format.ChannelCount = 1;
        format.FrameCount = Reader->getSize() / 2;
        format.SampleRate = TONE_RATE;
        format.SampleType = wavrel::EST_SIGNED_16_BIT;
        return format;
    }
    bool setPosition(wavrel::s32 frame) override { return Reader->seek(frame * 2, false); }
    bool isSeekable() override { return true; }
    wavrel::s32 readFrames(void* buffer, wavrel::s32 frames) override
    {
        return Reader->read(buffer, frames * 2) / 2;
    }

private:
    wavrel::IByteReader* Reader;
};

class ToneLoader : public wavrel::IPcmStreamLoader
{
public:
    bool acceptsFileName(const wavrel::c8* name) override
    {
        return std::strstr(name, ".tone") != nullptr;
    }
    // Only a non-empty, even number of bytes is a tone.
    wavrel::IPcmStream* createAudioStream(wavrel::IByteReader* reader) override
    {
        const wavrel::s32 size = reader->getSize();
        if (size <= 0 || size % 2 != 0)
            return nullptr;
        return new ToneStream(reader);
    }
};

} // namespace wavrel_test

#endif // TARN_TESTS_SOUND_TONE_STREAM_H
