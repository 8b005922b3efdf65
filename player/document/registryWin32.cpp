// The registry of the current user (HKEY_CURRENT_USER).
#include "player/document/registry.h"

#include "engine/core/tarnWindows.h"

#include <string>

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

std::string getRegistryLocation(const c8* subKey)
{
    return std::string("HKEY_CURRENT_USER\\") + subKey;
}

namespace {

// The key, the system's message for the error and its number.
std::string describeError(const c8* subKey, LONG error)
{
    c8 message[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(error), 0, message, sizeof(message), nullptr);
    std::string text(message, length);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return getRegistryLocation(subKey) + ": " + text + " (" + std::to_string(error) + ")";
}

LONG setValue(const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind, const void* data, u32 size)
{
    HKEY key;
    const LONG opened = RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (opened != ERROR_SUCCESS)
        return opened;
    const DWORD type = kind == ERVK_DWORD ? REG_DWORD : REG_SZ;
    const LONG set = RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return set;
}

} // namespace

bool setRegistryValue(const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind, const void* data, u32 size)
{
    return subKey && valueName && setValue(subKey, valueName, kind, data, size) == ERROR_SUCCESS;
}

// The system's registry has no lock to wait for.
bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings, SRegistryFailure& failure)
{
    if (!subKey)
        return false;
    bool ok = true;
    for (const SRegistryString& string : strings) {
        const LONG error = setValue(subKey, string.Name.c_str(), ERVK_STRING, string.Text.data(),
                                    static_cast<u32>(string.Text.size()));
        if (error != ERROR_SUCCESS && ok) {
            failure.Reason = describeError(subKey, error);
            ok = false;
        }
    }
    return ok;
}

void interruptRegistryWaits()
{
}

} // namespace morvik
} // namespace tarn
