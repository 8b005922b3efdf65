// Files written whole or not at all, by the tools and the scripts: the bytes go into a new
// file of a unique name beside the target, which replaces the target only once every write
// reached the disk. A failed write leaves the target as it was, so a full disk or a file-size
// limit never leaves a broken program, document or text, and a file rewritten from itself is
// never lost. A target that is a symbolic link stays one: the file it leads to is replaced.
#ifndef TARN_IO_WHOLE_FILE_H
#define TARN_IO_WHOLE_FILE_H

#include "engine/core/tarnTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tarn {
namespace io {

struct SByteRange
{
    const void* Data;
    std::size_t Size;
};

// Writes the ranges one after the other as the file path. A file that path leads to keeps
// its permission bits (but set-user-id and set-group-id); a new one gets those of any new
// file, or of a new program when executable is set, under the process's umask. A path that leads to
// something other than a regular file (a folder, a device, a pipe), or to a read-only file
// (on POSIX systems: no write bit), is refused. New files that earlier writes of the same target left
// behind are removed at the process's first write of it, unless the process that made one still runs.
// False with the reason in error when the target is refused, or a write, the flush to the
// disk or the replacement fails; the new file is then removed. Once the new file has
// replaced the target the write has succeeded: a failure to put the folder's new entry on
// the disk after that is told in warning, when one is given.
bool writeWholeFile(const std::string& path, const std::vector<SByteRange>& ranges, std::string& error,
                    bool executable = false, std::string* warning = nullptr);

// Writes the bytes as the content of the file name: where it leads to a regular file or to
// nothing, whole (with writeWholeFile, so a read-only file is refused); where it leads to
// anything else (a FIFO, a socket or a device; on Windows a pipe or a device) in place, without
// replacing it, waiting for its other end as a file wait (see CFileWait). The name is mapped
// onto the disk as the file system's opens map it (see ioPlatform.h). False with "cannot write
// NAME: REASON", in the system's words, or writeWholeFile's error, when it is not written whole.
bool writeFileContent(const c8* name, const SByteRange& bytes, std::string& error);

// From now on a write past the process's file-size limit fails with an error instead of
// ending the process, so that the tool can say why and clean up. Nothing on Windows.
void ignoreFileSizeLimitSignal();

} // namespace io
} // namespace tarn

#endif // TARN_IO_WHOLE_FILE_H
