#include "sound/CResamplingSampleProvider.h"

#include <dumb.h>

#include <algorithm>
#include <type_traits>

namespace wavrel {

static_assert(std::is_same<s32, sample_t>::value, "the blocks are handed to DUMB as sample_t");

namespace {

// DUMB keeps the step in 16.16 fixed point.
constexpr f32 MAX_STEP = 32767.0f;

s16 clampToSample(s32 value)
{
    return static_cast<s16>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// 8-bit unsigned samples are centred and brought to the 16-bit range.
s32 sampleAt(const u8* frames, s32 index, s32 sampleType)
{
    if (sampleType == EST_UNSIGNED_8_BIT)
        return (static_cast<s32>(frames[index]) - 128) * 256;
    const u8* bytes = frames + static_cast<size_t>(index) * 2;
    return static_cast<s16>(static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8);
}

} // namespace

CResamplingSampleProvider::CResamplingSampleProvider(s32 outputRate, IPcmStream* stream)
    : Stream(stream), Format(stream->getFormat()), OutputRate(outputRate), LeftBlock(),
      RightBlock(), BlockEnd(0), EndPadded(false), LeftResampler(nullptr),
      RightResampler(nullptr)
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
    convertToBlocks(kept, frames);
    if (frames == 0) {
        if (kept == 0 || EndPadded)
            return 0;
        // Silence lets the resampler reach the kept frames.
        for (s32 i = kept; i < kept + LOOKAHEAD_FRAMES; ++i)
            LeftBlock[i] = RightBlock[i] = 0;
        frames = LOOKAHEAD_FRAMES;
        EndPadded = true;
    }
    BlockEnd = kept + frames;
    dumb_reset_resampler(LeftResampler, LeftBlock, 1, 0, 0, BlockEnd);
    if (RightResampler)
        dumb_reset_resampler(RightResampler, RightBlock, 1, 0, 0, BlockEnd);
    return frames;
}

s32 CResamplingSampleProvider::keepUnreachedFrames()
{
    const s32 kept = BlockEnd < LOOKAHEAD_FRAMES ? BlockEnd : LOOKAHEAD_FRAMES;
    for (s32 i = 0; i < kept; ++i) {
        LeftBlock[i] = LeftBlock[BlockEnd - kept + i];
        RightBlock[i] = RightBlock[BlockEnd - kept + i];
    }
    return kept;
}

void CResamplingSampleProvider::convertToBlocks(s32 offset, s32 frames)
{
    const s32 channels = Format.ChannelCount;
    for (s32 i = 0; i < frames; ++i) {
        LeftBlock[offset + i] = sampleAt(StreamFrames.data(), i * channels, Format.SampleType);
        if (isStereo())
            RightBlock[offset + i] =
                sampleAt(StreamFrames.data(), i * channels + 1, Format.SampleType);
    }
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
    sample_t left[BLOCK_FRAMES];
    sample_t right[BLOCK_FRAMES];
    while (written < frames) {
        const s32 piece = frames - written < BLOCK_FRAMES ? frames - written : BLOCK_FRAMES;
        // DUMB adds to what the buffers hold.
        std::fill(left, left + piece, 0);
        std::fill(right, right + piece, 0);
        const s32 produced =
            static_cast<s32>(dumb_resample_1_1(LeftResampler, left, piece, 1.0f, step));
        if (produced <= 0) {
            if (fillBlocks(true) == 0)
                break;
            continue;
        }
        if (RightResampler)
            dumb_resample_1_1(RightResampler, right, produced, 1.0f, step);
        const sample_t* second = RightResampler ? right : left;
        for (s32 i = 0; i < produced; ++i) {
            *out++ = clampToSample(left[i]);
            *out++ = clampToSample(second[i]);
        }
        written += produced;
    }
    return written;
}

bool CResamplingSampleProvider::setPosition(s32 frame)
{
    if (!Stream->setPosition(frame))
        return false;
    fillBlocks(false);
    return true;
}

} // namespace wavrel
