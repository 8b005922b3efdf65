// The file that holds the current user's registry where the system has none: a magic, then
// one record per value: key, value name, kind and data, each length a little-endian u32
// before its bytes. Keys and value names match without regard to ASCII case, as in the
// Windows registry.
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

// False when the bytes are not a whole registry file; values is then empty, so garbled
// content reads as missing.
bool parseRegistryFile(const u8* data, std::size_t size, std::vector<SRegistryValue>& values);

std::string formatRegistryFile(const std::vector<SRegistryValue>& values);

// The value of that key and name, or null.
SRegistryValue* findRegistryValue(std::vector<SRegistryValue>& values, const c8* key, const c8* name);

// Gives each change's kind and data to the first value of its key and name, or adds the change
// at the end. Values are found through an index: the cost grows with the count of values plus
// the count of changes.
void putRegistryValues(std::vector<SRegistryValue>& values, const std::vector<SRegistryValue>& changes);

} // namespace morvik
} // namespace tarn

#endif // PLAYER_DOCUMENT_REGISTRY_FILE_H
