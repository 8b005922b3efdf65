#include "player/document/registry.h"

#include <cstring>

namespace tarn {
namespace morvik {

bool readRegistryDword(const c8* subKey, const c8* valueName, u32* value)
{
    if (!value)
        return false;
    u32 bytes = *value;
    u32 read = 0;
    if (!queryRegistryValue(subKey, valueName, &bytes, sizeof(bytes), read))
        return false;
    *value = bytes;
    return true;
}

bool readRegistryString(const c8* subKey, const c8* valueName, c8* buffer, u32 bufferSize)
{
    u32 read = 0;
    return buffer && queryRegistryValue(subKey, valueName, buffer, bufferSize, read);
}

bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings)
{
    SRegistryFailure failure;
    return writeRegistryStrings(subKey, strings, failure);
}

bool writeRegistryDword(const c8* subKey, const c8* valueName, u32 value)
{
    return setRegistryValue(subKey, valueName, ERVK_DWORD, &value, sizeof(value));
}

bool writeRegistryString(const c8* subKey, const c8* valueName, const c8* text)
{
    return text && setRegistryValue(subKey, valueName, ERVK_STRING, text, static_cast<u32>(std::strlen(text)));
}

} // namespace morvik
} // namespace tarn
