#include "player/tools/wholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Beside the target, so that the rename stays on its file system.
std::string temporaryPathFor(const std::string& path)
{
    return path + ".writing";
}

// Writes every range and closes the file; false with the system's reason otherwise.
bool writeAndClose(std::FILE* file, const std::vector<SByteRange>& ranges, std::string& reason)
{
    bool written = true;
    for (const SByteRange& range : ranges) {
        if (range.Size > 0 && std::fwrite(range.Data, 1, range.Size, file) != range.Size) {
            written = false;
            break;
        }
    }
    if (!written)
        reason = std::strerror(errno);
    // Closing may flush what was left and fail on it.
    if (std::fclose(file) != 0 && written) {
        reason = std::strerror(errno);
        written = false;
    }
    return written;
}

// Writes the ranges into file; a failure is told as one of writing the target.
bool writeTo(const std::string& file, const std::string& target, const std::vector<SByteRange>& ranges,
             std::string& error)
{
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    std::string reason;
    if (!stream || !writeAndClose(stream, ranges, reason)) {
        error = "cannot write " + target + ": " + (stream ? reason : std::strerror(errno));
        return false;
    }
    return true;
}

bool copyPermissions(const std::string& source, const std::string& target, std::string& error)
{
    std::error_code failure;
    const fs::perms permissions = fs::status(source, failure).permissions();
    if (!failure)
        fs::permissions(target, permissions, failure);
    if (failure)
        error = "cannot give " + target + " the permissions of " + source + ": " + failure.message();
    return !failure;
}

bool replaceWith(const std::string& temporary, const std::string& path, std::string& error)
{
    std::error_code failure;
    fs::rename(temporary, path, failure);
    if (failure)
        error = "cannot replace " + path + ": " + failure.message();
    return !failure;
}

} // namespace

bool writeWholeFile(const std::string& path, const std::vector<SByteRange>& ranges, std::string& error,
                    const std::string& permissionsSource)
{
    std::error_code failure;
    const fs::file_status target = fs::status(path, failure);
    if (fs::exists(target) && !fs::is_regular_file(target))
        return writeTo(path, path, ranges, error);

    const std::string temporary = temporaryPathFor(path);
    const bool written = writeTo(temporary, path, ranges, error);
    const bool replaced = written && (permissionsSource.empty() || copyPermissions(permissionsSource, temporary, error))
        && replaceWith(temporary, path, error);
    if (!replaced)
        fs::remove(temporary, failure);
    return replaced;
}
