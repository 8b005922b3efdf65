// A source that plays a file through the engine's file access; the base of the memory,
// PCM and alias sources. It decodes its file at most once: the samples stay with the
// source and are shared by its sounds until discardSampleData.
#ifndef TARN_SOUND_C_FILE_SOUND_SOURCE_H
#define TARN_SOUND_C_FILE_SOUND_SOURCE_H

#include "sound/ISoundSource.h"

#include <string>

namespace wavrel {

class CSampleData;
class IPcmStream;

class CFileSoundSource : public ISoundSource
{
public:
    CFileSoundSource(const c8* name, s32 streamMode, CSoundEngine* engine);
    ~CFileSoundSource() override;

    const c8* getName() override { return Name.c_str(); }
    void setStreamMode(s32 mode) override { StreamMode = mode; }
    s32 getStreamMode() override { return StreamMode; }
    s32 getPlayLength() override;
    SPcmFormat getFormat() override;
    bool isSeekable() override;
    void setDefaultVolume(f32 volume) override;
    f32 getDefaultVolume() override { return DefaultVolume; }
    void setDefaultMinDistance(f32 distance) override { DefaultMinDistance = distance; }
    f32 getDefaultMinDistance() override;
    void setDefaultMaxDistance(f32 distance) override { DefaultMaxDistance = distance; }
    f32 getDefaultMaxDistance() override;
    void discardSampleData() override;
    void setForcedStreamingThreshold(s32 bytes) override { ForcedStreamingThreshold = bytes; }
    s32 getForcedStreamingThreshold() override { return ForcedStreamingThreshold; }
    void* getSampleData() override;
    void prepareSampleData(IFileAccess* fileAccess) override;
    ISound* createSound(IFileAccess* fileAccess, bool loop, bool is3D, bool enableEffects,
                        f32 minDistance, f32 maxDistance) override;
    IByteReader* openFile(IFileAccess* fileAccess) override;
    CSoundEngine* getEngine() override { return Engine; }
    void* getDeviceBufferCache() override { return DeviceBufferCache; }
    void setDeviceBufferCache(void* cache) override { DeviceBufferCache = cache; }

    // Called by the engine when the source leaves its table: the source can no longer
    // play, and sounds still held by the program stop reaching the engine.
    void detachEngine() { Engine = nullptr; }

protected:
    // Opens the source once so that its format (and, when not streamed, its samples)
    // are known.
    void makeSureFormatIsKnown();

    std::string Name;
    s32 StreamMode;
    SPcmFormat Format;
    bool Seekable;
    CSampleData* SampleData;

private:
    ISound* runSourceRoutine(bool prepareOnly, IFileAccess* fileAccess, bool loop, bool is3D,
                             bool enableEffects, f32 minDistance, f32 maxDistance);
    // Fixes the stream mode at the first opening; true when the source is streamed.
    bool decideStreaming();
    void decodeAll(IPcmStream* stream);
    // The frame count, measured in full where the format tells none.
    s32 measureFrameCount();

    static constexpr s32 UNMEASURED = -2;

    s32 ForcedStreamingThreshold;
    f32 DefaultMinDistance;
    f32 DefaultMaxDistance;
    f32 DefaultVolume;
    CSoundEngine* Engine;
    void* DeviceBufferCache;
    s32 MeasuredFrameCount;
};

} // namespace wavrel

#endif // TARN_SOUND_C_FILE_SOUND_SOURCE_H
