// The registry as one file per user: $XDG_CONFIG_HOME/tarnwick/registry (or
// ~/.config/tarnwick/registry). A write replaces the file atomically through a temporary
// file in the same folder; it never replaces a file it cannot read whole, nor makes the file
// larger than 64 MiB.
#include "player/document/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "player/document/registryFile.h"

namespace tarn {
namespace morvik {

namespace {

// A larger file is not read, and no store makes the file larger.
const std::size_t MAX_REGISTRY_FILE_SIZE = 64 * 1024 * 1024;

bool getRegistryFolder(std::string& folder)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return false;
        folder = std::string(home) + "/.config";
    }
    folder += "/tarnwick";
    return true;
}

// Creates the folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

enum E_FILE_READ
{
    EFR_READ,
    EFR_MISSING,
    EFR_UNREADABLE
};

E_FILE_READ readWholeFile(const std::string& path, std::vector<u8>& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? EFR_MISSING : EFR_UNREADABLE;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
              && static_cast<std::size_t>(info.st_size) <= MAX_REGISTRY_FILE_SIZE;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            ok = got > 0;
            done += ok ? static_cast<std::size_t>(got) : 0;
        }
    }
    close(fd);
    return ok ? EFR_READ : EFR_UNREADABLE;
}

// The stored values, none without a file; false when there is a file that cannot be read
// whole (too large, unreadable, damaged), which a store must then leave as it is.
bool loadValues(const std::string& folder, std::vector<SRegistryValue>& values)
{
    std::vector<u8> bytes;
    values.clear();
    switch (readWholeFile(folder + "/registry", bytes)) {
    case EFR_MISSING:
        return true;
    case EFR_READ:
        return parseRegistryFile(bytes.data(), bytes.size(), values);
    default:
        return false;
    }
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool storeValues(const std::string& folder, const std::vector<SRegistryValue>& values)
{
    const std::string bytes = formatRegistryFile(values);
    if (bytes.size() > MAX_REGISTRY_FILE_SIZE)
        return false;
    std::string temporary = folder + "/registry.XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), (folder + "/registry").c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

void putValue(std::vector<SRegistryValue>& values, const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind,
              const std::string& bytes)
{
    if (SRegistryValue* value = findRegistryValue(values, subKey, valueName)) {
        value->Kind = kind;
        value->Data = bytes;
    } else {
        values.push_back(SRegistryValue{subKey, valueName, kind, bytes});
    }
}

// Loads the stored values, lets change alter them and stores them in one write.
template <class Change>
bool changeValues(const c8* subKey, Change change)
{
    std::string folder;
    if (!subKey || !getRegistryFolder(folder) || !makeFolders(folder))
        return false;
    std::vector<SRegistryValue> values;
    if (!loadValues(folder, values))
        return false;
    change(values);
    return storeValues(folder, values);
}

} // namespace

bool queryRegistryValue(const c8* subKey, const c8* valueName, void* buffer, u32 bufferSize, u32& bytesRead)
{
    std::string folder;
    if (!subKey || !valueName || !getRegistryFolder(folder))
        return false;
    std::vector<SRegistryValue> values;
    loadValues(folder, values);
    const SRegistryValue* value = findRegistryValue(values, subKey, valueName);
    if (!value || value->Data.size() > bufferSize)
        return false;
    std::memcpy(buffer, value->Data.data(), value->Data.size());
    bytesRead = static_cast<u32>(value->Data.size());
    return true;
}

bool setRegistryValue(const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind, const void* data, u32 size)
{
    if (!valueName)
        return false;
    const std::string bytes(static_cast<const c8*>(data), size);
    return changeValues(subKey, [&](std::vector<SRegistryValue>& values) {
        putValue(values, subKey, valueName, kind, bytes);
    });
}

bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings)
{
    return changeValues(subKey, [&](std::vector<SRegistryValue>& values) {
        for (const SRegistryString& string : strings)
            putValue(values, subKey, string.Name.c_str(), ERVK_STRING, string.Text);
    });
}

} // namespace morvik
} // namespace tarn
