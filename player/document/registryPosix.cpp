// The registry as one file per user: $XDG_CONFIG_HOME/tarnwick/registry (or
// ~/.config/tarnwick/registry). A write makes the folders below XDG_CONFIG_HOME's parent or the
// home folder, and is refused where that folder does not exist. It replaces the file
// atomically through a temporary file in the same folder, copying the records that stay; it
// never replaces a file it cannot read whole, nor makes the file larger than 64 MiB. Writers
// take turns through a lock on "registry.lock" beside it, held from the read to the rename, so
// that no process loses another's values; the kernel lets go of the lock of a writer that dies,
// and a writer waits for it a bounded time only, as its holder may be stopped or hang on a
// network folder. Reads need no lock: the file is only ever replaced whole.
#include "player/document/registry.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "player/document/registryFile.h"

namespace tarn {
namespace morvik {

namespace {

// A larger file is not read, and no store makes the file larger.
const u64 MAX_REGISTRY_FILE_SIZE = 64 * 1024 * 1024;

// A write's temporary file is "registry." + six letters or digits + ".tmp".
const char TEMPORARY_PREFIX[] = "registry.";
const char TEMPORARY_SUFFIX[] = ".tmp";
const std::size_t TEMPORARY_UNIQUE_LENGTH = 6;

// The longest a write waits for another writer to let go of the lock, and how often it asks.
const std::chrono::milliseconds LOCK_PATIENCE(1500);
const std::chrono::milliseconds LOCK_POLL_INTERVAL(5);

// Counts the calls of interruptRegistryWaits: a wait that sees the count change gives up.
std::atomic<unsigned> WaitInterruptions{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "interruptRegistryWaits runs in signal handlers");

const char UNREADABLE_REASON[] = "the stored variables cannot be read or would pass 64 MiB";

bool failWith(SRegistryFailure& failure, const std::string& reason)
{
    failure.Reason = reason;
    return false;
}

// The file and the system's error of the call that just failed.
bool failWithError(SRegistryFailure& failure, const std::string& file)
{
    return failWith(failure, file + ": " + std::strerror(errno));
}

// The registry's folder, and the folder it lies in that must exist already: XDG_CONFIG_HOME's
// parent, or the home folder.
struct SRegistryFolder
{
    std::string Path;
    std::string Existing;
    // What the folder that must exist is, in words.
    const char* ExistingRole;
};

bool getRegistryFolder(SRegistryFolder& folder)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        const std::string base = std::string(config).substr(0, std::string(config).find_last_not_of('/') + 1);
        const std::size_t slash = base.find_last_of('/');
        folder = {base, slash == std::string::npos || slash == 0 ? "/" : base.substr(0, slash),
                  "the parent folder of XDG_CONFIG_HOME"};
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return false;
        folder = {std::string(home) + "/.config", home, "the home folder"};
    }
    folder.Path += "/tarnwick";
    return true;
}

// Creates the folder and those between it and the folder that must exist, never that one nor
// its parents (a home that does not exist stays so); true when it exists afterwards.
bool makeFolders(const SRegistryFolder& folder, SRegistryFailure& failure)
{
    struct stat existing;
    if (stat(folder.Existing.c_str(), &existing) != 0 || !S_ISDIR(existing.st_mode))
        return failWith(failure, std::string(folder.ExistingRole) + " " + folder.Existing + " does not exist");
    for (std::size_t slash = folder.Path.find('/', folder.Existing.size() + 1);;
         slash = folder.Path.find('/', slash + 1)) {
        const std::string part = folder.Path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return failWithError(failure, part);
        if (slash == std::string::npos)
            return true;
    }
}

// The registry file open for reading, read through a window: a walk of its records reads each
// byte at most once and skips the data of large values, and no read needs the whole file in
// memory.
class CRegistryFileBytes : public IRegistryFileBytes
{
public:
    explicit CRegistryFileBytes(const std::string& path)
        : Path(path), File(open(path.c_str(), O_RDONLY | O_CLOEXEC)), OpenError(File < 0 ? errno : 0),
          Window(WINDOW_SIZE)
    {
    }
    ~CRegistryFileBytes() override
    {
        if (File >= 0)
            close(File);
    }
    CRegistryFileBytes(const CRegistryFileBytes&) = delete;
    CRegistryFileBytes& operator=(const CRegistryFileBytes&) = delete;

    const std::string& path() const { return Path; }
    int file() const { return File; }
    // Why the file could not be opened; 0 when it is open.
    int openError() const { return OpenError; }

    bool read(u64 offset, void* buffer, std::size_t count) override
    {
        if (offset < WindowOffset || offset + count > WindowOffset + WindowBytes) {
            if (count > Window.size())
                return readAt(offset, buffer, count) == count;
            WindowOffset = offset;
            WindowBytes = readAt(offset, Window.data(), Window.size());
            if (count > WindowBytes)
                return false;
        }
        std::memcpy(buffer, Window.data() + (offset - WindowOffset), count);
        return true;
    }

private:
    static const std::size_t WINDOW_SIZE = 64 * 1024;

    // Up to count bytes; fewer only at the end of the file or on a failure.
    std::size_t readAt(u64 offset, void* buffer, std::size_t count)
    {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got
                = pread(File, static_cast<u8*>(buffer) + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::string Path;
    int File;
    int OpenError;
    std::vector<u8> Window;
    u64 WindowOffset = 0;
    std::size_t WindowBytes = 0;
};

// The records of the registry file, none without a file; false with the reason when there is a
// file that cannot be read whole (too large, unreadable, damaged), which a write must then leave
// as it is.
bool readRecords(CRegistryFileBytes& file, std::vector<SRegistryRecord>& records, SRegistryFailure& failure)
{
    records.clear();
    if (file.file() < 0) {
        errno = file.openError();
        return errno == ENOENT || failWithError(failure, file.path());
    }
    struct stat info;
    if (fstat(file.file(), &info) != 0)
        return failWithError(failure, file.path());
    if (!S_ISREG(info.st_mode))
        return failWith(failure, file.path() + " is not a regular file");
    return (static_cast<u64>(info.st_size) <= MAX_REGISTRY_FILE_SIZE
            && scanRegistryFile(static_cast<u64>(info.st_size), file, records))
           || failWith(failure, UNREADABLE_REASON);
}

bool writeAll(int fd, const c8* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool copyThroughBuffer(int in, int out, u64 offset, u64 size)
{
    std::vector<c8> buffer(64 * 1024);
    while (size > 0) {
        const ssize_t got = pread(in, buffer.data(), std::min<u64>(size, buffer.size()), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !writeAll(out, buffer.data(), static_cast<std::size_t>(got)))
            return false;
        offset += static_cast<u64>(got);
        size -= static_cast<u64>(got);
    }
    return true;
}

// Appends size bytes of in from offset to out, copied by the kernel where the file system
// lets it.
bool copyBytes(int in, int out, u64 offset, u64 size)
{
    while (size > 0) {
        loff_t from = static_cast<loff_t>(offset);
        const ssize_t copied = copy_file_range(in, &from, out, nullptr, size, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return copyThroughBuffer(in, out, offset, size);
        if (copied == 0) {
            // The file ended before the record.
            errno = EIO;
            return false;
        }
        offset += static_cast<u64>(copied);
        size -= static_cast<u64>(copied);
    }
    return true;
}

bool writePieces(int in, int out, const std::vector<SRegistryPiece>& pieces)
{
    for (const SRegistryPiece& piece : pieces)
        if (piece.Size > 0 ? !copyBytes(in, out, piece.Offset, piece.Size)
                           : !writeAll(out, piece.Bytes.data(), piece.Bytes.size()))
            return false;
    return true;
}

// Writes the pieces into the temporary file, puts them on the disk and closes it. A failure
// names the registry: the temporary's name changes at every write.
bool writeTemporary(int in, int out, const std::string& registry, const std::vector<SRegistryPiece>& pieces,
                    SRegistryFailure& failure)
{
    const bool written = (writePieces(in, out, pieces) && fsync(out) == 0) || failWithError(failure, registry);
    const bool closed = close(out) == 0 || !written || failWithError(failure, registry);
    return written && closed;
}

// Writes the pieces to a new file and renames it over the registry once it reached the disk.
bool storeFile(const std::string& folder, int in, const std::vector<SRegistryPiece>& pieces,
               SRegistryFailure& failure)
{
    std::string temporary = folder + "/" + TEMPORARY_PREFIX + "XXXXXX" + TEMPORARY_SUFFIX;
    const int fd = mkostemps(&temporary[0], sizeof(TEMPORARY_SUFFIX) - 1, O_CLOEXEC);
    if (fd < 0)
        return failWithError(failure, folder);
    const std::string registry = folder + "/registry";
    if (writeTemporary(in, fd, registry, pieces, failure)
        && (std::rename(temporary.c_str(), registry.c_str()) == 0 || failWithError(failure, registry)))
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

// The lock on "registry.lock" in the folder, held for the object's life; not held, with the
// reason, when the lock file cannot be opened or locked, or another writer holds the lock past
// the patience or an interruption.
class CRegistryLock
{
public:
    CRegistryLock(const std::string& folder, SRegistryFailure& failure)
        : Path(folder + "/registry.lock"), File(open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (File < 0) {
            failWithError(failure, Path);
        } else if (!waitForLock(failure)) {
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
    // Asks again and again: a wait in the kernel would end only at a signal.
    bool waitForLock(SRegistryFailure& failure)
    {
        const unsigned interruptions = WaitInterruptions.load();
        const std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::now() + LOCK_PATIENCE;
        while (flock(File, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return failWithError(failure, Path);
            if (WaitInterruptions.load() != interruptions || std::chrono::steady_clock::now() >= giveUp) {
                failure.LockTaken = true;
                return failWith(failure, Path + " stayed locked by another writer");
            }
            std::this_thread::sleep_for(LOCK_POLL_INTERVAL);
        }
        return true;
    }

    std::string Path;
    int File;
};

// Under the lock: reads where the stored values lie, makes the changes and replaces the file in
// one write, which copies the values that stay as they are.
bool changeValues(const std::vector<SRegistryValue>& changes, SRegistryFailure& failure)
{
    SRegistryFolder place;
    if (!getRegistryFolder(place))
        return failWith(failure, "neither XDG_CONFIG_HOME nor HOME names a folder");
    if (!makeFolders(place, failure))
        return false;
    const std::string& folder = place.Path;
    const CRegistryLock lock(folder, failure);
    if (!lock.isHeld())
        return false;
    CRegistryFileBytes file(folder + "/registry");
    std::vector<SRegistryRecord> records;
    std::vector<SRegistryPiece> pieces;
    if (!readRecords(file, records, failure))
        return false;
    if (planRegistryFile(records, changes, pieces) > MAX_REGISTRY_FILE_SIZE)
        return failWith(failure, UNREADABLE_REASON);
    removeLeftoverTemporaries(folder);
    return storeFile(folder, file.file(), pieces, failure);
}

} // namespace

bool queryRegistryValue(const c8* subKey, const c8* valueName, void* buffer, u32 bufferSize, u32& bytesRead)
{
    SRegistryFolder folder;
    if (!subKey || !valueName || !getRegistryFolder(folder))
        return false;
    CRegistryFileBytes file(folder.Path + "/registry");
    std::vector<SRegistryRecord> records;
    SRegistryFailure unread;
    readRecords(file, records, unread);
    const SRegistryRecord* record = findRegistryRecord(records, subKey, valueName);
    if (!record || record->DataSize > bufferSize
        || (record->DataSize > 0 && !file.read(record->DataOffset, buffer, record->DataSize)))
        return false;
    bytesRead = record->DataSize;
    return true;
}

bool setRegistryValue(const c8* subKey, const c8* valueName, E_REGISTRY_VALUE_KIND kind, const void* data, u32 size)
{
    if (!subKey || !valueName)
        return false;
    SRegistryFailure failure;
    return changeValues({{subKey, valueName, kind, std::string(static_cast<const c8*>(data), size)}}, failure);
}

bool writeRegistryStrings(const c8* subKey, const std::vector<SRegistryString>& strings, SRegistryFailure& failure)
{
    if (!subKey)
        return false;
    std::vector<SRegistryValue> changes;
    changes.reserve(strings.size());
    for (const SRegistryString& string : strings)
        changes.push_back({subKey, string.Name, ERVK_STRING, string.Text});
    return changeValues(changes, failure);
}

std::string getRegistryLocation(const c8*)
{
    SRegistryFolder folder;
    return getRegistryFolder(folder) ? folder.Path + "/registry" : "the registry";
}

void interruptRegistryWaits()
{
    WaitInterruptions.fetch_add(1);
}

} // namespace morvik
} // namespace tarn
