// The whole-file write's file operations on POSIX systems.
#include "player/tools/wholeFilePlatform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string systemReason()
{
    return std::strerror(errno);
}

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

// Writes the ranges, puts them on the disk when asked, and closes the file; the reason of
// the first failure.
bool writeAndClose(int file, const std::vector<SByteRange>& ranges, bool toDisk, std::string& reason)
{
    bool written = writeAll(file, ranges) && (!toDisk || ::fsync(file) == 0);
    if (!written)
        reason = systemReason();
    if (::close(file) != 0 && written) {
        reason = systemReason();
        written = false;
    }
    return written;
}

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file system that cannot sync a folder says so with EINVAL; its entries are then as safe
// as it makes them.
bool syncFolder(const std::string& folder, std::string& reason)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = handle >= 0 && (::fsync(handle) == 0 || errno == EINVAL);
    if (!synced)
        reason = systemReason();
    if (handle >= 0)
        ::close(handle);
    return synced;
}

} // namespace

namespace wholefile {

bool writeNewFile(const std::string& path, const std::vector<SByteRange>& ranges, bool& nameTaken,
                  std::string& reason)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    nameTaken = file < 0 && errno == EEXIST;
    if (file < 0) {
        reason = systemReason();
        return false;
    }
    if (writeAndClose(file, ranges, true, reason))
        return true;
    ::unlink(path.c_str());
    return false;
}

bool writeInPlace(const std::string& path, const std::vector<SByteRange>& ranges, std::string& reason)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (file < 0) {
        reason = systemReason();
        return false;
    }
    return writeAndClose(file, ranges, false, reason);
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        reason = systemReason();
        return false;
    }
    return syncFolder(folderOf(to), reason);
}

} // namespace wholefile

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
