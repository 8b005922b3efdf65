// The registry of the current user (HKEY_CURRENT_USER).
#include "player/document/registry.h"

#include "engine/core/tarnWindows.h"

namespace tarn {
namespace morvik {

bool queryRegistryValue(const c8* subKey, const c8* valueName, void* buffer, u32 bufferSize, u32& bytesRead)
{
    HKEY key;
    if (!subKey || !valueName || RegOpenKeyA(HKEY_CURRENT_USER, subKey, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = bufferSize;
    const bool ok
        = RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (ok)
        bytesRead = size;
    return ok;
}

bool setRegistryValue(const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind, const void* data, u32 size)
{
    HKEY key;
    if (!subKey || !valueName
        || RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &key, nullptr)
            != ERROR_SUCCESS)
        return false;
    const DWORD type = kind == ERVK_DWORD ? REG_DWORD : REG_SZ;
    const bool ok = RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings)
{
    bool ok = true;
    for (const SRegistryString& string : strings)
        ok = setRegistryValue(subKey, string.Name.c_str(), ERVK_STRING, string.Text.data(),
                              static_cast<u32>(string.Text.size()))
             && ok;
    return ok;
}

} // namespace morvik
} // namespace tarn
