// Win32 implementation of the file system's operating-system layer: the C runtime's wide
// file and folder functions, with names converted from and to UTF-8, and the shell's
// relative paths.
#include "engine/io/ioPlatform.h"

#include "engine/core/tarnWindows.h"
#include "engine/io/utfConversion.h"

#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <direct.h>
#include <io.h>
#include <stdlib.h>

namespace tarn {
namespace io {
namespace platform {

namespace {

// The longest path that Windows accepts, in UTF-16 units.
const size_t LongestPath = 32768;

// PathRelativePathToW writes at most MAX_PATH characters.
const size_t RelativePathBufferSize = 1024;

core::stringw wideName(const c8* name)
{
    return core::fromUTF8(core::stringc(name));
}

std::string narrowName(const wchar_t* name)
{
    return core::toUTF8(core::stringw(name)).c_str();
}

std::string withBackslashes(const c8* name)
{
    std::string result(name);
    for (c8& c : result) {
        if (c == '/')
            c = '\\';
    }
    return result;
}

} // namespace

// A drive that is not ready must not bring up the system's critical-error message box.
std::FILE* openFile(const c8* name, const c8* mode)
{
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    std::FILE* file = _wfopen(wideName(name).c_str(), wideName(mode).c_str());
    SetErrorMode(previousMode);
    return file;
}

namespace {

HANDLE handleOf(std::FILE* file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

// The names that stand for a device in every folder, also with an extension ("NUL.txt").
const char* const RESERVED_NAMES[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};

// "COM1" to "COM9", "LPT1" to "LPT9".
bool isNumberedPort(const std::string& stem)
{
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1'
        && stem[3] <= '9';
}

// The name's last component up to its first dot, in capitals, without trailing spaces.
std::string deviceStem(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/:");
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem;
}

} // namespace

// The system maps '/' and letter case itself.
std::string diskName(const c8* name)
{
    return name;
}

bool isInterruptible(std::FILE* file)
{
    return GetFileType(handleOf(file)) != FILE_TYPE_DISK;
}

// The device space begins with "\\.\".
bool namesDevice(const c8* name)
{
    const std::string path = name;
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() > 4 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] == '.' && isSeparator(path[3]))
        return true;
    const std::string stem = deviceStem(path);
    for (const char* reserved : RESERVED_NAMES)
        if (stem == reserved)
            return true;
    return isNumberedPort(stem);
}

// Opening a pipe does not wait: one whose instances are all taken fails at once. Nor does
// opening a device.
std::FILE* openRegularFile(const c8* name)
{
    if (namesDevice(name)) {
        errno = EPERM;
        return nullptr;
    }
    std::FILE* file = openFile(name, "rb");
    if (file && isInterruptible(file)) {
        std::fclose(file);
        errno = EPERM;
        return nullptr;
    }
    return file;
}

// The C runtime keeps the system's error of a failed call.
void forgetInterruption()
{
    SetLastError(ERROR_SUCCESS);
}

bool wasInterrupted()
{
    return GetLastError() == ERROR_OPERATION_ABORTED;
}

// The C runtime's write tells nothing of a cancelled write's part that went; the system's does.
std::size_t writeStraight(std::FILE* file, const void* bytes, std::size_t count)
{
    forgetInterruption();
    DWORD written = 0;
    WriteFile(handleOf(file), bytes, static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD)), &written, nullptr);
    return written;
}

bool getWorkingDirectory(std::string& out)
{
    wchar_t* directory = _wgetcwd(nullptr, 0);
    if (!directory)
        return false;
    out = narrowName(directory);
    free(directory);
    return true;
}

bool changeWorkingDirectory(const c8* path)
{
    return _wchdir(wideName(path).c_str()) == 0;
}

bool createDirectory(const c8* path)
{
    return _wmkdir(wideName(path).c_str()) == 0 || errno == EEXIST;
}

bool listDirectory(const c8* path, std::vector<DirectoryEntry>& out)
{
    _wfinddata64i32_t found;
    std::string pattern = withBackslashes(path);
    if (pattern.empty() || pattern.back() != '\\')
        pattern += '\\';
    pattern += '*';
    const intptr_t search = _wfindfirst64i32(wideName(pattern.c_str()).c_str(), &found);
    if (search == -1)
        return false;
    do {
        DirectoryEntry entry;
        entry.Name = narrowName(found.name);
        entry.Size = static_cast<s32>(found.size);
        entry.IsDirectory = (found.attrib & _A_SUBDIR) != 0;
        out.push_back(entry);
    } while (_wfindnext64i32(search, &found) == 0);
    _findclose(search);
    return true;
}

std::string absolutePath(const c8* path)
{
    std::vector<wchar_t> buffer(LongestPath);
    if (!_wfullpath(buffer.data(), wideName(path).c_str(), buffer.size()))
        return std::string();
    return narrowName(buffer.data());
}

// The shell's path functions know only '\' as separator, while the engine's own names
// mostly use '/'.
bool relativePath(const c8* path, const c8* base, bool pathIsDirectory, bool baseIsDirectory,
                  std::string& out)
{
    const core::stringw to = wideName(withBackslashes(path).c_str());
    const core::stringw from = wideName(withBackslashes(base).c_str());
    wchar_t buffer[RelativePathBufferSize] = {0};
    if (!PathRelativePathToW(buffer, from.c_str(), baseIsDirectory ? FILE_ATTRIBUTE_DIRECTORY : 0, to.c_str(),
                             pathIsDirectory ? FILE_ATTRIBUTE_DIRECTORY : 0))
        return false;
    out = narrowName(buffer);
    return true;
}

} // namespace platform
} // namespace io
} // namespace tarn
