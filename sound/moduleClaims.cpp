#include "sound/moduleClaims.h"

#include "sound/littleEndian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace wavrel {

namespace {

constexpr c8 SAMPLE_PAST_FILE[] = "a sample claims more than its file holds";
constexpr c8 TEMPO_UNPLAYABLE[] = "its tempo cannot be played";
constexpr c8 COUNT_PAST_LIMIT[] = "it counts more than its format allows";
constexpr c8 PART_PAST_FILE[] = "a part lies past its file's end";
constexpr c8 STEREO_COMPRESSED[] = "a sample is compressed in stereo, which the library cannot read";
constexpr c8 FLT8_UNREADABLE[] = "it is an FLT8 module, which the library cannot read";

constexpr c8 XM_SIGNATURE[] = "Extended Module: ";
constexpr s64 XM_HEADER_START = 60;
constexpr u32 XM_TEMPO = 78;
constexpr u32 XM_MOST_TEMPO = 255;
// The most orders, samples, instruments and patterns the library reads, more than the formats
// have; a header that counts more is refused.
constexpr u32 MOST_ITEMS = 256;
constexpr u32 IT_TEMPO = 0x33;
constexpr u32 IT_SAMPLE_FLAGS = 0x12;
constexpr u8 IT_HAS_SAMPLE = 1;
constexpr u8 IT_SIXTEEN_BIT = 2;
constexpr u8 IT_STEREO = 4;
constexpr u8 IT_COMPRESSED = 8;
constexpr u32 IT_SAMPLE_LENGTH = 0x30;
constexpr u8 XM_PACKED_SAMPLE = 0xAD;

constexpr u32 S3M_HEADER_BYTES = 0x60;
constexpr u32 S3M_TEMPO = 0x32;
constexpr u32 S3M_SAMPLE_HEADER_BYTES = 0x50;
constexpr u8 S3M_LOOPED = 1;
constexpr u8 S3M_STEREO = 2;
constexpr u8 S3M_SIXTEEN_BIT = 4;
constexpr u32 S3M_PATTERN_ROWS = 64;
// The library reads a pattern through a buffer of this size and refuses a longer one.
constexpr s32 S3M_MOST_PATTERN_BYTES = 1 << 16;

// What the library keeps: a pattern entry; a record of a sample, instrument (with its
// envelopes and note maps) or pattern at most; the rows a pattern may have, each ending in an
// entry; what playing takes (the measuring and the playing renderer with their channels,
// voices and mixing buffers).
constexpr s64 ENTRY_BYTES = 8;
constexpr s64 RECORD_BYTES = 1024;
constexpr s64 MOST_ROWS = 256;
constexpr s64 PLAYING_ALLOWANCE = 512 << 10;
// A MOD module's tag follows its title and 31 samples' records, and its order list.
constexpr s32 MOD_TAG_START = 1080;
// The tags of MOD modules of 4 and 8 channels; a tag of "<n>CHN", "<nn>CH" or "<nn>CN" counts
// the channels.
constexpr c8 MOD_TAGS[][5] = {"M.K.", "M!K!", "M&K!", "FLT4", "FLT8", "CD81", "OKTA", "OCTA"};
// A MOD module has at most 31 samples of 128 KB and 128 patterns of 64 rows of 64 channels.
constexpr s64 MOD_MOST_BYTES = 31 * (128 << 10) + 128 * 64 * 65 * ENTRY_BYTES;

bool readAt(IByteReader* reader, s64 position, u8* bytes, s32 count)
{
    return position >= 0 && position + count <= reader->getSize() && reader->seek(static_cast<s32>(position), false)
        && reader->read(bytes, count) == count;
}

// What the header says the library will keep, and why the module is refused, if it is.
class CReckoning
{
public:
    explicit CReckoning(s64 fileBytes) : FileBytes(fileBytes) {}

    // The sample as the library stores it, and the file's bytes it is read from.
    void addSample(s64 storedBytes, s64 fileBytes)
    {
        SampleBytes += storedBytes;
        SampleFileBytes += fileBytes;
    }
    void addRecords(s64 count) { Records += count; }
    void addEntries(s64 count) { Entries += count; }
    // The entries are not counted: each of the file's bytes that are not samples may be one,
    // beside each row's end.
    void boundEntries(s64 patterns) { Entries = std::max<s64>(FileBytes - SampleFileBytes, 0) + MOST_ROWS * patterns; }

    static SLibraryClaims refuse(const c8* reason) { return {reason, 0}; }
    SLibraryClaims claims() const
    {
        return {nullptr, SampleBytes + Entries * ENTRY_BYTES + Records * RECORD_BYTES + PLAYING_ALLOWANCE};
    }

    s64 fileBytes() const { return FileBytes; }

private:
    s64 FileBytes;
    s64 SampleBytes = 0;
    s64 SampleFileBytes = 0;
    s64 Records = 1;
    s64 Entries = 0;
};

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

// Why the instrument is refused: its samples are more than the library reads, or one claims
// more than the file could give; null when it is not. Moves past its samples' data; walked
// becomes false where the file ends first.
const c8* checkXmInstrument(CXmWalk& walk, CReckoning& reckoning, bool& walked)
{
    // An instrument without samples may end before its sample header's size.
    u8 header[33] = {};
    walked = walk.peek(header, sizeof(header)) || walk.peek(header, 29);
    if (!walked)
        return nullptr;
    walk.skip(littleEndian32(header));
    const u32 samples = littleEndian16(header + 27);
    if (samples > MOST_ITEMS)
        return COUNT_PAST_LIMIT;
    const s64 sampleHeaderBytes = littleEndian32(header + 29);
    s64 dataBytes = 0;
    for (u32 sample = 0; walked && sample < samples; ++sample) {
        u8 sampleHeader[18];
        walked = walk.peek(sampleHeader, sizeof(sampleHeader));
        walk.skip(sampleHeaderBytes);
        const s64 length = walked ? littleEndian32(sampleHeader) : 0;
        if (length > 2 * walk.size())
            return SAMPLE_PAST_FILE;
        const s64 fileBytes = sampleHeader[17] == XM_PACKED_SAMPLE ? (length + 1) / 2 + 16 : length;
        reckoning.addSample(length, fileBytes);
        reckoning.addRecords(1);
        dataBytes += fileBytes;
    }
    walk.skip(dataBytes);
    return nullptr;
}

SLibraryClaims xmClaims(IByteReader* reader, const u8* header, CReckoning& reckoning)
{
    // The library keeps the tempo in a byte and divides by it.
    const u32 tempo = littleEndian16(header + XM_TEMPO);
    if (tempo == 0 || tempo > XM_MOST_TEMPO)
        return reckoning.refuse(TEMPO_UNPLAYABLE);
    const u32 patterns = littleEndian16(header + 70);
    const u32 instruments = littleEndian16(header + 72);
    if (patterns > MOST_ITEMS || instruments > MOST_ITEMS)
        return reckoning.refuse(COUNT_PAST_LIMIT);
    reckoning.addRecords(static_cast<s64>(patterns) + instruments);
    CXmWalk walk(reader);
    walk.skip(littleEndian32(header + XM_HEADER_START));
    bool walked = skipPatterns(walk, patterns);
    for (u32 instrument = 0; walked && instrument < instruments; ++instrument)
        if (const c8* refusal = checkXmInstrument(walk, reckoning, walked))
            return reckoning.refuse(refusal);
    reckoning.boundEntries(patterns);
    return reckoning.claims();
}

// Why the IT sample is refused: it claims more samples than its file could give (one a byte,
// or 8 a byte compressed, at least a bit each), or it is compressed in stereo, where the
// library ends the process; null when it is not.
const c8* checkItSample(const u8* sampleHeader, CReckoning& reckoning)
{
    const u8 flags = sampleHeader[IT_SAMPLE_FLAGS];
    if (!(flags & IT_HAS_SAMPLE))
        return nullptr;
    const bool compressed = flags & IT_COMPRESSED;
    if (compressed && flags & IT_STEREO)
        return STEREO_COMPRESSED;
    const s64 length = littleEndian32(sampleHeader + IT_SAMPLE_LENGTH);
    if (length > (compressed ? 8 : 1) * reckoning.fileBytes())
        return SAMPLE_PAST_FILE;
    const s64 stored = length * (flags & IT_SIXTEEN_BIT ? 2 : 1) * (flags & IT_STEREO ? 2 : 1);
    reckoning.addSample(stored, compressed ? 0 : stored);
    return nullptr;
}

SLibraryClaims itClaims(IByteReader* reader, const u8* header, CReckoning& reckoning)
{
    // The library may divide by the tempo.
    if (header[IT_TEMPO] == 0)
        return reckoning.refuse(TEMPO_UNPLAYABLE);
    const u32 instruments = littleEndian16(header + 0x22);
    const u32 samples = littleEndian16(header + 0x24);
    const u32 patterns = littleEndian16(header + 0x26);
    if (instruments > MOST_ITEMS || samples > MOST_ITEMS || patterns > MOST_ITEMS)
        return reckoning.refuse(COUNT_PAST_LIMIT);
    reckoning.addRecords(static_cast<s64>(instruments) + samples + patterns);
    const s64 offsets = 0xC0 + littleEndian16(header + 0x20) + static_cast<s64>(instruments) * 4;
    for (u32 sample = 0; sample < samples; ++sample) {
        u8 offset[4];
        u8 sampleHeader[0x34];
        if (!readAt(reader, offsets + static_cast<s64>(sample) * 4, offset, sizeof(offset)))
            break;
        if (!readAt(reader, littleEndian32(offset), sampleHeader, sizeof(sampleHeader)))
            continue;
        if (const c8* refusal = checkItSample(sampleHeader, reckoning))
            return reckoning.refuse(refusal);
    }
    reckoning.boundEntries(patterns);
    return reckoning.claims();
}

// The bytes the library reads of the S3M sample: its length, or its loop's end where that
// ends it, of 1 or 2 channels of 1 or 2 bytes.
s64 s3mSampleBytes(const u8* sampleHeader)
{
    s64 length = littleEndian32(sampleHeader + 0x10);
    const u32 loopStart = littleEndian32(sampleHeader + 0x14);
    const u32 loopEnd = littleEndian32(sampleHeader + 0x18);
    const u8 flags = sampleHeader[0x1F];
    if (flags & S3M_LOOPED && loopEnd <= length && loopStart < loopEnd)
        length = loopEnd;
    return length * (flags & S3M_STEREO ? 2 : 1) * (flags & S3M_SIXTEEN_BIT ? 2 : 1);
}

// An S3M sample (or an AdLib instrument, which the library refuses) at the paragraph.
const c8* checkS3mSample(IByteReader* reader, u32 paragraph, CReckoning& reckoning)
{
    u8 sampleHeader[S3M_SAMPLE_HEADER_BYTES];
    if (!readAt(reader, static_cast<s64>(paragraph) * 16, sampleHeader, sizeof(sampleHeader)))
        return PART_PAST_FILE;
    if (sampleHeader[0] == 0)
        return nullptr;
    const s64 bytes = s3mSampleBytes(sampleHeader);
    const s64 data = (static_cast<s64>(sampleHeader[0x0D]) << 16 | littleEndian16(sampleHeader + 0x0E)) * 16;
    if (bytes > 0 && data + bytes > reckoning.fileBytes())
        return SAMPLE_PAST_FILE;
    reckoning.addSample(bytes, bytes);
    return nullptr;
}

// An S3M pattern at the paragraph (none at 0): the library reads its 64 rows, each cell an
// entry and each row's end one more.
const c8* checkS3mPattern(IByteReader* reader, u32 paragraph, CReckoning& reckoning)
{
    if (paragraph == 0)
        return nullptr;
    // Past its length, which the library skips.
    const s64 start = static_cast<s64>(paragraph) * 16 + 2;
    const s64 readable = std::clamp<s64>(reckoning.fileBytes() - start, 0, S3M_MOST_PATTERN_BYTES);
    std::vector<u8> bytes(static_cast<size_t>(readable));
    if (bytes.empty() || !readAt(reader, start, bytes.data(), static_cast<s32>(bytes.size())))
        return PART_PAST_FILE;
    u32 rows = 0;
    size_t at = 0;
    while (rows < S3M_PATTERN_ROWS && at < bytes.size()) {
        const u8 cell = bytes[at++];
        rows += cell == 0;
        // A note and sample, a volume, an effect and its value.
        at += (cell & 0x20 ? 2 : 0) + (cell & 0x40 ? 1 : 0) + (cell & 0x80 ? 2 : 0);
        reckoning.addEntries(1);
    }
    // A pattern longer than the library reads is left to it.
    return rows == S3M_PATTERN_ROWS || readable == S3M_MOST_PATTERN_BYTES ? nullptr : PART_PAST_FILE;
}

SLibraryClaims s3mClaims(IByteReader* reader, const u8* header, CReckoning& reckoning)
{
    // The library divides by the tempo.
    if (header[S3M_TEMPO] == 0)
        return reckoning.refuse(TEMPO_UNPLAYABLE);
    const u32 orders = littleEndian16(header + 0x20);
    const u32 samples = littleEndian16(header + 0x22);
    const u32 patterns = littleEndian16(header + 0x24);
    if (orders > MOST_ITEMS || samples > MOST_ITEMS || patterns > MOST_ITEMS)
        return reckoning.refuse(COUNT_PAST_LIMIT);
    reckoning.addRecords(static_cast<s64>(samples) + patterns);
    std::vector<u8> paragraphs((samples + patterns) * 2);
    if (!paragraphs.empty()
        && !readAt(reader, S3M_HEADER_BYTES + orders, paragraphs.data(), static_cast<s32>(paragraphs.size())))
        return reckoning.refuse(PART_PAST_FILE);
    for (u32 item = 0; item < samples + patterns; ++item) {
        const u32 paragraph = littleEndian16(&paragraphs[item * 2]);
        const c8* refusal = item < samples ? checkS3mSample(reader, paragraph, reckoning)
                                           : checkS3mPattern(reader, paragraph, reckoning);
        if (refusal)
            return reckoning.refuse(refusal);
    }
    // Each missing pattern is 64 empty rows.
    reckoning.addEntries(S3M_PATTERN_ROWS * patterns);
    return reckoning.claims();
}

bool isS3m(const u8* header, s32 headerBytes)
{
    return headerBytes >= static_cast<s32>(S3M_HEADER_BYTES) && header[0x1C] == 0x1A && header[0x1D] == 16
        && std::memcmp(header + 0x2C, "SCRM", 4) == 0;
}

bool isDigit(u8 c)
{
    return c >= '0' && c <= '9';
}

bool isModTag(const u8* tag)
{
    for (const c8* known : MOD_TAGS)
        if (std::memcmp(tag, known, 4) == 0)
            return true;
    if (isDigit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0)
        return true;
    return isDigit(tag[0]) && isDigit(tag[1])
        && (std::memcmp(tag + 2, "CH", 2) == 0 || std::memcmp(tag + 2, "CN", 2) == 0);
}

} // namespace

SModuleClaims checkModuleClaims(IByteReader* reader)
{
    CReckoning reckoning(reader->getSize());
    u8 header[S3M_HEADER_BYTES] = {};
    const s32 headerBytes = std::min<s32>(reader->getSize(), sizeof(header));
    // Through the XM tempo.
    if (headerBytes >= static_cast<s32>(XM_TEMPO) + 2 && readAt(reader, 0, header, headerBytes)) {
        if (std::memcmp(header, XM_SIGNATURE, sizeof(XM_SIGNATURE) - 1) == 0)
            return {xmClaims(reader, header, reckoning), EMK_XM};
        if (std::memcmp(header, "IMPM", 4) == 0)
            return {itClaims(reader, header, reckoning), EMK_IT};
        if (isS3m(header, headerBytes))
            return {s3mClaims(reader, header, reckoning), EMK_S3M};
    }
    u8 tag[4];
    if (!readAt(reader, MOD_TAG_START, tag, sizeof(tag)) || !isModTag(tag))
        return {{nullptr, 0}, EMK_NONE};
    // Reading an FLT8 module's orders, the library writes through a pointer it has not set yet.
    if (std::memcmp(tag, "FLT8", 4) == 0)
        return {{FLT8_UNREADABLE, 0}, EMK_MOD};
    return {{nullptr, std::min(2 * reckoning.fileBytes(), MOD_MOST_BYTES) + PLAYING_ALLOWANCE}, EMK_MOD};
}

} // namespace wavrel
