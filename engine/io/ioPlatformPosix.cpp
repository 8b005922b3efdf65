// POSIX implementation of the file system's operating-system layer.
#include "engine/io/ioPlatform.h"

#include "engine/io/CFileWait.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace io {
namespace platform {

namespace {

typedef std::vector<std::string> Components;

std::string withForwardSlashes(const c8* name)
{
    std::string result(name);
    for (c8& c : result) {
        if (c == '\\')
            c = '/';
    }
    return result;
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

Components splitComponents(const std::string& path)
{
    Components parts;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Removes "." and resolves ".." against the component before it; ".." that climbs above
// the start stays for a relative path and is dropped at the root of an absolute one.
Components normalised(const Components& parts, bool absolute)
{
    Components result;
    for (const std::string& part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!result.empty() && result.back() != "..")
                result.pop_back();
            else if (!absolute)
                result.push_back(part);
            continue;
        }
        result.push_back(part);
    }
    return result;
}

std::string joinComponents(const Components& parts, std::size_t first, std::size_t last)
{
    std::string result;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first)
            result += '/';
        result += parts[i];
    }
    return result;
}

std::string childPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

c8 lowerAscii(c8 c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<c8>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// The name of an entry of folder that equals name without regard to case; "" when none.
std::string findIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        if (equalsIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Maps a Windows-style name onto the disk: '\' becomes '/', and when the name does not
// exist as written each component is matched without regard to case. Components that
// match nothing are kept as written (a file about to be created).
std::string resolveName(const c8* name)
{
    const std::string path = withForwardSlashes(name);
    if (path.empty() || exists(path))
        return path;

    const Components parts = splitComponents(path);
    std::string resolved = isAbsolute(path) ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string candidate = childPath(resolved, parts[i]);
        if (parts[i] != "." && parts[i] != ".." && !exists(candidate)) {
            const std::string match = findIgnoringCase(resolved, parts[i]);
            if (match.empty())
                return childPath(resolved, joinComponents(parts, i, parts.size()));
            candidate = childPath(resolved, match);
        }
        resolved = candidate;
    }
    return resolved;
}

std::string asAbsolute(const Components& parts)
{
    return "/" + joinComponents(parts, 0, parts.size());
}

// Opening a FIFO waits for its other end.
std::FILE* openWaiting(const std::string& path, const c8* mode)
{
    const CFileWait wait;
    std::FILE* file = nullptr;
    do
        file = std::fopen(path.c_str(), mode);
    while (!file && wait.triesAgain());
    return file;
}

// Whether the file opened without waiting is a regular file, which then reads as one opened
// to wait; errno says why not.
bool readsAsRegularFile(int descriptor)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
        return false;
    }
    return fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0;
}

} // namespace

// A FIFO's open waits for a writer: what opens is judged after an open that does not wait. A
// socket, or a device without its driver, does not open at all (ENXIO).
std::FILE* openRegularFile(const c8* name)
{
    const int descriptor = ::open(resolveName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENXIO)
            errno = EPERM;
        return nullptr;
    }
    std::FILE* file = readsAsRegularFile(descriptor) ? fdopen(descriptor, "rb") : nullptr;
    if (!file) {
        const int reason = errno;
        ::close(descriptor);
        errno = reason;
    }
    return file;
}

bool namesDevice(const c8*)
{
    return false;
}

// A folder opens as a stream on POSIX systems; it is no file here, as on Windows.
std::FILE* openFile(const c8* name, const c8* mode)
{
    std::FILE* file = openWaiting(resolveName(name), mode);
    struct stat info;
    if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

std::string diskName(const c8* name)
{
    return resolveName(name);
}

bool isInterruptible(std::FILE* file)
{
    struct stat info;
    return fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode);
}

void forgetInterruption()
{
    errno = 0;
}

bool wasInterrupted()
{
    return errno == EINTR;
}

std::size_t writeStraight(std::FILE* file, const void* bytes, std::size_t count)
{
    forgetInterruption();
    const ssize_t written = ::write(fileno(file), bytes, count);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

bool getWorkingDirectory(std::string& out)
{
    std::vector<c8> buffer(256);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    out = buffer.data();
    return true;
}

bool changeWorkingDirectory(const c8* path)
{
    return chdir(resolveName(path).c_str()) == 0;
}

bool createDirectory(const c8* path)
{
    return mkdir(resolveName(path).c_str(), 0777) == 0 || errno == EEXIST;
}

bool listDirectory(const c8* path, std::vector<DirectoryEntry>& out)
{
    const std::string folder = resolveName(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* found = readdir(dir)) {
        DirectoryEntry entry;
        entry.Name = found->d_name;
        entry.Size = 0;
        entry.IsDirectory = false;
        struct stat info;
        if (stat(childPath(folder, entry.Name).c_str(), &info) == 0) {
            entry.IsDirectory = S_ISDIR(info.st_mode);
            entry.Size = info.st_size > INT_MAX ? INT_MAX : static_cast<s32>(info.st_size);
        }
        out.push_back(entry);
    }
    closedir(dir);
    return true;
}

std::string absolutePath(const c8* path)
{
    std::string full = withForwardSlashes(path);
    if (!isAbsolute(full)) {
        std::string workingDirectory;
        if (!getWorkingDirectory(workingDirectory))
            return std::string();
        full = childPath(workingDirectory, full);
    }
    return asAbsolute(normalised(splitComponents(full), true));
}

bool relativePath(const c8* path, const c8* base, bool pathIsDirectory, bool baseIsDirectory,
                  std::string& out)
{
    (void)pathIsDirectory; // a directory and a file are reached by the same path here

    const std::string to = withForwardSlashes(path);
    const std::string from = withForwardSlashes(base);
    if (isAbsolute(to) != isAbsolute(from))
        return false;

    const Components target = normalised(splitComponents(to), isAbsolute(to));
    Components folder = normalised(splitComponents(from), isAbsolute(from));
    if (!baseIsDirectory && !folder.empty())
        folder.pop_back();

    std::size_t common = 0;
    while (common < target.size() && common < folder.size()
           && target[common] != ".." && equalsIgnoringCase(target[common], folder[common]))
        ++common;
    if (common == 0 && !isAbsolute(to))
        return false;

    std::string result;
    for (std::size_t i = common; i < folder.size(); ++i)
        result += (i == common) ? ".." : "/..";
    if (result.empty())
        result = ".";
    if (common < target.size())
        result += "/" + joinComponents(target, common, target.size());
    out = result;
    return true;
}

} // namespace platform
} // namespace io
} // namespace tarn
