// The sound library's operating-system layer: files and folders, shared libraries, the
// debugger output and thread priority. One source file per platform implements it
// (wavrelPlatformPosix.cpp here; a Win32 file beside it for Windows). Names are UTF-8;
// Windows opens and lists files through its wide functions.
#ifndef TARN_SOUND_WAVREL_PLATFORM_H
#define TARN_SOUND_WAVREL_PLATFORM_H

#include "sound/wavrelTypes.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace wavrel {
namespace platform {

// Passes the text to the debugger, where the platform has one.
void writeDebuggerOutput(const c8* text);

// Turns a name as programs and documents write it (Windows style, '\' separators, any
// letter case) into the name of the file on this system. Names that exist are returned
// with only the separators changed; otherwise each path component that is missing is
// matched without regard to letter case, and the rest is kept as given.
std::string resolveFileName(const c8* name);

// Opens a file (never a folder, nor on Posix systems a FIFO or a device, whose open could wait
// for ever) with mode "rb" after resolving its name; null on failure, at once.
std::FILE* openFileForReading(const c8* fileName);

// How many files the process may hold open at once, as far as it can be told.
s32 openFileLimit();

std::string getWorkingDirectory();
bool changeWorkingDirectory(const c8* folder);

// True on success and when the folder exists already.
bool createDirectory(const c8* folder);

struct SFolderEntry
{
    std::string Name;
    s64 Size;
    bool IsDirectory;
};

// Every entry of the folder (including "." and ".."), in the order the system gives them.
std::vector<SFolderEntry> listFolder(const c8* folder);

// Full path of the running program.
std::string getProgramPath();

// Loads a shared library by file name from the current folder; null on failure.
void* loadLibrary(const c8* fileName);
void* findLibrarySymbol(void* library, const c8* symbolName);

// What a plug-in file name contains on this platform (".dll", ".so").
const c8* getPluginExtension();

// The exported symbol of "void WavrelPluginInit(wavrel::ISoundEngine*, const char*)" as
// this platform's compiler decorates it.
const c8* getPluginEntrySymbol();

// Gives the update thread the highest priority the platform allows an ordinary program.
void raiseThreadPriority(std::thread& thread);

} // namespace platform
} // namespace wavrel

#endif // TARN_SOUND_WAVREL_PLATFORM_H
