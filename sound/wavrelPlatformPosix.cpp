// POSIX implementation of the sound library's operating-system layer (Linux build).
// Limits: there is no debugger channel, and ordinary users may not raise a thread above
// the normal scheduling class, so the update thread keeps the normal priority.
#include "sound/wavrelPlatform.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace wavrel {
namespace platform {

namespace {

bool pathExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

c8 foldLetter(c8 c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<c8>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (foldLetter(a[i]) != foldLetter(b[i]))
            return false;
    return i == a.size() && !b[i];
}

// The entry of the folder whose name matches without regard to case, or "" when none does.
std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    std::string match;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return match;
    while (struct dirent* entry = ::readdir(dir)) {
        if (equalsIgnoringCase(name, entry->d_name)) {
            match = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return match;
}

std::vector<std::string> splitComponents(const std::string& path)
{
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

} // namespace

void writeDebuggerOutput(const c8*)
{
}

std::string resolveFileName(const c8* name)
{
    std::string path(name ? name : "");
    for (c8& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || pathExists(path))
        return path;

    const std::vector<std::string> components = splitComponents(path);
    std::string resolved = path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        std::string component = components[i];
        if (!pathExists(resolved + component)) {
            const std::string match = findEntryIgnoringCase(resolved, component);
            if (!match.empty())
                component = match;
        }
        resolved += component;
        if (i + 1 < components.size())
            resolved += '/';
    }
    return resolved;
}

// Only regular files count as files: folders open too on Linux, and a FIFO's or a device's
// open may wait for ever, which opening without waiting rules out before it is refused.
std::FILE* openFileForReading(const c8* fileName)
{
    const int descriptor = ::open(resolveFileName(fileName).c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    std::FILE* file = nullptr;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)
        && ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0)
        file = ::fdopen(descriptor, "rb");
    if (!file)
        ::close(descriptor);
    return file;
}

// The soft limit on descriptors: what the process may have open now.
s32 openFileLimit()
{
    rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > INT_MAX)
        return INT_MAX;
    return static_cast<s32>(limit.rlim_cur);
}

std::string getWorkingDirectory()
{
    std::vector<c8> buffer(PATH_MAX);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool changeWorkingDirectory(const c8* folder)
{
    return folder && ::chdir(resolveFileName(folder).c_str()) == 0;
}

bool createDirectory(const c8* folder)
{
    if (!folder)
        return false;
    return ::mkdir(resolveFileName(folder).c_str(), 0777) == 0 || errno == EEXIST;
}

std::vector<SFolderEntry> listFolder(const c8* folder)
{
    std::vector<SFolderEntry> entries;
    const std::string base(folder);
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return entries;
    while (struct dirent* entry = ::readdir(dir)) {
        SFolderEntry item;
        item.Name = entry->d_name;
        struct stat info;
        const bool known = ::stat((base + "/" + item.Name).c_str(), &info) == 0;
        item.Size = known ? static_cast<s64>(info.st_size) : 0;
        item.IsDirectory = known && S_ISDIR(info.st_mode);
        entries.push_back(item);
    }
    ::closedir(dir);
    return entries;
}

std::string getProgramPath()
{
    std::vector<c8> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

void* loadLibrary(const c8* fileName)
{
    // dlopen searches the library path, not the current folder, for a plain name.
    std::string path(fileName);
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findLibrarySymbol(void* library, const c8* symbolName)
{
    return ::dlsym(library, symbolName);
}

const c8* getPluginExtension()
{
    return ".so";
}

const c8* getPluginEntrySymbol()
{
    return "_Z16WavrelPluginInitPN6wavrel12ISoundEngineEPKc";
}

void raiseThreadPriority(std::thread&)
{
}

} // namespace platform
} // namespace wavrel
