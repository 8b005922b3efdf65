#include "player/document/registryFile.h"

#include <cstring>
#include <unordered_map>

#include "player/document/asciiFold.h"

namespace tarn {
namespace morvik {

namespace {

const c8 REGISTRY_MAGIC[4] = {'T', 'R', 'G', '1'};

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

// The index key of a value: its key's length, then the folded key and name, so that no two
// pairs of key and name share one.
std::string indexKeyOf(const SRegistryValue& value, std::string& folded)
{
    std::string indexKey = std::to_string(value.Key.size()) + ':';
    foldAsciiCase(value.Key.data(), value.Key.size(), folded);
    indexKey += folded;
    foldAsciiCase(value.Name.data(), value.Name.size(), folded);
    return indexKey + folded;
}

// Reads the file front to back; every length is checked against the bytes left.
class CRegistryFileReader
{
public:
    CRegistryFileReader(const u8* data, std::size_t size) : Data(data), Left(size) {}

    bool atEnd() const { return Left == 0; }

    bool readU32(u32& value)
    {
        if (Left < 4)
            return false;
        value = static_cast<u32>(Data[0]) | (static_cast<u32>(Data[1]) << 8) | (static_cast<u32>(Data[2]) << 16)
            | (static_cast<u32>(Data[3]) << 24);
        advance(4);
        return true;
    }

    bool readBytes(std::string& out)
    {
        u32 length = 0;
        if (!readU32(length) || length > Left)
            return false;
        out.assign(reinterpret_cast<const c8*>(Data), length);
        advance(length);
        return true;
    }

    bool readMagic()
    {
        if (Left < sizeof(REGISTRY_MAGIC) || std::memcmp(Data, REGISTRY_MAGIC, sizeof(REGISTRY_MAGIC)) != 0)
            return false;
        advance(sizeof(REGISTRY_MAGIC));
        return true;
    }

private:
    void advance(std::size_t count)
    {
        Data += count;
        Left -= count;
    }

    const u8* Data;
    std::size_t Left;
};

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

} // namespace

bool parseRegistryFile(const u8* data, std::size_t size, std::vector<SRegistryValue>& values)
{
    values.clear();
    CRegistryFileReader reader(data, size);
    if (!reader.readMagic())
        return false;
    while (!reader.atEnd()) {
        SRegistryValue value;
        if (!reader.readBytes(value.Key) || !reader.readBytes(value.Name) || !reader.readU32(value.Kind)
            || !reader.readBytes(value.Data)) {
            values.clear();
            return false;
        }
        values.push_back(value);
    }
    return true;
}

std::string formatRegistryFile(const std::vector<SRegistryValue>& values)
{
    std::string out(REGISTRY_MAGIC, sizeof(REGISTRY_MAGIC));
    for (const SRegistryValue& value : values) {
        appendBytes(out, value.Key);
        appendBytes(out, value.Name);
        appendU32(out, value.Kind);
        appendBytes(out, value.Data);
    }
    return out;
}

SRegistryValue* findRegistryValue(std::vector<SRegistryValue>& values, const c8* key, const c8* name)
{
    for (SRegistryValue& value : values)
        if (equalsIgnoringAsciiCase(value.Key, key) && equalsIgnoringAsciiCase(value.Name, name))
            return &value;
    return nullptr;
}

void putRegistryValues(std::vector<SRegistryValue>& values, const std::vector<SRegistryValue>& changes)
{
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(values.size() + changes.size());
    std::string folded;
    for (std::size_t i = 0; i < values.size(); ++i)
        index.emplace(indexKeyOf(values[i], folded), i);
    for (const SRegistryValue& change : changes) {
        const auto added = index.emplace(indexKeyOf(change, folded), values.size());
        if (added.second) {
            values.push_back(change);
        } else {
            values[added.first->second].Kind = change.Kind;
            values[added.first->second].Data = change.Data;
        }
    }
}

} // namespace morvik
} // namespace tarn
