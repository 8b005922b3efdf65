#include "sound/moduleClaims.h"

#include "sound/littleEndian.h"

#include <cstring>

namespace wavrel {

namespace {

constexpr c8 XM_SIGNATURE[] = "Extended Module: ";
constexpr s64 XM_HEADER_START = 60;
constexpr u32 XM_TEMPO = 78;
constexpr u32 XM_MOST_TEMPO = 255;
// More than the formats have; a header counting more is left to the library.
constexpr u32 XM_MOST_ITEMS = 256;
constexpr u32 MOST_SAMPLES = 256;
constexpr u32 IT_TEMPO = 0x33;
constexpr u32 IT_SAMPLE_FLAGS = 0x12;
constexpr u8 IT_HAS_SAMPLE = 1;
constexpr u8 IT_COMPRESSED = 8;
constexpr u32 IT_SAMPLE_LENGTH = 0x30;
constexpr u8 XM_PACKED_SAMPLE = 0xAD;

bool readAt(IByteReader* reader, s64 position, u8* bytes, s32 count)
{
    return position >= 0 && position + count <= reader->getSize() && reader->seek(static_cast<s32>(position), false)
        && reader->read(bytes, count) == count;
}

// The XM module's items in turn, each read from where the last one ended; stops at the
// file's end.
class CXmWalk
{
public:
    explicit CXmWalk(IByteReader* reader) : Reader(reader), Size(reader->getSize()), Position(XM_HEADER_START) {}

    // Reads count bytes at the current position, which stays.
    bool peek(u8* bytes, s32 count) { return readAt(Reader, Position, bytes, count); }

    void skip(s64 bytes) { Position += bytes; }
    s64 size() const { return Size; }

private:
    IByteReader* Reader;
    s64 Size;
    s64 Position;
};

// Walks the patterns after the header; false where the file ends first.
bool skipPatterns(CXmWalk& walk, u32 patterns)
{
    for (u32 pattern = 0; pattern < patterns; ++pattern) {
        u8 header[9];
        if (!walk.peek(header, sizeof(header)))
            return false;
        walk.skip(static_cast<s64>(littleEndian32(header)) + littleEndian16(header + 7));
    }
    return true;
}

// Whether each sample of the instrument claims what the file could give; moves past its
// samples' data.
bool instrumentFits(CXmWalk& walk, bool& walked)
{
    // An instrument without samples may end before its sample header's size.
    u8 header[33] = {};
    walked = walk.peek(header, sizeof(header)) || walk.peek(header, 29);
    if (!walked)
        return true;
    walk.skip(littleEndian32(header));
    const u32 samples = littleEndian16(header + 27);
    if (samples == 0)
        return true;
    walked = samples <= XM_MOST_ITEMS;
    const s64 sampleHeaderBytes = littleEndian32(header + 29);
    s64 dataBytes = 0;
    for (u32 sample = 0; walked && sample < samples; ++sample) {
        u8 sampleHeader[18];
        walked = walk.peek(sampleHeader, sizeof(sampleHeader));
        walk.skip(sampleHeaderBytes);
        const s64 length = walked ? littleEndian32(sampleHeader) : 0;
        if (length > 2 * walk.size())
            return false;
        dataBytes += sampleHeader[17] == XM_PACKED_SAMPLE ? (length + 1) / 2 + 16 : length;
    }
    walk.skip(dataBytes);
    return true;
}

bool xmClaimsFit(IByteReader* reader, const u8* header)
{
    // The library keeps the tempo in a byte and divides by it.
    const u32 tempo = littleEndian16(header + XM_TEMPO);
    if (tempo == 0 || tempo > XM_MOST_TEMPO)
        return false;
    const u32 patterns = littleEndian16(header + 70);
    const u32 instruments = littleEndian16(header + 72);
    CXmWalk walk(reader);
    walk.skip(littleEndian32(header + XM_HEADER_START));
    if (patterns > XM_MOST_ITEMS || instruments > XM_MOST_ITEMS || !skipPatterns(walk, patterns))
        return true;
    bool walked = true;
    for (u32 instrument = 0; walked && instrument < instruments; ++instrument)
        if (!instrumentFits(walk, walked))
            return false;
    return true;
}

// Whether each sample of the IT module claims at most the samples its file could give: one a
// byte, or 8 a byte compressed (at least a bit each).
bool itClaimsFit(IByteReader* reader, const u8* header)
{
    // The library may divide by the tempo.
    if (header[IT_TEMPO] == 0)
        return false;
    const u32 samples = littleEndian16(header + 0x24);
    const s64 offsets = 0xC0 + littleEndian16(header + 0x20) + static_cast<s64>(littleEndian16(header + 0x22)) * 4;
    for (u32 sample = 0; samples <= MOST_SAMPLES && sample < samples; ++sample) {
        u8 offset[4];
        u8 sampleHeader[0x34];
        if (!readAt(reader, offsets + static_cast<s64>(sample) * 4, offset, sizeof(offset)))
            return true;
        if (!readAt(reader, littleEndian32(offset), sampleHeader, sizeof(sampleHeader)))
            continue;
        const u8 flags = sampleHeader[IT_SAMPLE_FLAGS];
        const s64 samplesPerByte = flags & IT_COMPRESSED ? 8 : 1;
        if (flags & IT_HAS_SAMPLE && littleEndian32(sampleHeader + IT_SAMPLE_LENGTH) > samplesPerByte * reader->getSize())
            return false;
    }
    return true;
}

} // namespace

bool moduleClaimsFitFile(IByteReader* reader)
{
    u8 header[XM_TEMPO + 2];
    if (!readAt(reader, 0, header, sizeof(header)))
        return true;
    if (std::memcmp(header, XM_SIGNATURE, sizeof(XM_SIGNATURE) - 1) == 0)
        return xmClaimsFit(reader, header);
    if (std::memcmp(header, "IMPM", 4) == 0)
        return itClaimsFit(reader, header);
    return true;
}

} // namespace wavrel
