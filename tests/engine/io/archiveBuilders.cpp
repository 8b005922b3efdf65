#include "tests/engine/io/archiveBuilders.h"

#include <stdexcept>
#include <zlib.h>

namespace tarn {
namespace test {

namespace {

void append16(Bytes& bytes, u32 value)
{
    bytes.push_back(static_cast<u8>(value));
    bytes.push_back(static_cast<u8>(value >> 8));
}

void append32(Bytes& bytes, u32 value)
{
    append16(bytes, value & 0xFFFF);
    append16(bytes, value >> 16);
}

void appendText(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace

void putLittleEndian16(Bytes& bytes, u32 offset, u32 value)
{
    bytes.at(offset) = static_cast<u8>(value);
    bytes.at(offset + 1) = static_cast<u8>(value >> 8);
}

void putLittleEndian32(Bytes& bytes, u32 offset, u32 value)
{
    putLittleEndian16(bytes, offset, value & 0xFFFF);
    putLittleEndian16(bytes, offset + 2, value >> 16);
}

Bytes deflateRaw(const Bytes& data)
{
    z_stream stream = z_stream();
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    Bytes input(data);
    Bytes output(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return output;
}

ZipBuilder& ZipBuilder::add(const std::string& name, const std::string& data, Method method,
                            bool dataDescriptor)
{
    Entry entry;
    entry.Name = name;
    entry.Stored = method == DEFLATED ? deflateRaw(bytesOf(data)) : bytesOf(data);
    entry.UncompressedSize = static_cast<u32>(data.size());
    entry.Crc = static_cast<u32>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                       static_cast<uInt>(data.size())));
    entry.Kind = method;
    entry.DataDescriptor = dataDescriptor;
    Entries.push_back(entry);
    return *this;
}

u32 ZipBuilder::localHeaderOffset(u32 entry) const
{
    u32 offset = 0;
    for (u32 i = 0; i < entry; ++i) {
        const Entry& e = Entries[i];
        offset += LOCAL_HEADER_SIZE + static_cast<u32>(e.Name.size() + e.Stored.size());
        if (e.DataDescriptor)
            offset += 16;
    }
    return offset;
}

Bytes ZipBuilder::build() const
{
    Bytes zip;
    Bytes directory;
    for (const Entry& e : Entries) {
        const u32 headerOffset = static_cast<u32>(zip.size());
        const u32 flags = e.DataDescriptor ? 0x0008 : 0;
        const u32 headerCrc = e.DataDescriptor ? 0 : e.Crc;
        const u32 headerCompressed = e.DataDescriptor ? 0 : static_cast<u32>(e.Stored.size());
        const u32 headerUncompressed = e.DataDescriptor ? 0 : e.UncompressedSize;

        append32(zip, 0x04034b50);
        append16(zip, 20);
        append16(zip, flags);
        append16(zip, e.Kind);
        append16(zip, 0);
        append16(zip, 0);
        append32(zip, headerCrc);
        append32(zip, headerCompressed);
        append32(zip, headerUncompressed);
        append16(zip, static_cast<u32>(e.Name.size()));
        append16(zip, 0);
        appendText(zip, e.Name);
        zip.insert(zip.end(), e.Stored.begin(), e.Stored.end());
        if (e.DataDescriptor) {
            append32(zip, 0x08074b50);
            append32(zip, e.Crc);
            append32(zip, static_cast<u32>(e.Stored.size()));
            append32(zip, e.UncompressedSize);
        }

        append32(directory, 0x02014b50);
        append16(directory, 20);
        append16(directory, 20);
        append16(directory, flags);
        append16(directory, e.Kind);
        append16(directory, 0);
        append16(directory, 0);
        append32(directory, e.Crc);
        append32(directory, static_cast<u32>(e.Stored.size()));
        append32(directory, e.UncompressedSize);
        append16(directory, static_cast<u32>(e.Name.size()));
        append16(directory, 0);
        append16(directory, 0);
        append16(directory, 0);
        append16(directory, 0);
        append32(directory, 0);
        append32(directory, headerOffset);
        appendText(directory, e.Name);
    }

    const u32 directoryOffset = static_cast<u32>(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    append32(zip, 0x06054b50);
    append16(zip, 0);
    append16(zip, 0);
    append16(zip, static_cast<u32>(Entries.size()));
    append16(zip, static_cast<u32>(Entries.size()));
    append32(zip, static_cast<u32>(directory.size()));
    append32(zip, directoryOffset);
    append16(zip, 0);
    return zip;
}

PakBuilder& PakBuilder::add(const std::string& name, const std::string& data)
{
    Files.push_back(std::make_pair(name, data));
    return *this;
}

u32 PakBuilder::directoryOffset() const
{
    u32 offset = HEADER_SIZE;
    for (const auto& file : Files)
        offset += static_cast<u32>(file.second.size());
    return offset;
}

Bytes PakBuilder::build() const
{
    Bytes pak;
    appendText(pak, "PACK");
    append32(pak, directoryOffset());
    append32(pak, static_cast<u32>(Files.size()) * ENTRY_SIZE);

    Bytes directory;
    for (const auto& file : Files) {
        Bytes name(56, 0);
        const std::string text = file.first.substr(0, name.size());
        std::copy(text.begin(), text.end(), name.begin());
        directory.insert(directory.end(), name.begin(), name.end());
        append32(directory, static_cast<u32>(pak.size()));
        append32(directory, static_cast<u32>(file.second.size()));
        appendText(pak, file.second);
    }
    pak.insert(pak.end(), directory.begin(), directory.end());
    return pak;
}

} // namespace test
} // namespace tarn
