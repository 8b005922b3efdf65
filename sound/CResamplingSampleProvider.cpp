#include "sound/CResamplingSampleProvider.h"

#include <dumb.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace wavrel {

static_assert(std::is_same<s32, sample_t>::value, "the blocks are handed to DUMB as sample_t");

namespace {

// DUMB keeps the step in 16.16 fixed point.
constexpr f32 MAX_STEP = 32767.0f;

bool DirectCopying = true;

s16 clampToSample(s32 value)
{
    return static_cast<s16>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// 8-bit unsigned samples are centred and brought to the 16-bit range.
s32 wideSample(u8 sample)
{
    return (static_cast<s32>(sample) - 128) * 256;
}

// Little-endian 16-bit samples, whatever the host's byte order.
s32 wideSample(const u8* bytes)
{
    return static_cast<s16>(static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8);
}

// The frame loops go in steps of a fixed number of frames, which the compiler turns into
// vector instructions, and end with the frames left over.
constexpr s32 STEP_FRAMES = 8;

// Splits interleaved 16-bit frames of a known channel count into the channel blocks.
template <s32 CHANNELS>
void splitWideFrames(const u8* frames, s32 count, s32* left, s32* right)
{
    const auto split = [&](s32 i) {
        left[i] = wideSample(frames + static_cast<size_t>(i) * CHANNELS * 2);
        if (CHANNELS > 1)
            right[i] = wideSample(frames + (static_cast<size_t>(i) * CHANNELS + 1) * 2);
    };
    s32 i = 0;
    for (; i + STEP_FRAMES <= count; i += STEP_FRAMES)
        for (s32 k = 0; k < STEP_FRAMES; ++k)
            split(i + k);
    for (; i < count; ++i)
        split(i);
}

// Splits interleaved frames into the channel blocks; with one block, only the first channel
// is taken.
void splitStreamFrames(const u8* frames, s32 count, s32 channels, s32 sampleType, s32* left, s32* right)
{
    if (sampleType != EST_UNSIGNED_8_BIT && channels == 2 && right) {
        splitWideFrames<2>(frames, count, left, right);
        return;
    }
    if (sampleType != EST_UNSIGNED_8_BIT && channels == 1) {
        splitWideFrames<1>(frames, count, left, nullptr);
        return;
    }
    if (sampleType == EST_UNSIGNED_8_BIT) {
        for (s32 i = 0; i < count; ++i)
            left[i] = wideSample(frames[i * channels]);
        if (right)
            for (s32 i = 0; i < count; ++i)
                right[i] = wideSample(frames[i * channels + 1]);
        return;
    }
    for (s32 i = 0; i < count; ++i)
        left[i] = wideSample(frames + static_cast<size_t>(i) * channels * 2);
    if (right)
        for (s32 i = 0; i < count; ++i)
            right[i] = wideSample(frames + (static_cast<size_t>(i) * channels + 1) * 2);
}

// Interleaves the channel blocks' frames, which came from 16-bit samples, into stereo.
void interleaveFrames(const s32* left, const s32* right, s32 count, s16* out)
{
    const auto interleave = [&](s32 i) {
        out[i * 2] = static_cast<s16>(left[i]);
        out[i * 2 + 1] = static_cast<s16>(right[i]);
    };
    s32 i = 0;
    for (; i + STEP_FRAMES <= count; i += STEP_FRAMES)
        for (s32 k = 0; k < STEP_FRAMES; ++k)
            interleave(i + k);
    for (; i < count; ++i)
        interleave(i);
}

} // namespace

CResamplingSampleProvider::CResamplingSampleProvider(s32 outputRate, IPcmStream* stream)
    : Stream(stream), Format(stream->getFormat()), OutputRate(outputRate), LeftBlock(),
      RightBlock(), BlockEnd(0), KeptFrames(0), SplitEnd(0), EndPadded(false), CopiedFrames(0), ResamplerMoved(false),
      LeftResampler(nullptr), RightResampler(nullptr)
{
    Stream->grab();
    if (Format.ChannelCount > 0)
        StreamFrames.resize(static_cast<size_t>(Format.getByteSize(BLOCK_FRAMES)));
    LeftResampler = dumb_start_resampler(LeftBlock, 1, 0, 0, 0);
    if (isStereo())
        RightResampler = dumb_start_resampler(RightBlock, 1, 0, 0, 0);
    fillBlocks(false);
}

CResamplingSampleProvider::~CResamplingSampleProvider()
{
    dumb_end_resampler(LeftResampler);
    if (RightResampler)
        dumb_end_resampler(RightResampler);
    Stream->drop();
}

s32 CResamplingSampleProvider::fillBlocks(bool continuing)
{
    const s32 kept = continuing ? keepUnreachedFrames() : 0;
    if (!continuing)
        EndPadded = false;
    s32 frames = StreamFrames.empty() ? 0 : Stream->readFrames(StreamFrames.data(), BLOCK_FRAMES);
    if (frames < 0 || frames > BLOCK_FRAMES)
        frames = 0;
    KeptFrames = kept;
    SplitEnd = kept;
    if (frames == 0) {
        if (kept == 0 || EndPadded)
            return 0;
        // Silence lets the resampler reach the kept frames.
        for (s32 i = kept; i < kept + LOOKAHEAD_FRAMES; ++i)
            LeftBlock[i] = RightBlock[i] = 0;
        frames = LOOKAHEAD_FRAMES;
        SplitEnd = kept + frames;
        EndPadded = true;
    }
    BlockEnd = kept + frames;
    if (!copiesRawFrames())
        splitBlock();
    CopiedFrames = 0;
    ResamplerMoved = false;
    dumb_reset_resampler(LeftResampler, LeftBlock, 1, 0, 0, BlockEnd);
    if (RightResampler)
        dumb_reset_resampler(RightResampler, RightBlock, 1, 0, 0, BlockEnd);
    return frames;
}

s32 CResamplingSampleProvider::keepUnreachedFrames()
{
    const s32 kept = BlockEnd < LOOKAHEAD_FRAMES ? BlockEnd : LOOKAHEAD_FRAMES;
    splitFrames(BlockEnd - kept, BlockEnd);
    for (s32 i = 0; i < kept; ++i) {
        LeftBlock[i] = LeftBlock[BlockEnd - kept + i];
        RightBlock[i] = RightBlock[BlockEnd - kept + i];
    }
    return kept;
}

bool CResamplingSampleProvider::copiesRawFrames() const
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return false;
#else
    return Format.SampleType != EST_UNSIGNED_8_BIT && Format.ChannelCount == 2;
#endif
}

void CResamplingSampleProvider::splitFrames(s32 first, s32 end)
{
    first = first > SplitEnd ? first : SplitEnd;
    if (first >= end)
        return;
    const size_t frameBytes = static_cast<size_t>(Format.getByteSize(1));
    splitStreamFrames(StreamFrames.data() + (first - KeptFrames) * frameBytes, end - first,
                        Format.ChannelCount, Format.SampleType, LeftBlock + first,
                        isStereo() ? RightBlock + first : nullptr);
    if (end == BlockEnd && first == SplitEnd)
        SplitEnd = BlockEnd;
}

void CResamplingSampleProvider::splitBlock()
{
    splitFrames(SplitEnd, BlockEnd);
}

void CResamplingSampleProvider::setDirectCopying(bool enabled)
{
    DirectCopying = enabled;
}

s32 CResamplingSampleProvider::readFrames(void* buffer, s32 frames, f32 speed)
{
    if (OutputRate <= 0 || frames <= 0)
        return 0;
    const f32 step = static_cast<f32>(Format.SampleRate) * speed / static_cast<f32>(OutputRate);
    // No speed (or a rate beyond the resampler's reach) plays nothing.
    if (!(step > 0.0f && step < MAX_STEP))
        return 0;
    s16* out = static_cast<s16*>(buffer);
    s32 written = 0;
    while (written < frames) {
        const bool copying = step == 1.0f && DirectCopying && !ResamplerMoved;
        const s32 produced = copying ? copyFrames(out + written * 2, frames - written)
                                     : resampleFrames(out + written * 2, frames - written, step);
        if (produced <= 0) {
            if (fillBlocks(true) == 0)
                break;
            continue;
        }
        written += produced;
    }
    return written;
}

s32 CResamplingSampleProvider::copyFrames(s16* out, s32 frames)
{
    // The resampler would stop where it can no longer look ahead.
    const s32 reachable = BlockEnd - LOOKAHEAD_FRAMES - CopiedFrames;
    const s32 count = frames < reachable ? frames : reachable;
    if (count <= 0)
        return 0;
    // Frames already in the channel blocks, then frames still as the stream gave them.
    const s32 fromBlocks = SplitEnd - CopiedFrames < count ? SplitEnd - CopiedFrames : count;
    if (fromBlocks > 0) {
        const s32* left = LeftBlock + CopiedFrames;
        interleaveFrames(left, isStereo() ? RightBlock + CopiedFrames : left, fromBlocks, out);
    }
    const s32 first = CopiedFrames + (fromBlocks > 0 ? fromBlocks : 0);
    if (first < CopiedFrames + count)
        std::memcpy(out + (first - CopiedFrames) * 2, StreamFrames.data() + (first - KeptFrames) * 4,
                    static_cast<size_t>(CopiedFrames + count - first) * 4);
    CopiedFrames += count;
    return count;
}

void CResamplingSampleProvider::catchUpResamplers()
{
    ResamplerMoved = true;
    splitBlock();
    sample_t discarded[BLOCK_FRAMES + LOOKAHEAD_FRAMES];
    if (CopiedFrames == 0)
        return;
    std::fill(discarded, discarded + CopiedFrames, 0);
    dumb_resample_1_1(LeftResampler, discarded, CopiedFrames, 1.0f, 1.0f);
    if (RightResampler)
        dumb_resample_1_1(RightResampler, discarded, CopiedFrames, 1.0f, 1.0f);
}

s32 CResamplingSampleProvider::resampleFrames(s16* out, s32 frames, f32 step)
{
    if (!ResamplerMoved)
        catchUpResamplers();
    sample_t left[BLOCK_FRAMES];
    sample_t right[BLOCK_FRAMES];
    const s32 piece = frames < BLOCK_FRAMES ? frames : BLOCK_FRAMES;
    // DUMB adds to what the buffers hold.
    std::fill(left, left + piece, 0);
    const s32 produced = static_cast<s32>(dumb_resample_1_1(LeftResampler, left, piece, 1.0f, step));
    if (produced <= 0)
        return 0;
    if (RightResampler) {
        std::fill(right, right + produced, 0);
        dumb_resample_1_1(RightResampler, right, produced, 1.0f, step);
    }
    const sample_t* second = RightResampler ? right : left;
    for (s32 i = 0; i < produced; ++i) {
        out[i * 2] = clampToSample(left[i]);
        out[i * 2 + 1] = clampToSample(second[i]);
    }
    return produced;
}

bool CResamplingSampleProvider::setPosition(s32 frame)
{
    if (!Stream->setPosition(frame))
        return false;
    fillBlocks(false);
    return true;
}

} // namespace wavrel
