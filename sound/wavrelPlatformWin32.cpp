// Win32 implementation of the sound library's operating-system layer, and the engine lock
// over a critical section (which the thread holding it may enter again).
#include "sound/wavrelPlatform.h"

#include "sound/IMutex.h"

#include <windows.h>

#include <pthread.h>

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

void writeDebuggerOutput(const c8* text)
{
    OutputDebugStringA(text);
}

// Windows finds files by their names as programs write them.
std::string resolveFileName(const c8* name)
{
    return std::string(name ? name : "");
}

std::FILE* openFileForReading(const c8* fileName)
{
    const DWORD attributes = GetFileAttributesA(fileName);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    return std::fopen(fileName, "rb");
}

std::string getWorkingDirectory()
{
    const DWORD length = GetCurrentDirectoryA(0, nullptr);
    if (length == 0)
        return std::string();
    std::string folder(length, '\0');
    folder.resize(GetCurrentDirectoryA(length, &folder[0]));
    return folder;
}

bool changeWorkingDirectory(const c8* folder)
{
    return folder && SetCurrentDirectoryA(folder) != 0;
}

bool createDirectory(const c8* folder)
{
    if (!folder)
        return false;
    return CreateDirectoryA(folder, nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::vector<SFolderEntry> listFolder(const c8* folder)
{
    std::vector<SFolderEntry> entries;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((std::string(folder) + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        SFolderEntry item;
        item.Name = found.cFileName;
        item.Size = static_cast<s64>((static_cast<u64>(found.nFileSizeHigh) << 32)
                                     | found.nFileSizeLow);
        item.IsDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(item);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}

std::string getProgramPath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void* loadLibrary(const c8* fileName)
{
    return reinterpret_cast<void*>(LoadLibraryA(fileName));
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
