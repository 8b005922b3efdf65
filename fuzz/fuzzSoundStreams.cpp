#include "fuzz/fuzzSoundStreams.h"

#include "sound/CFileAccess.h"
#include "sound/CMemoryFileReader.h"
#include "sound/CSoundEngineNull.h"
#include "sound/CWavStream.h"
#include "sound/ISampleProvider.h"

#include <climits>
#include <vector>

namespace wavrel {
namespace fuzz {

namespace {

// Enough for every decoder to run through several of its internal blocks.
constexpr s32 MAX_FRAMES_READ = 1 << 16;
constexpr s32 FRAMES_PER_READ = 4096;
// 16-bit stereo, the widest frame a stream or provider delivers.
constexpr s32 MAX_FRAME_BYTES = 4;

void readSome(IPcmStream* stream)
{
    std::vector<u8> buffer(static_cast<size_t>(FRAMES_PER_READ) * MAX_FRAME_BYTES);
    for (s32 total = 0; total < MAX_FRAMES_READ; total += FRAMES_PER_READ)
        if (stream->readFrames(buffer.data(), FRAMES_PER_READ) <= 0)
            break;
}

void readAsWav(IByteReader* reader)
{
    CWavStream* stream = new CWavStream(reader);
    if (stream->isOpen()) {
        readSome(stream);
        stream->setPosition(stream->getFormat().FrameCount / 2);
        readSome(stream);
    }
    stream->drop();
}

void readThroughProvider(IPcmStream* stream)
{
    ISampleProvider* provider = createSampleProvider(44100, stream);
    std::vector<u8> buffer(static_cast<size_t>(FRAMES_PER_READ) * MAX_FRAME_BYTES);
    provider->readFrames(buffer.data(), FRAMES_PER_READ, 1.5f);
    provider->setPosition(0);
    provider->readFrames(buffer.data(), FRAMES_PER_READ, 0.5f);
    provider->drop();
}

void chooseStreamByContent(IByteReader* reader)
{
    IFileAccess* fileAccess = new CFileAccess();
    CSoundEngine* engine = new CSoundEngineNull(fileAccess, 0);
    fileAccess->drop();
    if (IPcmStream* stream = engine->openAudioStream(reader)) {
        readSome(stream);
        stream->setPosition(0);
        readThroughProvider(stream);
        stream->drop();
    }
    engine->drop();
}

} // namespace

void fuzzSoundStreams(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    IByteReader* reader = new CMemoryFileReader(data, static_cast<s32>(size), "fuzz", false);
    readAsWav(reader);
    reader->seek(0, false);
    chooseStreamByContent(reader);
    reader->drop();
}

} // namespace fuzz
} // namespace wavrel
