// Document folders on the disk: read with their bounds, and written whole or not at all.
#include "player/tools/documentFolder.h"

#include "engine/io/wholeFile.h"
#include "engine/io/wholeFilePlatform.h"

#include <filesystem>
#include <system_error>

using namespace tarn;

namespace fs = std::filesystem;
namespace wholefile = tarn::io::wholefile;

bool readWhole(const std::string& path, std::vector<u8>& bytes, u64 limit, std::string& reason)
{
    std::uint64_t size = 0;
    std::vector<char> read;
    if (!wholefile::readFileSize(path, size, reason))
        return false;
    if (size > limit) {
        reason = "it is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    if (!wholefile::readFileRange(path, 0, size, read, reason)) {
        if (reason.empty())
            reason = "it ended early";
        return false;
    }
    bytes.assign(read.begin(), read.end());
    return true;
}

FolderFileReader diskFolderReader(const std::string& folder, const SFolderLimits& limits)
{
    return [folder, limits](const std::string& path, std::vector<u8>& bytes, std::string& reason) {
        std::error_code failure;
        const fs::path base = fs::canonical(fs::u8path(folder), failure);
        if (failure) {
            reason = failure.message();
            return false;
        }
        const fs::path file = fs::canonical(base / fs::u8path(path), failure);
        if (failure) {
            reason = failure.message();
            return false;
        }
        const std::string inside = (base / "").lexically_normal().u8string();
        if (file.u8string().compare(0, inside.size(), inside) != 0) {
            reason = "it leads out of the folder";
            return false;
        }
        return readWhole(file.u8string(), bytes, limits.MaxFileBytes, reason);
    };
}

bool writeNewFolder(const std::string& target, const FolderFiles& files, std::string& error)
{
    std::error_code failure;
    const fs::path folder = fs::u8path(target);
    if (fs::exists(fs::symlink_status(folder, failure))) {
        error = target + " exists already; unpack writes a new folder";
        return false;
    }
    const fs::path partial = fs::u8path(target + ".partial-" + std::to_string(wholefile::currentProcessId()));
    fs::remove_all(partial, failure);
    bool written = fs::create_directory(partial, failure);
    for (auto file = files.begin(); written && file != files.end(); ++file) {
        const fs::path path = partial / fs::u8path(file->first);
        fs::create_directories(path.parent_path(), failure);
        written = !failure
            && io::writeWholeFile(path.u8string(), {{file->second.data(), file->second.size()}}, error);
    }
    if (written) {
        fs::rename(partial, folder, failure);
        written = !failure;
    }
    if (!written) {
        if (error.empty())
            error = "cannot write " + target + ": " + failure.message();
        fs::remove_all(partial, failure);
    }
    return written;
}

