// Reads a mono or stereo stream in blocks and resamples it with DUMB's resampler to the
// output rate at any speed; delivers 16-bit stereo (mono is copied to both channels).
//
// DUMB's resampler stops two frames before the end of its block (it interpolates from the
// frames ahead), so each new block starts with the two frames the last one did not reach,
// and two silent frames follow the stream's end: every frame of the stream is played.
//
// At a step of exactly 1 the resampler gives the frames as they are, so such reads copy them
// straight from the block. The resampler is told of the copied frames only when a read at
// another step follows in the same block: it then runs over them once, ending in the state
// it would have had.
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

    // Tests compare the copying path with the resampler's; false sends every read through
    // the resampler.
    static void setDirectCopying(bool enabled);

private:
    // Reads the next block from the stream (behind the frames the resamplers have not
    // reached when continuing) and points the resamplers at it; the number of new frames,
    // 0 at the end.
    s32 fillBlocks(bool continuing);
    // Moves the last frames of the block to its start; how many.
    s32 keepUnreachedFrames();
    // Whether frames are copied from the stream's own bytes when they are not yet split:
    // 16-bit stereo, whose bytes are the output's.
    bool copiesRawFrames() const;
    // Splits the stream's frames at block positions first to end into the channel blocks,
    // where not done yet; splitBlock does the whole block.
    void splitFrames(s32 first, s32 end);
    void splitBlock();
    bool isStereo() const { return Format.ChannelCount >= 2; }
    // Copies frames of the block the resampler has not been told of; how many.
    s32 copyFrames(s16* out, s32 frames);
    // Runs the resampler over the copied frames of this block.
    void catchUpResamplers();
    s32 resampleFrames(s16* out, s32 frames, f32 step);

    IPcmStream* Stream;
    SPcmFormat Format;
    s32 OutputRate;
    // One block of frames as the stream delivers them.
    std::vector<u8> StreamFrames;
    // The block as 32-bit samples, one array per channel, which the resamplers read. Its
    // first KeptFrames frames come from the last block, the rest are StreamFrames; the
    // blocks hold them up to SplitEnd (16-bit stereo is split only when needed).
    s32 LeftBlock[BLOCK_FRAMES + LOOKAHEAD_FRAMES];
    s32 RightBlock[BLOCK_FRAMES + LOOKAHEAD_FRAMES];
    s32 BlockEnd;
    s32 KeptFrames;
    s32 SplitEnd;
    // Whether the silence behind the stream's end is in the blocks.
    bool EndPadded;
    // Frames of this block copied without the resampler, and whether the resampler has
    // read from this block itself (copying is then over until the next block).
    s32 CopiedFrames;
    bool ResamplerMoved;
    DUMB_RESAMPLER* LeftResampler;
    DUMB_RESAMPLER* RightResampler;
};

} // namespace wavrel

#endif // TARN_SOUND_C_RESAMPLING_SAMPLE_PROVIDER_H
