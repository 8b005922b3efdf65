// The current user's registry: values of two kinds under key paths such as
// "Software\Kestrane\VelquardApp". One source file per platform implements the two store
// functions: registryPosix.cpp (a per-user file under $XDG_CONFIG_HOME), registryWin32.cpp.
// No operation logs anything; every failure is a false result, which a write can explain.
#ifndef PLAYER_DOCUMENT_REGISTRY_H
#define PLAYER_DOCUMENT_REGISTRY_H

#include "engine/core/tarnTypes.h"

#include <string>
#include <vector>

namespace tarn {
namespace morvik {

enum E_REGISTRY_VALUE_KIND : u32
{
    ERVK_STRING = 1,
    ERVK_DWORD = 4
};

// Copies the value's bytes, whatever its kind, into buffer and gives their count; false
// when the key or the value is missing or the value does not fit into bufferSize bytes.
bool queryRegistryValue(const c8* subKey, const c8* valueName, void* buffer, u32 bufferSize, u32& bytesRead);

// Creates the key when needed and sets the value. False, with nothing changed, when the
// stored values cannot be read whole (a file store that is too large or damaged is never
// replaced) or when the store would pass the store's size limit.
bool setRegistryValue(const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind, const void* data, u32 size);

struct SRegistryString
{
    std::string Name;
    std::string Text;
};

// Why a write failed.
struct SRegistryFailure
{
    // Another writer held the store's lock for as long as the write waits for it (a second and
    // a half), or interruptRegistryWaits cut the wait short: a later write may succeed.
    bool LockTaken = false;
    // In words, naming the file and the system's error where the system refused.
    std::string Reason;
};

// Sets the string values under the key as writeRegistryString does, all in one write of the
// store; false, with nothing changed, as setRegistryValue.
bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings);
// The same; failure says why when it fails.
bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings, SRegistryFailure& failure);

// Where the key's values are kept, in words: the registry file's path, or the key in the
// system's registry.
std::string getRegistryLocation(const c8* subKey);

// The writes waiting for the store's lock now give up at once, as though it stayed taken;
// later writes wait as usual. Safe in a signal handler.
void interruptRegistryWaits();

// The four value operations of the editor services. A string is read without adding a
// terminator and written as strlen(text) bytes without one; a number is four bytes.
bool readRegistryDword(const c8* subKey, const c8* valueName, u32* value);
bool readRegistryString(const c8* subKey, const c8* valueName, c8* buffer, u32 bufferSize);
bool writeRegistryDword(const c8* subKey, const c8* valueName, u32 value);
bool writeRegistryString(const c8* subKey, const c8* valueName, const c8* text);

} // namespace morvik
} // namespace tarn

#endif // PLAYER_DOCUMENT_REGISTRY_H
