#include "sound/COggStream.h"

#include "sound/formatRefusals.h"
#include "sound/oggClaims.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace wavrel {

namespace {

// vorbisfile's view of the reader's part.

size_t readCallback(void* buffer, size_t size, size_t count, void* source)
{
    const SReaderPart* part = static_cast<const SReaderPart*>(source);
    if (size == 0 || count > INT_MAX / size)
        return 0;
    const s64 left = part->End - part->Reader->getPosition();
    const s32 bytes = static_cast<s32>(std::max<s64>(std::min<s64>(left, static_cast<s64>(size * count)), 0));
    return static_cast<size_t>(part->Reader->read(buffer, bytes)) / size;
}

// vorbisfile takes only -1 as a failed seek.
int seekCallback(void* source, ogg_int64_t offset, int whence)
{
    const SReaderPart* part = static_cast<const SReaderPart*>(source);
    s64 target = offset;
    if (whence == SEEK_CUR)
        target += part->Reader->getPosition();
    else if (whence == SEEK_END)
        target += part->End;
    if (target < 0 || target > part->End || target > INT_MAX)
        return -1;
    return part->Reader->seek(static_cast<s32>(target), false) ? 0 : -1;
}

int closeOggCallback(void*)
{
    return 0;
}

long tellCallback(void* source)
{
    return static_cast<const SReaderPart*>(source)->Reader->getPosition();
}

constexpr s32 MAX_CHANNELS = 2;

const c8* whyVorbisRefused(int error)
{
    switch (error) {
    case OV_ENOTVORBIS:
        return "it holds no Vorbis stream";
    case OV_EBADHEADER:
        return "its Vorbis headers are damaged";
    case OV_EVERSION:
        return "its Vorbis version is unknown";
    default:
        return "the Vorbis library cannot read it";
    }
}

} // namespace

COggStream::COggStream(IByteReader* reader)
    : CReaderStream(reader), File(new OggVorbis_File()), Played({reader, reader->getSize()})
{
    if (const c8* refusal = open()) {
        if (beginsWithPage())
            refuseFormat(OGG_VORBIS_FORMAT, refusal);
        releaseReader();
    }
}

COggStream::~COggStream()
{
    if (Reader)
        ov_clear(File);
    delete File;
}

// What the library keeps for the file is mostly in blocks too small to be refused one by one, so
// its owner's room is asked for all of it first. The library reads only the played links: it
// reads and keeps the headers of every link it is given when it opens a file.
const c8* COggStream::open()
{
    const SOggClaims claims = checkOggClaims(Reader);
    if (const c8* refusal = claims.refusal())
        return refusal;
    Played.End = claims.PlayedBytes;
    const ov_callbacks callbacks = {readCallback, seekCallback, closeOggCallback, tellCallback};
    if (const int error = ov_open_callbacks(&Played, File, nullptr, 0, callbacks))
        return whyVorbisRefused(error);
    const vorbis_info* info = ov_info(File, -1);
    if (!info || info->channels < 1 || info->channels > MAX_CHANNELS || info->rate < 1
        || info->rate > INT_MAX) {
        ov_clear(File);
        return "its channels or rate cannot be played";
    }
    // A length beyond 32 bits is treated as unknown.
    const ogg_int64_t total = ov_pcm_total(File, -1);
    Format.ChannelCount = info->channels;
    Format.FrameCount = total >= 0 && total <= INT_MAX ? static_cast<s32>(total) : -1;
    Format.SampleRate = static_cast<s32>(info->rate);
    Format.SampleType = EST_SIGNED_16_BIT;
    return nullptr;
}

bool COggStream::beginsWithPage()
{
    u8 marker[4];
    return Reader->seek(0, false) && Reader->read(marker, sizeof(marker)) == 4 && std::memcmp(marker, "OggS", 4) == 0;
}

bool COggStream::currentLinkMatchesFormat()
{
    const vorbis_info* info = ov_info(File, -1);
    return info && info->channels == Format.ChannelCount && info->rate == Format.SampleRate;
}

s32 COggStream::readFrames(void* buffer, s32 frames)
{
    if (!Reader || frames <= 0)
        return 0;
    const s32 frameBytes = Format.getBytesPerFrame();
    c8* out = static_cast<c8*>(buffer);
    s32 delivered = 0;
    s32 gaps = 0;
    while (delivered < frames && currentLinkMatchesFormat()) {
        const s32 remaining = frames - delivered;
        const s32 maxFrames = INT_MAX / frameBytes;
        const s32 wantedBytes = (remaining < maxFrames ? remaining : maxFrames) * frameBytes;
        int bitstream = 0;
        const long bytes = ov_read(File, out, wantedBytes, 0, 2, 1, &bitstream);
        if (bytes == 0)
            break;
        if (bytes < 0) {
            // A gap in the data: go on, but not forever.
            if (++gaps >= remaining)
                break;
            continue;
        }
        const s32 got = static_cast<s32>(bytes / frameBytes);
        out += static_cast<size_t>(got) * frameBytes;
        delivered += got;
    }
    return delivered;
}

bool COggStream::setPosition(s32 frame)
{
    if (!Reader || !ov_seekable(File))
        return false;
    return ov_pcm_seek(File, frame) == 0;
}

} // namespace wavrel
