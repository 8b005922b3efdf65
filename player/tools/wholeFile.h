// Files that the tools write whole or not at all: the bytes go into a new file beside the
// target, which replaces the target only once every write and the close succeeded. A
// failed write leaves the target as it was, so a full disk or a file-size limit never
// leaves a broken program or document, and a file rewritten from itself is never lost.
#ifndef TARN_PLAYER_TOOLS_WHOLE_FILE_H
#define TARN_PLAYER_TOOLS_WHOLE_FILE_H

#include <cstddef>
#include <string>
#include <vector>

struct SByteRange
{
    const void* Data;
    std::size_t Size;
};

// Writes the ranges one after the other as the file path. The new file takes the
// permissions of permissionsSource when one is named. A path that exists and is no regular
// file (a device, a pipe) cannot be replaced and is written in place. False with the reason
// in error when a write, the close or the replacement fails; the new file is then removed.
bool writeWholeFile(const std::string& path, const std::vector<SByteRange>& ranges, std::string& error,
                    const std::string& permissionsSource = "");

#endif // TARN_PLAYER_TOOLS_WHOLE_FILE_H
