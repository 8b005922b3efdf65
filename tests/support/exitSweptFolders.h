// Scratch folders that go at the latest when the process exits: a death test's child runs the
// test again up to its statement and ends inside it, with the folders it made still standing.
#ifndef TARN_TESTS_SUPPORT_EXIT_SWEPT_FOLDERS_H
#define TARN_TESTS_SUPPORT_EXIT_SWEPT_FOLDERS_H

#include <filesystem>
#include <set>

namespace exitSweptFolders {

inline void removeFolder(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

struct SLive
{
    std::set<std::filesystem::path> Paths;
    ~SLive()
    {
        for (const std::filesystem::path& path : Paths)
            removeFolder(path);
    }
};

inline SLive& live()
{
    static SLive folders;
    return folders;
}

// The folder is removed at exit unless forgotten first.
inline void keep(const std::filesystem::path& path)
{
    live().Paths.insert(path);
}

inline void forget(const std::filesystem::path& path)
{
    live().Paths.erase(path);
}

// Removes the folder with its contents now; one that stays (a file still open on Windows) is
// tried again at exit.
inline void remove(const std::filesystem::path& path)
{
    removeFolder(path);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        forget(path);
}

} // namespace exitSweptFolders

#endif // TARN_TESTS_SUPPORT_EXIT_SWEPT_FOLDERS_H
