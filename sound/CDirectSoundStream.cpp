#include "sound/CDirectSoundStream.h"

#include "sound/wavrelLog.h"

#include <algorithm>
#include <cstring>

namespace wavrel {

CDirectSoundStream::CDirectSoundStream(IPcmStream* stream, bool reducedToMono)
    : Stream(stream), Format(stream->getFormat()), ReducedToMono(reducedToMono),
      RingFrames(Format.SampleRate), WriteCursor(-1), LastPlayCursor(0), Played(0), Fed(0),
      Length(Format.FrameCount > 0 ? Format.FrameCount : -1), Wrapped(false), Scratch()
{
    Stream->grab();
}

CDirectSoundStream::~CDirectSoundStream()
{
    Stream->drop();
}

s32 CDirectSoundStream::frameBytes() const
{
    const s32 sampleBytes = Format.SampleType == EST_UNSIGNED_8_BIT ? 1 : 2;
    return ReducedToMono ? sampleBytes : sampleBytes * Format.ChannelCount;
}

CDirectSoundStream::E_REFILL_RESULT CDirectSoundStream::refill(IStreamRing& ring, bool paused,
                                                               bool looped)
{
    const bool firstFill = WriteCursor == -1;
    if (firstFill)
        WriteCursor = 0;
    else if (paused)
        return ERR_GOES_ON;

    u32 playCursor = 0;
    if (!ring.getPlayCursor(playCursor)) {
        logInformation("Failed getting position of stream");
        return ERR_GOES_ON;
    }
    const s32 play = static_cast<s32>(playCursor) / frameBytes();
    if (!firstFill && play == LastPlayCursor)
        return ERR_GOES_ON;

    s32 amount = RingFrames;
    s32 write = 0;
    if (!firstFill) {
        const s32 advanced = play > LastPlayCursor ? play - LastPlayCursor
                                                   : RingFrames - LastPlayCursor + play;
        write = WriteCursor % RingFrames;
        Played += advanced;
        if (Length > 0 && Played > Length && Fed < Played) {
            if (!looped)
                return ERR_ENDED;
            if (Wrapped) {
                Played -= Length;
                Wrapped = false;
            }
        }
        if (advanced == RingFrames)
            return ERR_GOES_ON;
        amount = advanced;
    }

    const bool endReached = Length > 0 && Fed >= Length;
    const bool silence = endReached && !looped;
    if (silence && isPastEnd())
        return ERR_ENDED;

    // Keep clear of the part of the ring the device is about to play.
    if (write > play && write - play < SAFETY_FRAMES) {
        write = (write + SAFETY_FRAMES) % RingFrames;
        amount -= SAFETY_FRAMES;
    } else if (write <= play && !firstFill && play - write <= SAFETY_FRAMES) {
        amount = 0;
    }
    if (amount <= 0) {
        LastPlayCursor = play;
        return ERR_GOES_ON;
    }

    void* parts[2] = {nullptr, nullptr};
    u32 lengths[2] = {0, 0};
    const bool locked = ring.lock(static_cast<u32>(write * frameBytes()),
                                  static_cast<u32>(amount * frameBytes()), parts[0], lengths[0],
                                  parts[1], lengths[1]);
    WriteCursor = write + amount;
    LastPlayCursor = play;
    if (!locked) {
        logInformation("Could not lock buffer for stream update");
        return ERR_GOES_ON;
    }

    s32 taken = 0;
    s32 left = amount;
    for (s32 part = 0; part < 2 && left > 0 && parts[part]; ++part) {
        const s32 frames = std::min(left, static_cast<s32>(lengths[part]) / frameBytes());
        const SFill filled = fill(static_cast<u8*>(parts[part]), frames, silence, looped);
        account(filled);
        taken += filled.Taken;
        left -= frames;
    }
    if (!ring.unlock(parts[0], lengths[0], parts[1], lengths[1])) {
        logInformation("Could not unlock buffer for stream update");
        return ERR_GOES_ON;
    }

    if (taken == 0) {
        // The stream gave nothing at all: its end is where feeding stopped.
        if (!looped)
            return isPastEnd() ? ERR_ENDED : ERR_GOES_ON;
        Length = Fed;
        if (isPastEnd() && Stream->setPosition(0)) {
            Played = 0;
            Fed = 0;
        }
    }
    return ERR_GOES_ON;
}

void CDirectSoundStream::account(const SFill& filled)
{
    if (filled.Rewound) {
        Fed = filled.AfterRewind;
        Wrapped = true;
    } else {
        Fed += filled.Taken;
    }
}

CDirectSoundStream::SFill CDirectSoundStream::fill(u8* destination, s32 frames, bool silence,
                                                   bool looped)
{
    SFill result;
    if (silence) {
        writeSilence(destination, frames);
        result.Taken = frames;
        return result;
    }
    s32 done = readFrames(destination, frames);
    if (done < frames && looped && Stream->setPosition(0)) {
        result.Rewound = true;
        result.AfterRewind = readFrames(destination + done * frameBytes(), frames - done);
        done += result.AfterRewind;
    }
    result.Taken = done;
    writeSilence(destination + done * frameBytes(), frames - done);
    return result;
}

s32 CDirectSoundStream::readFrames(u8* destination, s32 frames)
{
    if (!ReducedToMono)
        return std::max(Stream->readFrames(destination, frames), 0);

    // Full frames in chunks; only the first channel of each is kept.
    const s32 sampleBytes = frameBytes();
    const s32 fullBytes = sampleBytes * Format.ChannelCount;
    const s32 chunkFrames = static_cast<s32>(sizeof(Scratch)) / fullBytes;
    s32 done = 0;
    while (done < frames && chunkFrames > 0) {
        const s32 wanted = std::min(chunkFrames, frames - done);
        const s32 got = Stream->readFrames(Scratch, wanted);
        for (s32 i = 0; i < got; ++i)
            std::memcpy(destination + (done + i) * sampleBytes, Scratch + i * fullBytes,
                        sampleBytes);
        done += std::max(got, 0);
        if (got < wanted)
            break;
    }
    return done;
}

void CDirectSoundStream::writeSilence(u8* destination, s32 frames) const
{
    if (frames > 0)
        std::memset(destination, Format.SampleType == EST_UNSIGNED_8_BIT ? 0x80 : 0,
                    static_cast<size_t>(frames) * frameBytes());
}

s32 CDirectSoundStream::getPlayPosition() const
{
    if (Format.SampleRate == 0)
        return -1;
    const s32 played = Length > 0 && Played > Length ? Played % Length : Played;
    return static_cast<s32>(static_cast<s64>(played) * 1000 / Format.SampleRate);
}

bool CDirectSoundStream::seek(IStreamRing& ring, s32 milliseconds, bool looped)
{
    if (Length <= 0 || Format.SampleRate == 0)
        return false;
    const f64 wanted = static_cast<f64>(milliseconds) * Format.SampleRate * 0.001;
    const s32 frame = static_cast<s32>(std::min(std::max(wanted, 0.0), static_cast<f64>(Length)));
    if (!Stream->setPosition(frame) || !ring.rewind())
        return false;
    WriteCursor = -1;
    LastPlayCursor = 0;
    Played = 0;
    Fed = 0;
    refill(ring, false, looped);
    Played += frame;
    Fed += frame;
    return true;
}

} // namespace wavrel
