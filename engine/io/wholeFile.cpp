#include "engine/io/wholeFile.h"

#include "engine/io/IWriteFile.h"
#include "engine/io/ioPlatform.h"
#include "engine/io/wholeFilePlatform.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

namespace tarn {
namespace io {

namespace {

namespace fs = std::filesystem;

// As many links as a system follows before it gives up on a loop.
const int MOST_LINKS_FOLLOWED = 40;

// Tries this many names before giving up; each is taken only by a file of that random name.
const int MOST_NAMES_TRIED = 100;

const std::string TEMPORARY_EXTENSION = ".writing";
const std::size_t RANDOM_DIGITS = 8;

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

// "demo.qelt.4242.4f1c09a2.writing" beside the target, so that the rename stays on its file
// system: the writer's process id, which tells a later writer whether it still runs, and a
// random number.
std::string temporaryNameFor(const fs::path& target)
{
    thread_local std::mt19937 generator{std::random_device()()};
    char suffix[48];
    std::snprintf(suffix, sizeof(suffix), ".%lu.%08x", wholefile::currentProcessId(),
                  static_cast<unsigned>(generator()));
    return utf8Of(target) + suffix + TEMPORARY_EXTENSION;
}

bool allOf(const std::string& text, int (*isKind)(int))
{
    return std::all_of(text.begin(), text.end(), [isKind](char c) { return isKind(static_cast<unsigned char>(c)); });
}

// The writer's process id in a name that temporaryNameFor gives for a target of that name;
// 0 for any other name.
unsigned long writerOf(const std::string& name, const std::string& targetName)
{
    const std::size_t fixed = targetName.size() + TEMPORARY_EXTENSION.size();
    if (name.size() <= fixed || name.compare(0, targetName.size(), targetName) != 0
        || name.compare(name.size() - TEMPORARY_EXTENSION.size(), std::string::npos, TEMPORARY_EXTENSION) != 0)
        return 0;
    // ".4242.4f1c09a2"
    const std::string middle = name.substr(targetName.size(), name.size() - fixed);
    const std::size_t dot = middle.rfind('.');
    if (middle[0] != '.' || dot == 0 || middle.size() - dot - 1 != RANDOM_DIGITS)
        return 0;
    const std::string id = middle.substr(1, dot - 1);
    if (id.empty() || id.size() > 10 || !allOf(id, isdigit) || !allOf(middle.substr(dot + 1), isxdigit))
        return 0;
    const unsigned long long value = std::stoull(id);
    return value <= INT_MAX ? static_cast<unsigned long>(value) : 0;
}

// Removes the new files that ended writers of the target left beside it, once a process for
// each target: the folder is read whole, and a script may write the same file every frame.
// Another writer of this process may be writing its own.
void removeLeftovers(const fs::path& target)
{
    static std::mutex sweptLock;
    static std::set<fs::path> swept;
    {
        const std::lock_guard<std::mutex> hold(sweptLock);
        if (!swept.insert(target).second)
            return;
    }
    const std::string targetName = utf8Of(target.filename());
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code failure;
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end; entry.increment(failure)) {
        const unsigned long writer = writerOf(utf8Of(entry->path().filename()), targetName);
        std::error_code ignored;
        if (writer != 0 && writer != wholefile::currentProcessId() && entry->is_regular_file(ignored)
            && !entry->is_symlink(ignored) && !wholefile::isProcessRunning(writer))
            fs::remove(entry->path(), ignored);
    }
}

// The permission bits of the new file: those of the existing target, never set-user-id or
// set-group-id. None: those of a new file.
std::optional<fs::perms> permissionsFor(const fs::file_status& target)
{
    if (!fs::exists(target) || target.permissions() == fs::perms::unknown)
        return std::nullopt;
    return target.permissions() & ~(fs::perms::set_uid | fs::perms::set_gid);
}

// What the new file is given.
struct SNewFileBits
{
    std::optional<fs::perms> Permissions;
    bool Executable;
};

// Writes the ranges into a new file beside target; its name in temporary.
wholefile::ENewFile writeBeside(const fs::path& target, const std::vector<SByteRange>& ranges,
                                const SNewFileBits& bits, std::string& temporary, std::string& reason)
{
    wholefile::ENewFile written = wholefile::ENF_NAME_TAKEN;
    for (int tried = 0; written == wholefile::ENF_NAME_TAKEN && tried < MOST_NAMES_TRIED; ++tried) {
        temporary = temporaryNameFor(target);
        written = wholefile::writeNewFile(temporary, ranges, bits.Permissions, bits.Executable, reason);
    }
    return written;
}

// The new file that could not be made is named: the system's reason is about it, not the target.
std::string whatFailed(wholefile::ENewFile written, const std::string& temporary)
{
    return written == wholefile::ENF_NOT_CREATED ? "cannot create " + temporary + ": " : "";
}

// Writes through a new file that replaces target; a failure is told as one of writing path.
bool replaceWhole(const std::string& path, const fs::path& target, const std::vector<SByteRange>& ranges,
                  const SNewFileBits& bits, std::string& error, std::string* warning)
{
    std::string temporary;
    std::string reason;
    std::string folderReason;
    const wholefile::ENewFile written = writeBeside(target, ranges, bits, temporary, reason);
    const bool replaced = written == wholefile::ENF_WRITTEN
        && wholefile::replaceFile(temporary, utf8Of(target), reason, folderReason);
    if (written == wholefile::ENF_WRITTEN && !replaced)
        error = "cannot replace " + path + ": " + reason;
    else if (!replaced)
        error = "cannot write " + path + ": " + whatFailed(written, temporary) + reason;
    if (!replaced && (written == wholefile::ENF_WRITTEN || written == wholefile::ENF_NOT_WRITTEN)) {
        std::error_code failure;
        fs::remove(pathOf(temporary), failure);
    }
    if (replaced && !folderReason.empty() && warning)
        *warning = "wrote " + path + ", but cannot put its folder's new entry on the disk: " + folderReason;
    return replaced;
}

// Why the target that status describes cannot be replaced, or "".
std::string refusalOf(const fs::path& target, const fs::file_status& status)
{
    if (!fs::exists(status))
        return "";
    if (!fs::is_regular_file(status))
        return "it is not a regular file";
    return wholefile::refusalToReplace(utf8Of(target));
}

// Writes into what path leads to as it is; its write may wait for a reader.
bool writeInPlace(const std::string& path, const SByteRange& bytes, std::string& error)
{
    IWriteFile* file = createWriteFile(path.c_str(), false);
    const s32 done = file ? file->write(bytes.Data, static_cast<u32>(bytes.Size)) : -1;
    const bool written = done >= 0 && static_cast<std::size_t>(done) == bytes.Size;
    if (!written)
        error = "cannot write " + path + ": " + wholefile::systemReason();
    if (file)
        file->drop();
    return written;
}

} // namespace

bool writeWholeFile(const std::string& path, const std::vector<SByteRange>& ranges, std::string& error,
                    bool executable, std::string* warning)
{
    fs::path target;
    if (!resolveLinks(path, target, error))
        return false;
    std::error_code failure;
    const fs::file_status status = fs::status(target, failure);
    const std::string refusal = refusalOf(target, status);
    if (!refusal.empty()) {
        error = "cannot write " + path + ": " + refusal;
        return false;
    }
    removeLeftovers(target);
    return replaceWhole(path, target, ranges, {permissionsFor(status), executable}, error, warning);
}

bool writeFileContent(const c8* name, const SByteRange& bytes, std::string& error)
{
    const std::string path = platform::diskName(name);
    if (wholefile::writesInPlace(path))
        return writeInPlace(path, bytes, error);
    return writeWholeFile(path, {bytes}, error);
}

} // namespace io
} // namespace tarn
