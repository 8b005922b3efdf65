// The file that holds the current user's registry where the system has none: a magic, then
// one record per value: key, value name, kind and data, each length a little-endian u32
// before its bytes. Keys and value names match without regard to ASCII case, as in the
// Windows registry. A walk reads the records' keys and names through the caller's reads and
// notes where each record lies, so that neither a lookup nor a change holds the file's data
// in memory: a change is a plan of pieces, the old file's unchanged records copied as they
// are and new bytes for the rest.
#ifndef PLAYER_DOCUMENT_REGISTRY_FILE_H
#define PLAYER_DOCUMENT_REGISTRY_FILE_H

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace morvik {

struct SRegistryValue
{
    std::string Key;
    std::string Name;
    // E_REGISTRY_VALUE_KIND.
    u32 Kind;
    // The stored bytes; strings carry no terminator.
    std::string Data;
};

// A value's record in a file.
struct SRegistryRecord
{
    std::string Key;
    std::string Name;
    u32 Kind;
    // The whole record, from its key's length to the end of its data.
    u64 Offset;
    u64 Size;
    u64 DataOffset;
    u32 DataSize;
};

// The bytes of a registry file, read where the walk asks.
class IRegistryFileBytes
{
public:
    virtual ~IRegistryFileBytes() = default;
    // Fills buffer with count bytes from offset; false when they cannot be read.
    virtual bool read(u64 offset, void* buffer, std::size_t count) = 0;
};

// The records of a file of size bytes, in file order: one after the other from the magic to
// the end. False, with no records, when the bytes are not a whole registry file, so garbled
// content reads as missing.
bool scanRegistryFile(u64 size, IRegistryFileBytes& bytes, std::vector<SRegistryRecord>& records);

// The first record of the key and name, or null.
const SRegistryRecord* findRegistryRecord(const std::vector<SRegistryRecord>& records, const c8* key, const c8* name);

// A piece of a changed file: Size bytes of the old file from Offset, or, with Size 0, Bytes.
struct SRegistryPiece
{
    u64 Offset;
    u64 Size;
    std::string Bytes;
};

// The file with the changes made, as pieces in file order; gives its size. Each change gives
// its kind and data to the first record of its key and name, or is added at the end; of two
// changes of one value the later counts. Values are found through an index, so the cost grows
// with the count of records plus the count of changes.
u64 planRegistryFile(const std::vector<SRegistryRecord>& records, const std::vector<SRegistryValue>& changes,
                     std::vector<SRegistryPiece>& pieces);

// A whole file of the values.
std::string formatRegistryFile(const std::vector<SRegistryValue>& values);

} // namespace morvik
} // namespace tarn

#endif // PLAYER_DOCUMENT_REGISTRY_FILE_H
