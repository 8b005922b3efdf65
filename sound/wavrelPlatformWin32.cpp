// Win32 implementation of the sound library's operating-system layer, and the engine lock
// over a critical section (which the thread holding it may enter again).
#include "sound/wavrelPlatform.h"

#include "sound/IMutex.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace wavrel {

namespace {

class CCriticalSectionMutex : public IMutex
{
public:
    CCriticalSectionMutex() { InitializeCriticalSection(&Section); }
    ~CCriticalSectionMutex() override { DeleteCriticalSection(&Section); }
    void lock() override { EnterCriticalSection(&Section); }
    void unlock() override { LeaveCriticalSection(&Section); }

private:
    CRITICAL_SECTION Section;
};

} // namespace

IMutex* createMutex()
{
    return new CCriticalSectionMutex();
}

namespace platform {

namespace {

// Invalid sequences become replacement characters; null gives an empty name.
std::wstring wideName(const c8* name)
{
    const int size = name ? static_cast<int>(std::strlen(name)) : 0;
    if (size == 0)
        return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, name, size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, name, size, &wide[0], length);
    return wide;
}

// Unpaired surrogates become replacement characters.
std::string utf8Name(const wchar_t* name, std::size_t size)
{
    const int units = static_cast<int>(size);
    const int length = WideCharToMultiByte(CP_UTF8, 0, name, units, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, name, units, &narrow[0], length, nullptr, nullptr);
    return narrow;
}

} // namespace

void writeDebuggerOutput(const c8* text)
{
    OutputDebugStringA(text);
}

// Windows finds files by their names as programs write them.
std::string resolveFileName(const c8* name)
{
    return std::string(name ? name : "");
}

// Only disk files count as files: a named pipe, the console (CON), the null device (NUL) or
// another device is refused once open, by what the open handle is. A folder does not open
// without backup semantics. A pipe's open does not wait: one whose instances are all taken
// fails at once.
std::FILE* openFileForReading(const c8* fileName)
{
    const HANDLE file = CreateFileW(wideName(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const int descriptor = GetFileType(file) == FILE_TYPE_DISK
        ? _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY)
        : -1;
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (!stream)
        _close(descriptor);
    return stream;
}

// The C runtime's own limit on open streams.
s32 openFileLimit()
{
    return _getmaxstdio();
}

std::string getWorkingDirectory()
{
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return std::string();
    std::wstring folder(length, L'\0');
    folder.resize(GetCurrentDirectoryW(length, &folder[0]));
    return utf8Name(folder.data(), folder.size());
}

bool changeWorkingDirectory(const c8* folder)
{
    return folder && SetCurrentDirectoryW(wideName(folder).c_str()) != 0;
}

bool createDirectory(const c8* folder)
{
    if (!folder)
        return false;
    return CreateDirectoryW(wideName(folder).c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::vector<SFolderEntry> listFolder(const c8* folder)
{
    std::vector<SFolderEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wideName((std::string(folder) + "\\*").c_str()).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        SFolderEntry item;
        item.Name = utf8Name(found.cFileName, wcslen(found.cFileName));
        item.Size = static_cast<s64>((static_cast<u64>(found.nFileSizeHigh) << 32)
                                     | found.nFileSizeLow);
        item.IsDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(item);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

std::string getProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size())
            return utf8Name(path.data(), length);
        path.resize(path.size() * 2);
    }
}

void* loadLibrary(const c8* fileName)
{
    return reinterpret_cast<void*>(LoadLibraryW(wideName(fileName).c_str()));
}

void* findLibrarySymbol(void* library, const c8* symbolName)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), symbolName));
}

const c8* getPluginExtension()
{
    return ".dll";
}

// MinGW exports C++ functions under their Itanium names, on i686 without the leading
// underscore of the object files.
const c8* getPluginEntrySymbol()
{
    return "_Z16WavrelPluginInitPN6wavrel12ISoundEngineEPKc";
}

void raiseThreadPriority(std::thread& thread)
{
    SetThreadPriority(pthread_gethandle(thread.native_handle()), THREAD_PRIORITY_HIGHEST);
}

} // namespace platform
} // namespace wavrel
