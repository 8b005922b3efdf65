// The file operations of the whole-file write, and the tools' reads, that differ by system.
// One source file per platform implements them: wholeFilePosix.cpp, wholeFileWin32.cpp. Paths
// are UTF-8; a reason is the system's own message for the error.
#ifndef TARN_IO_WHOLE_FILE_PLATFORM_H
#define TARN_IO_WHOLE_FILE_PLATFORM_H

#include "engine/io/wholeFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarn {
namespace io {
namespace wholefile {

enum ENewFile
{
    ENF_WRITTEN,
    // A file or link has the name already; nothing was created.
    ENF_NAME_TAKEN,
    ENF_NOT_CREATED,
    // The file was created but not written whole: the caller removes it.
    ENF_NOT_WRITTEN
};

// Creates path as a new file, never opening a file or link that has the name already, gives
// it the permission bits when there are any, else those of a new file or program under the
// umask (POSIX only), writes the ranges, puts them on the disk and closes it. The reason of a
// failure in reason.
ENewFile writeNewFile(const std::string& path, const std::vector<SByteRange>& ranges,
                      const std::optional<std::filesystem::perms>& permissions, bool executable,
                      std::string& reason);

// Why the existing regular file path may not be replaced (it is read-only), or "".
std::string refusalToReplace(const std::string& path);

// Renames from over to, which it replaces in one step: false with the reason when that
// fails. Then puts the new name on the disk; the reason of a failure there in folderReason.
bool replaceFile(const std::string& from, const std::string& to, std::string& reason, std::string& folderReason);

// The size of the file path; false with the system's reason when it does not tell it or when
// the path cannot be read as a file (a folder), and with "it is not a regular file" for a FIFO,
// a pipe or a device, told on the handle opened without waiting for a FIFO's writer.
bool readFileSize(const std::string& path, std::uint64_t& size, std::string& reason);

// Reads count bytes of the file path from offset on into bytes. False with the reason when the
// file cannot be opened or read, or is refused as readFileSize refuses it, and with an empty
// reason when it ends before.
bool readFileRange(const std::string& path, std::uint64_t offset, std::uint64_t count, std::vector<char>& bytes,
                   std::string& reason);

// Whether path leads to something that is written in place and never replaced: a FIFO, a
// socket or a device. On Windows told by the name alone (a name in the device space, such as
// \\.\pipe\NAME, or a reserved one, such as NUL or CON): a pipe that is opened, or asked
// for its attributes, is connected to.
bool writesInPlace(const std::string& path);

// The system's message for the error of the last call that failed on this thread.
std::string systemReason();

unsigned long currentProcessId();
// True also when the system does not say, so that only files of ended writers are removed.
bool isProcessRunning(unsigned long id);

} // namespace wholefile
} // namespace io
} // namespace tarn

#endif // TARN_IO_WHOLE_FILE_PLATFORM_H
