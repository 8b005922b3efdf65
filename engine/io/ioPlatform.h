// The file system's operating-system layer: opening disk files, the working folder,
// folders, listings and path resolution. One source file per platform implements these
// functions: ioPlatformPosix.cpp, ioPlatformWin32.cpp.
//
// Names are UTF-8. Documents are authored on Windows, so a name may use '\' as separator
// and any letter case; the POSIX layer maps '\' to '/' and, when a name does not exist as
// written, matches each path component without regard to case.
#ifndef TARN_IO_IO_PLATFORM_H
#define TARN_IO_IO_PLATFORM_H

#include "engine/core/tarnTypes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarn {
namespace io {
namespace platform {

// Opens a disk file with a C runtime mode ("rb", "wb", "ab"); null when it does not open.
// Readers and writers of the same file are not locked out.
std::FILE* openFile(const c8* name, const c8* mode);

// Opens a regular file for reading ("rb"), judged by what opened: a FIFO, a device or a socket
// (on Windows what is no disk file: a named pipe, CON, NUL) is refused at once, without waiting
// for its other end, and so is a folder; null then, with errno EPERM (EISDIR for a folder). On
// Windows a name that names a device is refused before it opens: opening a pipe would take one
// of its server's instances.
std::FILE* openRegularFile(const c8* name);

// Whether the name itself names a device, whatever the disk holds: on Windows a name in the
// device space ("\\.\", a pipe, a port, a volume) or a reserved name in any folder (CON, NUL,
// COM1 and the others, also with an extension); on POSIX systems none, only what opens tells.
bool namesDevice(const c8* name);

// The name as the functions here open it: on POSIX systems mapped onto the disk as described
// above, on Windows as given.
std::string diskName(const c8* name);

// Whether a read or write of the opened file may wait for its other end, where an interrupt of
// the thread can cut it short (a signal; on Windows the cancelled input or output): a FIFO, a
// pipe, a device; never a disk file.
bool isInterruptible(std::FILE* file);

// Before a call on a file that may wait: forgets that an earlier call was interrupted.
void forgetInterruption();

// After a call on a file that may wait failed or stopped short: whether an interrupt cut it
// short (EINTR; on Windows the system's error of cancelled input or output).
bool wasInterrupted();

// Writes into the opened file that may wait straight, past its stream's buffer, which stays
// empty: how much went, also when an interrupt cut the write short.
std::size_t writeStraight(std::FILE* file, const void* bytes, std::size_t count);

// The current working folder; false when it cannot be read.
bool getWorkingDirectory(std::string& out);

bool changeWorkingDirectory(const c8* path);

// Creates one folder level; true also when the folder already exists.
bool createDirectory(const c8* path);

struct DirectoryEntry
{
    std::string Name;
    s32 Size;
    bool IsDirectory;
};

// The entries of the folder at path ("." for the working folder), including those for the
// folder itself and its parent, in the order the system gives them.
bool listDirectory(const c8* path, std::vector<DirectoryEntry>& out);

// The absolute form of path, resolved lexically ("." and ".." removed); the file need
// not exist. "" when it cannot be formed.
std::string absolutePath(const c8* path);

// The path of path relative to base. A base that is no directory stands for the folder
// that holds it. The result starts with "./" or "../"; false when the two share no
// common root.
bool relativePath(const c8* path, const c8* base, bool pathIsDirectory, bool baseIsDirectory,
                  std::string& out);

} // namespace platform
} // namespace io
} // namespace tarn

#endif // TARN_IO_IO_PLATFORM_H
