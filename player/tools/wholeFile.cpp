#include "player/tools/wholeFile.h"

#include "player/tools/wholeFilePlatform.h"

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

// As many links as a system follows before it gives up on a loop.
const int MOST_LINKS_FOLLOWED = 40;

// Tries this many names before giving up; each is taken only by a file of that random name.
const int MOST_NAMES_TRIED = 100;

fs::path pathOf(const std::string& utf8)
{
    return fs::u8path(utf8);
}

std::string utf8Of(const fs::path& path)
{
    return path.u8string();
}

// The file that path leads to through the links it names, which need not exist yet.
bool resolveLinks(const std::string& path, fs::path& resolved, std::string& error)
{
    resolved = pathOf(path);
    std::error_code failure;
    for (int followed = 0; fs::is_symlink(fs::symlink_status(resolved, failure)); ++followed) {
        const fs::path target = fs::read_symlink(resolved, failure);
        if (failure || followed == MOST_LINKS_FOLLOWED) {
            error = "cannot follow the link " + path + ": "
                + (failure ? failure.message() : std::string("too many levels of links"));
            return false;
        }
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    return true;
}

// "demo.qelt.4f1c09a2.writing" beside the target, so that the rename stays on its file system.
std::string temporaryNameFor(const fs::path& target)
{
    thread_local std::mt19937 generator{std::random_device()()};
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), ".%08x", static_cast<unsigned>(generator()));
    return utf8Of(target) + suffix + ".writing";
}

bool failWriting(const std::string& path, const std::string& reason, std::string& error)
{
    error = "cannot write " + path + ": " + reason;
    return false;
}

// Writes the ranges into a new file beside target; its name in temporary.
bool writeBeside(const fs::path& target, const std::vector<SByteRange>& ranges, std::string& temporary,
                 std::string& reason)
{
    bool nameTaken = true;
    for (int tried = 0; nameTaken && tried < MOST_NAMES_TRIED; ++tried) {
        temporary = temporaryNameFor(target);
        if (wholefile::writeNewFile(temporary, ranges, nameTaken, reason))
            return true;
    }
    return false;
}

bool copyPermissions(const std::string& source, const std::string& target, std::string& error)
{
    std::error_code failure;
    const fs::perms permissions = fs::status(pathOf(source), failure).permissions();
    if (!failure)
        fs::permissions(pathOf(target), permissions, failure);
    if (failure)
        error = "cannot give " + target + " the permissions of " + source + ": " + failure.message();
    return !failure;
}

// Writes through a new file that replaces target; a failure is told as one of writing path.
bool replaceWhole(const std::string& path, const fs::path& target, const std::vector<SByteRange>& ranges,
                  std::string& error, const std::string& permissionsSource)
{
    std::string temporary;
    std::string reason;
    if (!writeBeside(target, ranges, temporary, reason))
        return failWriting(path, reason, error);
    const bool permitted = permissionsSource.empty() || copyPermissions(permissionsSource, temporary, error);
    const bool replaced = permitted && wholefile::replaceFile(temporary, utf8Of(target), reason);
    if (permitted && !replaced)
        error = "cannot replace " + path + ": " + reason;
    std::error_code failure;
    if (!replaced)
        fs::remove(pathOf(temporary), failure);
    return replaced;
}

} // namespace

bool writeWholeFile(const std::string& path, const std::vector<SByteRange>& ranges, std::string& error,
                    const std::string& permissionsSource)
{
    fs::path target;
    if (!resolveLinks(path, target, error))
        return false;
    std::error_code failure;
    const fs::file_status status = fs::status(target, failure);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        std::string reason;
        return wholefile::writeInPlace(utf8Of(target), ranges, reason) || failWriting(path, reason, error);
    }
    return replaceWhole(path, target, ranges, error, permissionsSource);
}
