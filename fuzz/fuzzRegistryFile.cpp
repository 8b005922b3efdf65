#include "fuzz/fuzzRegistryFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "player/document/registry.h"
#include "player/document/registryFile.h"

namespace tarn {
namespace fuzz {

namespace {

const c8 KEY[] = "Software\\Kestrane\\VelquardApp";

// Bytes in memory, read as a file.
class CMemoryBytes : public morvik::IRegistryFileBytes
{
public:
    CMemoryBytes(const u8* data, std::size_t size) : Data(data), Size(size) {}

    bool read(u64 offset, void* buffer, std::size_t count) override
    {
        if (offset > Size || count > Size - offset)
            return false;
        std::memcpy(buffer, Data + offset, count);
        return true;
    }

private:
    const u8* Data;
    std::size_t Size;
};

// The file the pieces make from the old bytes.
std::string assemble(const u8* data, const std::vector<morvik::SRegistryPiece>& pieces)
{
    std::string file;
    for (const morvik::SRegistryPiece& piece : pieces)
        if (piece.Size > 0)
            file.append(reinterpret_cast<const c8*>(data) + piece.Offset, piece.Size);
        else
            file += piece.Bytes;
    return file;
}

std::string dataOf(const c8* file, const morvik::SRegistryRecord& record)
{
    return std::string(file + record.DataOffset, record.DataSize);
}

} // namespace

void fuzzRegistryFile(const u8* data, std::size_t size)
{
    CMemoryBytes bytes(data, size);
    std::vector<morvik::SRegistryRecord> records;
    if (!morvik::scanRegistryFile(size, bytes, records))
        return;
    // The records lie one after the other up to the end, which is what a change copies.
    u64 end = 4;
    for (const morvik::SRegistryRecord& record : records) {
        if (record.Offset != end || record.DataOffset + record.DataSize != record.Offset + record.Size)
            __builtin_trap();
        end += record.Size;
    }
    if (end != size)
        __builtin_trap();

    // A change of a value that is there replaces it; another is added once, the later winning.
    // Every other record stays as it was.
    const morvik::SRegistryRecord* known = morvik::findRegistryRecord(records, KEY, "SCORE");
    std::vector<morvik::SRegistryPiece> pieces;
    const u64 changedSize = morvik::planRegistryFile(
        records, {{KEY, "Score", morvik::ERVK_STRING, "1"}, {KEY, "score", morvik::ERVK_STRING, "2"}}, pieces);
    const std::string changed = assemble(data, pieces);
    CMemoryBytes changedBytes(reinterpret_cast<const u8*>(changed.data()), changed.size());
    std::vector<morvik::SRegistryRecord> reread;
    if (changed.size() != changedSize || !morvik::scanRegistryFile(changed.size(), changedBytes, reread)
        || reread.size() != records.size() + (known ? 0 : 1))
        __builtin_trap();
    const morvik::SRegistryRecord* score = morvik::findRegistryRecord(reread, KEY, "score");
    if (!score || dataOf(changed.data(), *score) != "2")
        __builtin_trap();
    const c8* old = reinterpret_cast<const c8*>(data);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (&records[i] != known
            && (reread[i].Key != records[i].Key || reread[i].Name != records[i].Name
                || dataOf(changed.data(), reread[i]) != dataOf(old, records[i])))
            __builtin_trap();
}

} // namespace fuzz
} // namespace tarn
