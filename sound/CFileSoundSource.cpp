#include "sound/CFileSoundSource.h"

#include "sound/CSampleData.h"
#include "sound/CSoundEngine.h"
#include "sound/wavrelLog.h"

#include <algorithm>
#include <climits>

namespace wavrel {

namespace {

// Decoded sizes above this are streamed in automatic mode.
constexpr s64 AUTOMATIC_STREAMING_BYTES = 512000;

constexpr s32 DEFAULT_FORCED_STREAMING_THRESHOLD = 2000000;

} // namespace

CFileSoundSource::CFileSoundSource(const c8* name, s32 streamMode, CSoundEngine* engine)
    : Name(name ? name : ""), StreamMode(streamMode), Seekable(true), SampleData(nullptr),
      ForcedStreamingThreshold(DEFAULT_FORCED_STREAMING_THRESHOLD), DefaultMinDistance(-1.0f),
      DefaultMaxDistance(-1.0f), DefaultVolume(1.0f), Engine(engine),
      DeviceBufferCache(nullptr), MeasuredFrameCount(UNMEASURED)
{
}

CFileSoundSource::~CFileSoundSource()
{
    if (SampleData)
        SampleData->drop();
}

s32 CFileSoundSource::getPlayLength()
{
    makeSureFormatIsKnown();
    const s32 frames = measureFrameCount();
    if (frames < 0 || Format.SampleRate <= 0)
        return -1;
    // A long sound at a very low rate would not fit 32 bits.
    const s64 milliseconds = static_cast<s64>(frames) * 1000 / Format.SampleRate;
    return static_cast<s32>(std::min<s64>(milliseconds, INT_MAX));
}

// Where the format tells no length, the file is opened once more and its stream measured.
s32 CFileSoundSource::measureFrameCount()
{
    if (Format.FrameCount >= 0 || !Engine)
        return Format.FrameCount;
    if (MeasuredFrameCount == UNMEASURED) {
        MeasuredFrameCount = -1;
        IByteReader* reader = openFile(Engine->getFileAccess());
        if (IPcmStream* stream = reader ? Engine->openAudioStream(reader) : nullptr) {
            MeasuredFrameCount = stream->measureFrameCount();
            stream->drop();
        }
        if (reader)
            reader->drop();
    }
    return MeasuredFrameCount;
}

SPcmFormat CFileSoundSource::getFormat()
{
    makeSureFormatIsKnown();
    return Format;
}

bool CFileSoundSource::isSeekable()
{
    makeSureFormatIsKnown();
    return Seekable;
}

void CFileSoundSource::setDefaultVolume(f32 volume)
{
    DefaultVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

f32 CFileSoundSource::getDefaultMinDistance()
{
    if (DefaultMinDistance > 0.0f)
        return DefaultMinDistance;
    return Engine ? Engine->getDefaultMinDistance() : 1.0f;
}

f32 CFileSoundSource::getDefaultMaxDistance()
{
    if (DefaultMaxDistance > 0.0f)
        return DefaultMaxDistance;
    return Engine ? Engine->getDefaultMaxDistance() : 1000000000.0f;
}

void CFileSoundSource::discardSampleData()
{
    if (SampleData) {
        SampleData->drop();
        SampleData = nullptr;
    }
}

void* CFileSoundSource::getSampleData()
{
    makeSureFormatIsKnown();
    return SampleData ? SampleData->getFrames() : nullptr;
}

void CFileSoundSource::prepareSampleData(IFileAccess* fileAccess)
{
    runSourceRoutine(true, fileAccess, false, false, false, 0.0f, 0.0f);
}

ISound* CFileSoundSource::createSound(IFileAccess* fileAccess, bool loop, bool is3D,
                                      bool enableEffects, f32 minDistance, f32 maxDistance)
{
    return runSourceRoutine(false, fileAccess, loop, is3D, enableEffects, minDistance,
                            maxDistance);
}

IByteReader* CFileSoundSource::openFile(IFileAccess* fileAccess)
{
    return fileAccess ? fileAccess->createFileReader(Name.c_str()) : nullptr;
}

void CFileSoundSource::makeSureFormatIsKnown()
{
    if (Format.ChannelCount != 0 || !Engine)
        return;
    // Playing the source once (paused, at once stopped) opens it and learns the format.
    if (ISound* sound = Engine->playSource(this, false, true, false, false)) {
        sound->stop();
        sound->drop();
    }
}

ISound* CFileSoundSource::runSourceRoutine(bool prepareOnly, IFileAccess* fileAccess, bool loop,
                                           bool is3D, bool enableEffects, f32 minDistance,
                                           f32 maxDistance)
{
    if (!Engine)
        return nullptr;
    if (SampleData) {
        return prepareOnly ? nullptr
                           : Engine->createBufferedSound(SampleData, this, loop, is3D,
                                                         minDistance, maxDistance, enableEffects);
    }

    IByteReader* reader = openFile(fileAccess);
    if (!reader) {
        logMessage("Could not open sound file", Name.c_str(), ELL_INFORMATION);
        return nullptr;
    }
    IPcmStream* stream = Engine->openAudioStream(reader);
    if (!stream) {
        reader->drop();
        return nullptr;
    }
    Format = stream->getFormat();
    Seekable = stream->isSeekable();

    ISound* sound = nullptr;
    if (!decideStreaming()) {
        decodeAll(stream);
        if (!prepareOnly && SampleData)
            sound = Engine->createBufferedSound(SampleData, this, loop, is3D, minDistance,
                                                maxDistance, enableEffects);
    } else if (!prepareOnly) {
        sound = Engine->createStreamedSound(stream, this, loop, is3D, minDistance, maxDistance,
                                            enableEffects);
    }
    stream->drop();
    reader->drop();
    return sound;
}

bool CFileSoundSource::decideStreaming()
{
    const s64 decodedSize = Format.getByteSize(Format.FrameCount);
    if (StreamMode == ESM_AUTOMATIC) {
        const bool large = Format.FrameCount < 0 || decodedSize > AUTOMATIC_STREAMING_BYTES;
        StreamMode = large ? ESM_STREAMING : ESM_NO_STREAMING;
    } else if (StreamMode == ESM_NO_STREAMING) {
        // Audio too large for one block of samples is streamed even with forcing off.
        const bool forced = Format.FrameCount < 0 || decodedSize > CSampleData::MAX_BYTES
            || (ForcedStreamingThreshold > 0 && decodedSize > ForcedStreamingThreshold);
        if (forced) {
            logMessage("No streaming was specified, but forcing to play sound streamed (See "
                       "ISoundSource::setForcedStreamingThreshold)",
                       Name.c_str(), ELL_INFORMATION);
            StreamMode = ESM_STREAMING;
        }
    }
    return StreamMode != ESM_NO_STREAMING;
}

void CFileSoundSource::decodeAll(IPcmStream* stream)
{
    if (SampleData)
        return;
    SampleData = new CSampleData(Format, nullptr, 0);
    if (!SampleData->isValid()) {
        SampleData->drop();
        SampleData = nullptr;
        return;
    }
    const s32 delivered = Format.FrameCount > 0
        ? stream->readFrames(SampleData->getFrames(), Format.FrameCount) : 0;
    SampleData->setFrameCount(delivered < 0 ? 0 : delivered);
}

} // namespace wavrel
