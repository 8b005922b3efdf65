#include "player/document/registryFile.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "player/document/asciiFold.h"

namespace tarn {
namespace morvik {

namespace {

const c8 REGISTRY_MAGIC[4] = {'T', 'R', 'G', '1'};
// A record's three lengths and its kind.
const u64 RECORD_FIELDS_SIZE = 16;

bool equalsIgnoringAsciiCase(const std::string& a, const c8* b)
{
    const std::size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (core::lowerAscii(a[i]) != core::lowerAscii(b[i]))
            return false;
    return true;
}

// The index key of a key and name: the key's length, then the folded key and name, so that no
// two pairs of key and name share one.
std::string indexKeyOf(const std::string& key, const std::string& name, std::string& folded)
{
    std::string indexKey = std::to_string(key.size()) + ':';
    foldAsciiCase(key.data(), key.size(), folded);
    indexKey += folded;
    foldAsciiCase(name.data(), name.size(), folded);
    return indexKey + folded;
}

// Walks a file front to back; every length is checked against the bytes left.
class CRegistryWalk
{
public:
    CRegistryWalk(u64 size, IRegistryFileBytes& bytes) : Bytes(bytes), Size(size) {}

    u64 position() const { return Position; }
    bool atEnd() const { return Position == Size; }

    bool readMagic()
    {
        c8 magic[sizeof(REGISTRY_MAGIC)];
        return readBytes(magic, sizeof(magic)) && std::memcmp(magic, REGISTRY_MAGIC, sizeof(magic)) == 0;
    }

    bool readU32(u32& value)
    {
        u8 bytes[4];
        if (!readBytes(bytes, sizeof(bytes)))
            return false;
        value = static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16)
            | (static_cast<u32>(bytes[3]) << 24);
        return true;
    }

    bool readString(std::string& out)
    {
        u32 length = 0;
        if (!readU32(length) || length > Size - Position)
            return false;
        out.resize(length);
        return readBytes(&out[0], length);
    }

    bool skip(u32 count)
    {
        if (count > Size - Position)
            return false;
        Position += count;
        return true;
    }

private:
    bool readBytes(void* buffer, std::size_t count)
    {
        if (count > Size - Position || (count > 0 && !Bytes.read(Position, buffer, count)))
            return false;
        Position += count;
        return true;
    }

    IRegistryFileBytes& Bytes;
    u64 Size;
    u64 Position = 0;
};

bool readRecord(CRegistryWalk& walk, SRegistryRecord& record)
{
    record.Offset = walk.position();
    if (!walk.readString(record.Key) || !walk.readString(record.Name) || !walk.readU32(record.Kind)
        || !walk.readU32(record.DataSize))
        return false;
    record.DataOffset = walk.position();
    if (!walk.skip(record.DataSize))
        return false;
    record.Size = walk.position() - record.Offset;
    return true;
}

void appendU32(std::string& out, u32 value)
{
    for (u32 shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<c8>((value >> shift) & 0xFF));
}

void appendBytes(std::string& out, const std::string& bytes)
{
    appendU32(out, static_cast<u32>(bytes.size()));
    out += bytes;
}

void appendRecord(std::string& out, const SRegistryValue& named, const SRegistryValue& value)
{
    appendBytes(out, named.Key);
    appendBytes(out, named.Name);
    appendU32(out, value.Kind);
    appendBytes(out, value.Data);
}

u64 recordSize(const SRegistryValue& named, const SRegistryValue& value)
{
    return RECORD_FIELDS_SIZE + named.Key.size() + named.Name.size() + value.Data.size();
}

// Copies of the old file's bytes join the piece before when it copies the bytes just before.
void addCopy(std::vector<SRegistryPiece>& pieces, u64 offset, u64 size)
{
    if (!pieces.empty() && pieces.back().Size > 0 && pieces.back().Offset + pieces.back().Size == offset)
        pieces.back().Size += size;
    else
        pieces.push_back({offset, size, std::string()});
}

std::string& newBytes(std::vector<SRegistryPiece>& pieces)
{
    if (pieces.empty() || pieces.back().Size > 0)
        pieces.push_back({0, 0, std::string()});
    return pieces.back().Bytes;
}

// A value added by changes: named as the first change of it, with the last one's kind and data.
struct SAddition
{
    const SRegistryValue* Named;
    const SRegistryValue* Value;
};

} // namespace

bool scanRegistryFile(u64 size, IRegistryFileBytes& bytes, std::vector<SRegistryRecord>& records)
{
    records.clear();
    CRegistryWalk walk(size, bytes);
    if (!walk.readMagic())
        return false;
    while (!walk.atEnd()) {
        SRegistryRecord record;
        if (!readRecord(walk, record)) {
            records.clear();
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}

const SRegistryRecord* findRegistryRecord(const std::vector<SRegistryRecord>& records, const c8* key, const c8* name)
{
    for (const SRegistryRecord& record : records)
        if (equalsIgnoringAsciiCase(record.Key, key) && equalsIgnoringAsciiCase(record.Name, name))
            return &record;
    return nullptr;
}

u64 planRegistryFile(const std::vector<SRegistryRecord>& records, const std::vector<SRegistryValue>& changes,
                     std::vector<SRegistryPiece>& pieces)
{
    // Index entries below records.size() are records, the others additions.
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(records.size() + changes.size());
    std::string folded;
    for (std::size_t i = 0; i < records.size(); ++i)
        index.emplace(indexKeyOf(records[i].Key, records[i].Name, folded), i);
    std::vector<const SRegistryValue*> replacements(records.size(), nullptr);
    std::vector<SAddition> additions;
    for (const SRegistryValue& change : changes) {
        const std::size_t next = records.size() + additions.size();
        const auto known = index.emplace(indexKeyOf(change.Key, change.Name, folded), next);
        const std::size_t at = known.first->second;
        if (at < records.size())
            replacements[at] = &change;
        else if (known.second)
            additions.push_back({&change, &change});
        else
            additions[at - records.size()].Value = &change;
    }

    pieces.clear();
    newBytes(pieces).assign(REGISTRY_MAGIC, sizeof(REGISTRY_MAGIC));
    u64 size = sizeof(REGISTRY_MAGIC);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SRegistryRecord& record = records[i];
        if (!replacements[i]) {
            addCopy(pieces, record.Offset, record.Size);
            size += record.Size;
            continue;
        }
        const SRegistryValue named{record.Key, record.Name, 0, std::string()};
        appendRecord(newBytes(pieces), named, *replacements[i]);
        size += recordSize(named, *replacements[i]);
    }
    for (const SAddition& addition : additions) {
        appendRecord(newBytes(pieces), *addition.Named, *addition.Value);
        size += recordSize(*addition.Named, *addition.Value);
    }
    return size;
}

std::string formatRegistryFile(const std::vector<SRegistryValue>& values)
{
    std::string out(REGISTRY_MAGIC, sizeof(REGISTRY_MAGIC));
    for (const SRegistryValue& value : values)
        appendRecord(out, value, value);
    return out;
}

} // namespace morvik
} // namespace tarn
