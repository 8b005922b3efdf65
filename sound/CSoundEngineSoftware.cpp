#include "sound/CSoundEngineSoftware.h"

#include "sound/CMemoryAudioStream.h"
#include "sound/CSoundSoftware.h"
#include "sound/ISampleProvider.h"

#include <algorithm>

namespace wavrel {

namespace {

bool isAudible(ISound* sound)
{
    return !sound->isFinished() && !sound->isPaused();
}

s16 clampSumToSample(s32 sum)
{
    return static_cast<s16>(std::min(std::max(sum, -32768), 32767));
}

} // namespace

CSoundEngineSoftware::CSoundEngineSoftware(IFileAccess* fileAccess, u32 options)
    : CSoundEngine(fileAccess, options)
{
}

ISound* CSoundEngineSoftware::createBufferedSound(CSampleData* sampleData, ISoundSource* source,
                                                  bool loop, bool, f32 minDistance,
                                                  f32 maxDistance, bool)
{
    IPcmStream* stream = new CMemoryAudioStream(sampleData);
    ISound* sound = createStreamedSound(stream, source, loop, false, minDistance, maxDistance,
                                        false);
    stream->drop();
    return sound;
}

ISound* CSoundEngineSoftware::createStreamedSound(IPcmStream* stream, ISoundSource* source,
                                                  bool loop, bool, f32 minDistance,
                                                  f32 maxDistance, bool)
{
    const s32 rate = getOutputSampleRate();
    return new CSoundSoftware(source, loop, minDistance, maxDistance,
                              createSampleProvider(rate, stream), rate);
}

bool CSoundEngineSoftware::isAnySoundAudible() const
{
    const std::list<ISound*>& sounds = getPlayingSounds();
    return std::any_of(sounds.begin(), sounds.end(), isAudible);
}

void CSoundEngineSoftware::mixFrames(s16* output, s32 frames)
{
    SMutexGuard guard(getMutex());
    if (!isAnySoundAudible()) {
        std::fill(output, output + frames * 2, static_cast<s16>(0));
        return;
    }
    for (s32 done = 0; done < frames; done += MIX_BLOCK_FRAMES)
        mixBlock(output + done * 2, std::min(frames - done, MIX_BLOCK_FRAMES));
}

void CSoundEngineSoftware::mixBlock(s16* output, s32 frames)
{
    s32 sums[MIX_BLOCK_FRAMES * 2];
    s16 rendered[MIX_BLOCK_FRAMES * 2];
    const s32 samples = frames * 2;
    std::fill(sums, sums + samples, 0);
    for (ISound* sound : getPlayingSounds()) {
        // Every sound of this engine is a software sound; others cannot be mixed.
        CSoundSoftware* software = dynamic_cast<CSoundSoftware*>(sound);
        if (!software || !isAudible(sound))
            continue;
        software->mixFrames(sums, rendered, frames);
    }
    for (s32 i = 0; i < samples; ++i)
        output[i] = clampSumToSample(sums[i]);
}

} // namespace wavrel
