#include "sound/CWavStream.h"

#include "sound/littleEndian.h"
#include "sound/wavrelLog.h"

#include <climits>
#include <cstring>
#include <string>

namespace wavrel {

namespace {

constexpr s64 RIFF_HEADER_SIZE = 12;
constexpr s64 CHUNK_HEADER_SIZE = 8;
constexpr s64 FORMAT_FIELDS_SIZE = 16;
constexpr u32 FORMAT_PCM = 1;
// 24-bit samples are converted in pieces of this many samples.
constexpr s32 WIDE_SAMPLES_PER_PIECE = 4096;

const c8* const UNSUPPORTED_FORMAT = "Wave file has unknown or not supported format.";

struct SFormatTagName
{
    u32 Tag;
    const c8* Name;
};

const SFormatTagName FORMAT_TAG_NAMES[] = {
    {2, "MS ADPCM"}, {5, "IBM CVSD"}, {6, "ALAW"}, {7, "MULAW"}, {16, "OKI ADPCM"},
    {17, "DVI/IMA ADPCM"}, {18, "MEDIASPACE ADPCM"}, {19, "SIERRA ADPCM"}, {20, "G723 ADPCM"},
    {21, "DIGISTD"}, {22, "DIGIFIX"}, {23, "DIALOGIC OKI ADPCM"}, {32, "YAMAHA ADPCM"},
    {33, "SONARC"}, {34, "DSPGROUP TRUESPEECH"}, {35, "ECHOSC1"}, {36, "AUDIOFILE AF36"},
    {37, "APTX"}, {38, "AUDIOFILE AF10"}, {48, "DOLBY AC2"}, {49, "GSM610"},
    {51, "ANTEX ADPCME"}, {52, "CONTROL RES VQLPC"}, {53, "CONTROL RES VQLPC"},
    {54, "DIGIADPCM"}, {55, "CONTROL RES CR10"}, {56, "NMS VBXADPCM"}, {57, "CS IMAADPCM"},
    {64, "G721 ADPCM"}, {80, "MPEG"}, {82, "RT24"}, {85, "MPEGLAYER3"}, {98, "VOXWARE"},
    {257, "IBM mu-law"}, {258, "IBM a-law"}, {259, "IBM AVC ADPCM"}, {512, "CREATIVE ADPCM"},
    {514, "CREATIVE FASTSPEECH8"}, {515, "CREATIVE FASTSPEECH10"}, {768, "FM TOWNS SND"},
    {4096, "OLIGSM"}, {4097, "OLIADPCM"}, {4098, "OLICELP"}, {4099, "OLISBC"},
    {4100, "OLIOPR"}, {65534, "EXTENSIBLE"},
};

std::string formatTagName(u32 tag)
{
    for (const SFormatTagName& entry : FORMAT_TAG_NAMES)
        if (entry.Tag == tag)
            return entry.Name;
    return std::to_string(tag);
}

bool isChunkId(const c8* id)
{
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7E)
            return false;
    return true;
}

void logRefusal(const std::string& reason)
{
    logMessage(reason.c_str(), nullptr, ELL_INFORMATION);
    logMessage(UNSUPPORTED_FORMAT, nullptr, ELL_INFORMATION);
}

} // namespace

CWavStream::CWavStream(IByteReader* reader)
    : CReaderStream(reader), BytesPerFileSample(0), FileFrameSize(0), DataStart(0), DataEnd(0)
{
    if (!readHeader())
        releaseReader();
}

bool CWavStream::readHeader()
{
    u8 header[RIFF_HEADER_SIZE];
    if (Reader->read(header, sizeof(header)) != static_cast<s32>(sizeof(header))
        || std::memcmp(header, "RIFF", 4) != 0 || littleEndian32(header + 4) == 0
        || std::memcmp(header + 8, "WAVE", 4) != 0) {
        logMessage("Unknown wave header in file", nullptr, ELL_INFORMATION);
        return false;
    }
    SChunkHeader formatChunk;
    if (!findChunk("fmt ", FORMAT_FIELDS_SIZE, formatChunk)) {
        logMessage(UNSUPPORTED_FORMAT, nullptr, ELL_INFORMATION);
        return false;
    }
    return readFormatChunk() && findDataChunk();
}

bool CWavStream::readFormatChunk()
{
    u8 fields[FORMAT_FIELDS_SIZE];
    if (Reader->read(fields, sizeof(fields)) != static_cast<s32>(sizeof(fields))) {
        logMessage(UNSUPPORTED_FORMAT, nullptr, ELL_INFORMATION);
        return false;
    }
    const u32 tag = littleEndian16(fields);
    const u32 channels = littleEndian16(fields + 2);
    const u32 sampleRate = littleEndian32(fields + 4);
    const u32 bitsPerSample = littleEndian16(fields + 14);

    if (tag != FORMAT_PCM) {
        logRefusal("Wave file has an unsupported format: " + formatTagName(tag)
                   + " (only PCM supported currently)");
        return false;
    }
    if (channels != 1 && channels != 2) {
        logRefusal("Wave file has an unsupported amount of channels 2 channels: "
                   + std::to_string(channels));
        return false;
    }
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24) {
        logRefusal("Wave file has an unsupported bits per sample size: "
                   + std::to_string(bitsPerSample));
        return false;
    }
    // A rate of 0 (or one beyond 32 bits signed) cannot be played at any speed.
    if (sampleRate == 0 || sampleRate > INT_MAX) {
        logMessage(UNSUPPORTED_FORMAT, nullptr, ELL_INFORMATION);
        return false;
    }

    BytesPerFileSample = static_cast<s32>(bitsPerSample / 8);
    FileFrameSize = static_cast<s32>(channels) * BytesPerFileSample;
    Format.ChannelCount = static_cast<s32>(channels);
    Format.SampleRate = static_cast<s32>(sampleRate);
    Format.SampleType = bitsPerSample == 8 ? EST_UNSIGNED_8_BIT : EST_SIGNED_16_BIT;
    return true;
}

bool CWavStream::findDataChunk()
{
    SChunkHeader chunk;
    if (!findChunk("data", 0, chunk)) {
        logMessage("Wave file has no data chunk.", nullptr, ELL_INFORMATION);
        return false;
    }
    // The size in the header may promise more than the file holds.
    const s64 present = static_cast<s64>(Reader->getSize()) - chunk.Start;
    const s64 dataBytes = chunk.Size < present ? chunk.Size : present;
    const s64 frames = dataBytes > 0 ? dataBytes / FileFrameSize : 0;
    DataStart = chunk.Start;
    DataEnd = DataStart + frames * FileFrameSize;
    Format.FrameCount = static_cast<s32>(frames);
    return true;
}

bool CWavStream::findChunk(const c8* id, s64 minimumSize, SChunkHeader& found)
{
    s64 position = RIFF_HEADER_SIZE;
    while (readChunkHeader(position, found)) {
        if (std::memcmp(found.Id, id, 4) == 0 && found.Size >= minimumSize)
            return true;
        position = nextChunkPosition(found);
    }
    return false;
}

bool CWavStream::readChunkHeader(s64 position, SChunkHeader& chunk)
{
    u8 header[CHUNK_HEADER_SIZE];
    if (!seekTo(position)
        || Reader->read(header, sizeof(header)) != static_cast<s32>(sizeof(header)))
        return false;
    std::memcpy(chunk.Id, header, 4);
    chunk.Size = littleEndian32(header + 4);
    chunk.Start = position + CHUNK_HEADER_SIZE;
    return true;
}

s64 CWavStream::nextChunkPosition(const SChunkHeader& chunk)
{
    const s64 unpadded = chunk.Start + chunk.Size;
    if (chunk.Size % 2 == 0)
        return unpadded;
    c8 id[4];
    const bool idFollowsPad = seekTo(unpadded + 1)
        && Reader->read(id, sizeof(id)) == static_cast<s32>(sizeof(id)) && isChunkId(id);
    return idFollowsPad ? unpadded + 1 : unpadded;
}

bool CWavStream::seekTo(s64 position)
{
    if (position < 0 || position > Reader->getSize())
        return false;
    return Reader->seek(static_cast<s32>(position), false);
}

bool CWavStream::setPosition(s32 frame)
{
    if (!Reader)
        return false;
    return seekTo(frame <= 0 ? DataStart : DataStart + static_cast<s64>(frame) * FileFrameSize);
}

s32 CWavStream::readFrames(void* buffer, s32 frames)
{
    if (!Reader || frames <= 0)
        return 0;
    const s64 wanted = static_cast<s64>(frames) * FileFrameSize;
    const s64 left = DataEnd - Reader->getPosition();
    const s64 bytes = wanted < left ? wanted : left;
    if (bytes <= 0)
        return 0;
    const s32 read = BytesPerFileSample == 3
        ? readWideSamples(static_cast<u8*>(buffer), static_cast<s32>(bytes))
        : Reader->read(buffer, static_cast<s32>(bytes));
    return read / FileFrameSize;
}

s32 CWavStream::readWideSamples(u8* buffer, s32 bytes)
{
    u8 piece[WIDE_SAMPLES_PER_PIECE * 3];
    s32 total = 0;
    while (total < bytes) {
        const s32 wanted = bytes - total < static_cast<s32>(sizeof(piece))
            ? bytes - total : static_cast<s32>(sizeof(piece));
        const s32 read = Reader->read(piece, wanted);
        // Keep the upper two bytes of each little-endian 24-bit sample.
        for (s32 i = 0; i + 3 <= read; i += 3) {
            *buffer++ = piece[i + 1];
            *buffer++ = piece[i + 2];
        }
        total += read;
        if (read < wanted)
            break;
    }
    return total;
}

} // namespace wavrel
