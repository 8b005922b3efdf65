// The file operations of the whole-file write that differ by system. One source file per
// platform implements them: wholeFilePosix.cpp, wholeFileWin32.cpp. Paths are UTF-8; a
// reason is the system's own message for the error.
#ifndef TARN_PLAYER_TOOLS_WHOLE_FILE_PLATFORM_H
#define TARN_PLAYER_TOOLS_WHOLE_FILE_PLATFORM_H

#include "player/tools/wholeFile.h"

namespace wholefile {

// Creates path as a new file, never opening a file or link that has the name already (then
// nameTaken is set), writes the ranges, puts them on the disk and closes it. False with the
// reason otherwise; a file it created is then removed.
bool writeNewFile(const std::string& path, const std::vector<SByteRange>& ranges, bool& nameTaken,
                  std::string& reason);

// Writes the ranges into a file that exists and is no regular file (a device, a pipe).
bool writeInPlace(const std::string& path, const std::vector<SByteRange>& ranges, std::string& reason);

// Renames from over to, which it replaces in one step, and puts the new name on the disk.
bool replaceFile(const std::string& from, const std::string& to, std::string& reason);

} // namespace wholefile

#endif // TARN_PLAYER_TOOLS_WHOLE_FILE_PLATFORM_H
