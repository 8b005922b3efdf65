#include "tests/sound/SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace wavrel_test {

using namespace wavrel;

std::string littleEndian16(u32 value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string littleEndian32(u32 value)
{
    return littleEndian16(value & 0xFFFF) + littleEndian16(value >> 16);
}

std::string wavChunk(const std::string& id, const std::string& body, bool padded)
{
    std::string chunk = id + littleEndian32(static_cast<u32>(body.size())) + body;
    if (padded && body.size() % 2 == 1)
        chunk += '\0';
    return chunk;
}

std::string wavFormatChunk(u32 tag, u32 channels, u32 sampleRate, u32 bitsPerSample)
{
    const u32 blockAlign = channels * (bitsPerSample / 8);
    return wavChunk("fmt ", littleEndian16(tag) + littleEndian16(channels)
                                + littleEndian32(sampleRate)
                                + littleEndian32(sampleRate * blockAlign)
                                + littleEndian16(blockAlign) + littleEndian16(bitsPerSample));
}

std::string riffWave(const std::string& chunks)
{
    return "RIFF" + littleEndian32(static_cast<u32>(chunks.size() + 4)) + "WAVE" + chunks;
}

std::string wavFile(u32 channels, u32 sampleRate, u32 bitsPerSample, const std::string& data)
{
    return riffWave(wavFormatChunk(1, channels, sampleRate, bitsPerSample)
                    + wavChunk("data", data));
}

std::string sampleBytes(const std::vector<s16>& samples)
{
    std::string bytes;
    for (s16 sample : samples)
        bytes += littleEndian16(static_cast<std::uint16_t>(sample));
    return bytes;
}

namespace {

void appendPage(std::string& file, const ogg_page& page)
{
    file.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    file.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Encodes what the analysis has buffered and appends the finished pages.
void drainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                  std::string& file)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                appendPage(file, page);
        }
    }
}

} // namespace

std::string encodeOgg(s32 channels, s32 sampleRate, s32 frames,
                      const std::function<float(s32, s32)>& sample, s32 serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.6f) != 0)
        std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string file;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        appendPage(file, page);

    constexpr s32 PIECE = 1024;
    for (s32 start = 0; start < frames; start += PIECE) {
        const s32 count = frames - start < PIECE ? frames - start : PIECE;
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (s32 c = 0; c < channels; ++c)
            for (s32 i = 0; i < count; ++i)
                buffer[c][i] = sample(start + i, c);
        vorbis_analysis_wrote(&dsp, count);
        drainEncoder(dsp, block, stream, file);
    }
    vorbis_analysis_wrote(&dsp, 0);
    drainEncoder(dsp, block, stream, file);
    while (ogg_stream_flush(&stream, &page))
        appendPage(file, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

std::string chainedOgg(s32 links, s32 firstFrames, s32 frames, const std::function<bool(s32)>& stereo)
{
    std::string file;
    for (s32 link = 0; link < links; ++link) {
        const bool twoChannels = stereo(link);
        file += encodeOgg(twoChannels ? 2 : 1, twoChannels ? 22050 : 44100, link == 0 ? firstFrames : frames,
                          [](s32 frame, s32) {
                              const u32 noise = (static_cast<u32>(frame) * 2654435761u) >> 22;
                              return 0.25f * std::sin(0.05f * static_cast<float>(frame)) + 0.2f * (noise / 1024.0f);
                          },
                          100 + link);
    }
    return file;
}

namespace {

// A setup header as the Vorbis library reads it, field by field.
class CSetupWriter
{
public:
    CSetupWriter() { oggpack_writeinit(&Bits); }
    ~CSetupWriter() { oggpack_writeclear(&Bits); }

    CSetupWriter& put(u32 value, int bits)
    {
        oggpack_write(&Bits, value, bits);
        return *this;
    }
    std::string bytes() { return std::string(reinterpret_cast<const char*>(oggpack_get_buffer(&Bits)), oggpack_bytes(&Bits)); }

private:
    oggpack_buffer Bits;
};

std::string claimingSetup(u32 lengthBits, u32 dim, u32 residues)
{
    CSetupWriter setup;
    setup.put(5, 8);
    for (const char letter : std::string("vorbis"))
        setup.put(static_cast<u8>(letter), 8);
    // One codebook, ordered: every entry of the one length that fills the code space.
    const u32 entries = 1u << lengthBits;
    setup.put(0, 8).put(0x564342, 24).put(dim, 16).put(entries, 24).put(1, 1);
    setup.put(lengthBits - 1, 5).put(entries, static_cast<int>(lengthBits + 1)).put(0, 4);
    // One time; one floor 1 without partitions.
    setup.put(0, 6).put(0, 16).put(0, 6).put(1, 16).put(0, 5).put(0, 2).put(0, 4);
    // The residues: type 2, two partitions classified by the codebook, no stages.
    setup.put(residues - 1, 6);
    for (u32 residue = 0; residue < residues; ++residue)
        setup.put(2, 16).put(0, 24).put(0, 24).put(0, 24).put(1, 6).put(0, 8).put(0, 4).put(0, 4);
    // One mapping of one submap, one mode, the framing bit.
    setup.put(0, 6).put(0, 16).put(0, 1).put(0, 1).put(0, 2).put(0, 8).put(0, 8).put(0, 8);
    setup.put(0, 6).put(0, 1).put(0, 16).put(0, 16).put(0, 8).put(1, 1);
    return setup.bytes();
}

} // namespace

std::string claimingOgg(u32 lengthBits, u32 dim, u32 residues)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, 44100, 0.6f) != 0)
        std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    const std::string setup = claimingSetup(lengthBits, dim, residues);
    ogg_packet claimingHeader = codeHeader;
    claimingHeader.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(setup.data()));
    claimingHeader.bytes = static_cast<long>(setup.size());

    ogg_stream_state stream;
    ogg_stream_init(&stream, 2);
    std::string file;
    ogg_page page;
    for (ogg_packet* packet : {&header, &commentHeader, &claimingHeader}) {
        ogg_stream_packetin(&stream, packet);
        while (ogg_stream_flush(&stream, &page))
            appendPage(file, page);
    }
    ogg_stream_clear(&stream);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

namespace {

std::string bigEndian16(u32 value)
{
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// One pattern cell: sample number, Amiga period, effect and its parameter.
std::string modCell(u32 sample, u32 period, u32 effect, u32 parameter)
{
    return {static_cast<char>((sample & 0xF0) | ((period >> 8) & 0x0F)),
            static_cast<char>(period & 0xFF),
            static_cast<char>(((sample & 0x0F) << 4) | (effect & 0x0F)),
            static_cast<char>(parameter & 0xFF)};
}

} // namespace

std::string modModule(s32 rows, bool endless, s32 speed)
{
    constexpr u32 SAMPLE_WORDS = 32;
    constexpr s32 CHANNELS = 4;
    constexpr s32 PATTERN_ROWS = 64;

    std::string module(20, '\0'); // title
    // Sample 1: a looped square wave at full volume; samples 2 to 31 are empty.
    module += std::string(22, '\0') + bigEndian16(SAMPLE_WORDS) + '\0' + '\x40' + bigEndian16(0)
        + bigEndian16(SAMPLE_WORDS);
    for (int i = 1; i < 31; ++i)
        module += std::string(22, '\0') + bigEndian16(0) + '\0' + '\0' + bigEndian16(0)
            + bigEndian16(1);
    module += '\x01';                   // one order
    module += '\x7F';                   // restart byte
    module += std::string(128, '\0');   // order table: pattern 0
    module += "M.K.";

    for (s32 row = 0; row < PATTERN_ROWS; ++row) {
        for (s32 channel = 0; channel < CHANNELS; ++channel) {
            if (row == 0 && channel == 0)
                module += modCell(1, 428, 0, 0);
            else if (row == rows - 1 && channel == 1)
                module += modCell(0, 0, 0xD, 0); // pattern break
            else if (row == 0 && channel == 2 && speed != 6)
                module += modCell(0, 0, 0xF, static_cast<u32>(speed));
            else if (endless && (row == 1 || row == 2) && channel <= 1 && channel + row >= 2)
                module += modCell(0, 0, 0xE, 0x61); // loop back to row 0 once
            else
                module += modCell(0, 0, 0, 0);
        }
    }
    for (u32 i = 0; i < SAMPLE_WORDS * 2; ++i)
        module += static_cast<char>(i % 8 < 4 ? 0x60 : -0x60);
    return module;
}

std::string xmModule(u32 sampleLength, u32 held)
{
    std::string module = "Extended Module: " + std::string(20, '\0') + '\x1A' + std::string(20, '\0');
    module += littleEndian16(0x0104) + littleEndian32(276);
    // One order, no restart, 2 channels, 1 pattern, 1 instrument, linear slides, speed 6, 125 BPM.
    module += littleEndian16(1) + littleEndian16(0) + littleEndian16(2) + littleEndian16(1) + littleEndian16(1)
        + littleEndian16(1) + littleEndian16(6) + littleEndian16(125) + std::string(256, '\0');
    // The pattern: 64 rows, no packed data.
    module += littleEndian32(9) + '\0' + littleEndian16(64) + littleEndian16(0);
    // The instrument, its header 263 bytes long (its envelopes and vibrato all zero).
    module += littleEndian32(263) + std::string(22, '\0') + '\0' + littleEndian16(1) + littleEndian32(40);
    module += std::string(263 - 33, '\0');
    // The sample: length, loop start and length, volume 64, no finetune, 8-bit unlooped, centre.
    module += littleEndian32(sampleLength) + littleEndian32(0) + littleEndian32(0) + '\x40' + '\0' + '\0' + '\x80'
        + '\0' + '\0' + std::string(22, '\0');
    return module + std::string(held, '\0');
}

namespace {

// The bytes padded with zeros up to the offset.
void padTo(std::string& bytes, size_t offset)
{
    bytes.resize(std::max(bytes.size(), offset), '\0');
}

} // namespace

std::string itModule(u32 sampleLength, u32 held, bool compressed, bool stereo)
{
    std::string module = "IMPM" + std::string(28, '\0');
    // One order, no instrument, one sample, no pattern; stereo, sample mode.
    module += littleEndian16(1) + littleEndian16(0) + littleEndian16(1) + littleEndian16(0) + littleEndian16(0x0214)
        + littleEndian16(0x0200) + littleEndian16(1) + littleEndian16(0) + "\x80\x30\x06\x7D\x80";
    padTo(module, 0x40);
    module += std::string(64, '\x20') + std::string(64, '\x40') + "\xFF";
    // The sample's header at 0xD0, its data at 0x120.
    module += littleEndian32(0xD0);
    padTo(module, 0xD0);
    const char flags = static_cast<char>(1 | (compressed ? 8 : 0) | (stereo ? 4 : 0));
    module += "IMPS" + std::string(12, '\0') + '\0' + "\x40" + flags + "\x40";
    padTo(module, 0xD0 + 0x2E);
    module += "\x01" + std::string(1, '\0') + littleEndian32(sampleLength) + littleEndian32(0) + littleEndian32(0)
        + littleEndian32(8363) + littleEndian32(0) + littleEndian32(0) + littleEndian32(0x120);
    padTo(module, 0x120);
    return module + std::string(held, '\0');
}

std::string s3mModule(u32 sampleLength, u32 held)
{
    std::string module(28, '\0');
    // Two orders (pattern 0, then the end), one sample, one pattern; unsigned samples.
    module += "\x1A\x10" + std::string(2, '\0') + littleEndian16(2) + littleEndian16(1) + littleEndian16(1)
        + littleEndian16(0) + littleEndian16(0x1320) + littleEndian16(2) + "SCRM";
    // Global volume 64, speed 6, 125 BPM, stereo; no panning table.
    module += "\x40\x06\x7D\xB0" + std::string(12, '\0');
    // Channels 1 and 2 on the left and right, the others unused.
    module += std::string("\0\x08", 2) + std::string(30, '\xFF');
    module += std::string("\0\xFF", 2);
    // The sample's header at 0x70, the pattern at 0xC0, the sample's data at 0x110.
    module += littleEndian16(0x07) + littleEndian16(0x0C);
    padTo(module, 0x70);
    module += "\x01" + std::string(12, '\0') + '\0' + littleEndian16(0x11) + littleEndian32(sampleLength)
        + littleEndian32(0) + littleEndian32(0) + "\x40" + std::string(3, '\0') + littleEndian32(8363);
    padTo(module, 0x70 + 0x4C);
    module += "SCRS";
    // Row 0: channel 1 plays C-5 with sample 1; the other 63 rows are empty.
    const std::string rows = "\x20\x40\x01" + std::string(64, '\0');
    module += littleEndian16(static_cast<u32>(rows.size() + 2)) + rows;
    padTo(module, 0x110);
    // A square wave of unsigned 8-bit samples.
    for (u32 i = 0; i < held; ++i)
        module += static_cast<char>(i % 32 < 16 ? 0xC0 : 0x40);
    return module;
}

} // namespace wavrel_test
