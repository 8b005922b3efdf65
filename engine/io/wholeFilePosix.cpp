// The whole-file write's file operations on POSIX systems.
#include "engine/io/wholeFilePlatform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace io {

namespace {

using wholefile::systemReason;

bool writeAll(int file, const std::vector<SByteRange>& ranges)
{
    for (const SByteRange& range : ranges) {
        const char* next = static_cast<const char*>(range.Data);
        std::size_t left = range.Size;
        while (left > 0) {
            const ssize_t written = ::write(file, next, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            next += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Puts the folder's entries on the disk; the reason of a failure in reason. A file system
// that cannot sync a folder says so with EINVAL; its entries are then as safe as it makes them.
void syncFolder(const std::string& folder, std::string& reason)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 || (::fsync(handle) != 0 && errno != EINVAL))
        reason = systemReason();
    if (handle >= 0)
        ::close(handle);
}

} // namespace

namespace wholefile {

std::string systemReason()
{
    return std::strerror(errno);
}

ENewFile writeNewFile(const std::string& path, const std::vector<SByteRange>& ranges,
                      const std::optional<std::filesystem::perms>& permissions, bool executable,
                      std::string& reason)
{
    // A file that gets given bits is private until it has them; the umask narrows the others.
    const mode_t created = permissions ? 0600 : executable ? 0777 : 0666;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
    if (file < 0) {
        const bool taken = errno == EEXIST;
        reason = systemReason();
        return taken ? ENF_NAME_TAKEN : ENF_NOT_CREATED;
    }
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions & std::filesystem::perms::mask) : 0;
    const bool written = writeAll(file, ranges) && (!permissions || ::fchmod(file, mode) == 0) && ::fsync(file) == 0;
    if (!written)
        reason = systemReason();
    const bool closed = ::close(file) == 0;
    if (written && !closed)
        reason = systemReason();
    return written && closed ? ENF_WRITTEN : ENF_NOT_WRITTEN;
}

// Read-only as Windows has it: no one may write the file.
std::string refusalToReplace(const std::string& path)
{
    struct stat status;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & writable) == 0 ? "it is read-only" : "";
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason, std::string& folderReason)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        reason = systemReason();
        return false;
    }
    syncFolder(folderOf(to), folderReason);
    return true;
}

// Opens path for reading without waiting: a FIFO opened for reading would wait for a writer.
// What is no regular file (a folder, a FIFO, a device) is refused on the open handle, so that
// no file put in its place meanwhile is read; -1 with the reason then.
int openRegularFile(const std::string& path, std::string& reason)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        reason = systemReason();
        return -1;
    }
    struct stat status;
    if (::fstat(file, &status) != 0)
        reason = systemReason();
    else if (S_ISDIR(status.st_mode))
        // A folder opens but cannot be read: refused as a read refuses it.
        reason = std::strerror(EISDIR);
    else if (!S_ISREG(status.st_mode))
        reason = "it is not a regular file";
    else
        return file;
    ::close(file);
    return -1;
}

bool readFileSize(const std::string& path, std::uint64_t& size, std::string& reason)
{
    const int file = openRegularFile(path, reason);
    if (file < 0)
        return false;
    struct stat status;
    const bool known = ::fstat(file, &status) == 0;
    if (known)
        size = static_cast<std::uint64_t>(status.st_size);
    else
        reason = systemReason();
    ::close(file);
    return known;
}

bool readFileRange(const std::string& path, std::uint64_t offset, std::uint64_t count, std::vector<char>& bytes,
                   std::string& reason)
{
    const int file = openRegularFile(path, reason);
    if (file < 0)
        return false;
    bytes.resize(count);
    std::uint64_t done = 0;
    while (done < count) {
        const ssize_t read = ::pread(file, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            reason = read < 0 ? systemReason() : "";
            break;
        }
        done += static_cast<std::uint64_t>(read);
    }
    ::close(file);
    return done == count;
}

// Through links, as the write opens it.
bool writesInPlace(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

unsigned long currentProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

bool isProcessRunning(unsigned long id)
{
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

} // namespace wholefile

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace io
} // namespace tarn
