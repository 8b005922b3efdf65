// A second name for another source: shares its audio, keeps its own name, default volume
// and default distances.
#ifndef TARN_SOUND_C_ALIAS_SOUND_SOURCE_H
#define TARN_SOUND_C_ALIAS_SOUND_SOURCE_H

#include "sound/CFileSoundSource.h"

namespace wavrel {

class CAliasSoundSource : public CFileSoundSource
{
public:
    // Grabs the target.
    CAliasSoundSource(ISoundSource* target, const c8* name, CSoundEngine* engine);
    ~CAliasSoundSource() override;

    void setStreamMode(s32 mode) override { Target->setStreamMode(mode); }
    s32 getStreamMode() override { return Target->getStreamMode(); }
    s32 getPlayLength() override { return Target->getPlayLength(); }
    SPcmFormat getFormat() override { return Target->getFormat(); }
    bool isSeekable() override { return Target->isSeekable(); }
    void discardSampleData() override { Target->discardSampleData(); }
    void setForcedStreamingThreshold(s32 bytes) override
    {
        Target->setForcedStreamingThreshold(bytes);
    }
    s32 getForcedStreamingThreshold() override { return Target->getForcedStreamingThreshold(); }
    void* getSampleData() override { return Target->getSampleData(); }
    void prepareSampleData(IFileAccess* fileAccess) override
    {
        Target->prepareSampleData(fileAccess);
    }
    ISound* createSound(IFileAccess* fileAccess, bool loop, bool is3D, bool enableEffects,
                        f32 minDistance, f32 maxDistance) override
    {
        return Target->createSound(fileAccess, loop, is3D, enableEffects, minDistance,
                                   maxDistance);
    }

private:
    ISoundSource* Target;
};

} // namespace wavrel

#endif // TARN_SOUND_C_ALIAS_SOUND_SOURCE_H
