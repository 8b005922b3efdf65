// A made-up audio kind for the tests: a ".endless" stream is silence that never ends, yet tells
// a length of the largest frame count (so that it is streamed), and can be set to any frame. It
// notes the thread of each read and the owner its allocations counted for.
#ifndef TARN_TESTS_SOUND_ENDLESS_STREAM_H
#define TARN_TESTS_SOUND_ENDLESS_STREAM_H

#include "engine/core/CAllocationOwner.h"
#include "sound/IPcmStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace wavrel_test {

class EndlessStream : public wavrel::IPcmStream
{
public:
    typedef std::pair<std::thread::id, wavrel::u32> SRead;

    wavrel::SPcmFormat getFormat() override
    {
        wavrel::SPcmFormat format;
        format.ChannelCount = 2;
        format.FrameCount = 0x7FFFFFFF;
        format.SampleRate = 44100;
        format.SampleType = wavrel::EST_SIGNED_16_BIT;
        return format;
    }
    bool setPosition(wavrel::s32) override { return true; }
    bool isSeekable() override { return true; }
    wavrel::s32 readFrames(void* buffer, wavrel::s32 frames) override
    {
        std::fill_n(static_cast<wavrel::s16*>(buffer), static_cast<size_t>(frames) * 2, wavrel::s16(0));
        std::lock_guard<std::mutex> lock(Mutex);
        Reads.emplace_back(std::this_thread::get_id(), tarn::core::CAllocationOwner::current());
        return frames;
    }

    std::vector<SRead> reads()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Reads;
    }

private:
    std::mutex Mutex;
    std::vector<SRead> Reads;
};

// Makes an endless stream of any reader and keeps it for the test.
class EndlessLoader : public wavrel::IPcmStreamLoader
{
public:
    ~EndlessLoader() override
    {
        for (EndlessStream* stream : Streams)
            stream->drop();
    }
    bool acceptsFileName(const wavrel::c8* name) override { return std::strstr(name, ".endless"); }
    wavrel::IPcmStream* createAudioStream(wavrel::IByteReader*) override
    {
        EndlessStream* stream = new EndlessStream();
        stream->grab();
        Streams.push_back(stream);
        return stream;
    }

    std::vector<EndlessStream*> Streams;
};

} // namespace wavrel_test

#endif // TARN_TESTS_SOUND_ENDLESS_STREAM_H
