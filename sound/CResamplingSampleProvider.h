// Reads a mono or stereo stream in blocks and resamples it with DUMB's resampler to the
// output rate at any speed; delivers 16-bit stereo (mono is copied to both channels).
//
// DUMB's resampler stops two frames before the end of its block (it interpolates from the
// frames ahead), so each new block starts with the two frames the last one did not reach,
// and two silent frames follow the stream's end: every frame of the stream is played.
#ifndef TARN_SOUND_C_RESAMPLING_SAMPLE_PROVIDER_H
#define TARN_SOUND_C_RESAMPLING_SAMPLE_PROVIDER_H

#include "sound/ISampleProvider.h"

#include <vector>

struct DUMB_RESAMPLER;

namespace wavrel {

class CResamplingSampleProvider : public ISampleProvider
{
public:
    static constexpr s32 BLOCK_FRAMES = 2048;
    static constexpr s32 LOOKAHEAD_FRAMES = 2;

    // Grabs the stream and reads its first block.
    CResamplingSampleProvider(s32 outputRate, IPcmStream* stream);
    ~CResamplingSampleProvider() override;

    s32 readFrames(void* buffer, s32 frames, f32 speed) override;
    bool setPosition(s32 frame) override;

private:
    // Reads the next block from the stream (behind the frames the resamplers have not
    // reached when continuing) and points the resamplers at it; the number of new frames,
    // 0 at the end.
    s32 fillBlocks(bool continuing);
    // Moves the last frames of the block to its start; how many.
    s32 keepUnreachedFrames();
    void convertToBlocks(s32 offset, s32 frames);
    bool isStereo() const { return Format.ChannelCount >= 2; }

    IPcmStream* Stream;
    SPcmFormat Format;
    s32 OutputRate;
    // One block of frames as the stream delivers them.
    std::vector<u8> StreamFrames;
    // The block as 32-bit samples, one array per channel, which the resamplers read.
    s32 LeftBlock[BLOCK_FRAMES + LOOKAHEAD_FRAMES];
    s32 RightBlock[BLOCK_FRAMES + LOOKAHEAD_FRAMES];
    s32 BlockEnd;
    // Whether the silence behind the stream's end is in the blocks.
    bool EndPadded;
    DUMB_RESAMPLER* LeftResampler;
    DUMB_RESAMPLER* RightResampler;
};

} // namespace wavrel

#endif // TARN_SOUND_C_RESAMPLING_SAMPLE_PROVIDER_H
