// The registry as one file per user: $XDG_CONFIG_HOME/tarnwick/registry (or
// ~/.config/tarnwick/registry). A write replaces the file atomically through a temporary
// file in the same folder; it never replaces a file it cannot read whole, nor makes the file
// larger than 64 MiB. Writers take turns through a lock on "registry.lock" beside it, held
// from the read to the rename, so that no process loses another's values; the kernel lets go
// of the lock of a writer that dies. Reads need no lock: the file is only ever replaced whole.
#include "player/document/registry.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "player/document/registryFile.h"

namespace tarn {
namespace morvik {

namespace {

// A larger file is not read, and no store makes the file larger.
const std::size_t MAX_REGISTRY_FILE_SIZE = 64 * 1024 * 1024;

// A write's temporary file is "registry." + six letters or digits + ".tmp".
const char TEMPORARY_PREFIX[] = "registry.";
const char TEMPORARY_SUFFIX[] = ".tmp";
const std::size_t TEMPORARY_UNIQUE_LENGTH = 6;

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
    std::string temporary = folder + "/" + TEMPORARY_PREFIX + "XXXXXX" + TEMPORARY_SUFFIX;
    const int fd = mkostemps(&temporary[0], sizeof(TEMPORARY_SUFFIX) - 1, O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), (folder + "/registry").c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool isTemporaryName(const char* name)
{
    const std::size_t prefix = sizeof(TEMPORARY_PREFIX) - 1;
    const std::size_t suffix = sizeof(TEMPORARY_SUFFIX) - 1;
    if (std::strlen(name) != prefix + TEMPORARY_UNIQUE_LENGTH + suffix
        || std::strncmp(name, TEMPORARY_PREFIX, prefix) != 0
        || std::strcmp(name + prefix + TEMPORARY_UNIQUE_LENGTH, TEMPORARY_SUFFIX) != 0)
        return false;
    for (std::size_t i = prefix; i < prefix + TEMPORARY_UNIQUE_LENGTH; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The temporaries of writers that died before their rename. Called under the lock: no living
// writer has one then.
void removeLeftoverTemporaries(const std::string& folder)
{
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = readdir(entries))
        if (isTemporaryName(entry->d_name))
            unlinkat(dirfd(entries), entry->d_name, 0);
    closedir(entries);
}

// The lock on "registry.lock" in the folder, held for the object's life; not held when the
// lock file cannot be opened or locked.
class CRegistryLock
{
public:
    explicit CRegistryLock(const std::string& folder)
        : File(open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        int locked = -1;
        while (File >= 0 && (locked = flock(File, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (File >= 0 && locked != 0) {
            close(File);
            File = -1;
        }
    }
    ~CRegistryLock()
    {
        if (File >= 0)
            close(File);
    }
    CRegistryLock(const CRegistryLock&) = delete;
    CRegistryLock& operator=(const CRegistryLock&) = delete;

    bool isHeld() const { return File >= 0; }

private:
    int File;
};

// Under the lock: loads the stored values, applies the changes and stores them in one write.
bool changeValues(const c8* subKey, const std::vector<SRegistryValue>& changes)
{
    std::string folder;
    if (!subKey || !getRegistryFolder(folder) || !makeFolders(folder))
        return false;
    const CRegistryLock lock(folder);
    std::vector<SRegistryValue> values;
    if (!lock.isHeld() || !loadValues(folder, values))
        return false;
    removeLeftoverTemporaries(folder);
    putRegistryValues(values, changes);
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
    if (!subKey || !valueName)
        return false;
    return changeValues(subKey, {{subKey, valueName, kind, std::string(static_cast<const c8*>(data), size)}});
}

bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings)
{
    if (!subKey)
        return false;
    std::vector<SRegistryValue> changes;
    changes.reserve(strings.size());
    for (const SRegistryString& string : strings)
        changes.push_back({subKey, string.Name, ERVK_STRING, string.Text});
    return changeValues(subKey, changes);
}

} // namespace morvik
} // namespace tarn
