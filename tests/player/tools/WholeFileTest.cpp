// The tools' whole-file write: it replaces the file its path leads to, through links, with a
// new file of its own beside it, never writing through a file or link that has the name
// it tries; writers of one target do not collide, and a failure gives the system's reason and
// removes the new file. A replaced file keeps its permission bits, no output is set-user-id,
// a target that is no regular file or is read-only is refused, and the new
// files that ended writers left behind are removed at the process's first write of the target.
#ifdef _WIN32
#include "engine/core/tarnWindows.h"
#else
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/io/wholeFile.h"
#include "tests/game/TempFolder.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool write(const std::string& path, const std::string& content, std::string& error)
{
    return tarn::io::writeWholeFile(path, {{content.data(), content.size()}}, error);
}

// The names in the folder and its subfolders that a write left behind.
std::vector<std::string> temporaryFilesIn(const fs::path& folder)
{
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".writing")
            left.push_back(entry.path().string());
    return left;
}

// The system's message for the error of a file name in a folder that does not exist.
std::string missingFolderReason()
{
#ifdef _WIN32
    char message[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_PATH_NOT_FOUND, 0,
                   message, sizeof(message), nullptr);
    std::string reason = message;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    return reason;
#else
    return std::strerror(ENOENT);
#endif
}

TEST(WholeFile, ReplacesTheFileThePathLeadsTo)
{
    struct SCase
    {
        const char* Name;
        // The links to make, each from a name to what it holds, the path written first.
        std::vector<std::pair<std::string, std::string>> Links;
        const char* Target;
    };
    const SCase cases[] = {
        {"a file", {}, "data/file"},
#ifndef _WIN32
        {"a link into another folder", {{"links/link", "../data/file"}}, "data/file"},
        {"a link to a link", {{"links/outer", "inner"}, {"links/inner", "../data/file"}}, "data/file"},
        {"a link to nothing yet", {{"links/link", "../data/new"}}, "data/new"},
#endif
    };
    for (const SCase& test : cases) {
        TempFolder folder;
        folder.write("data/file", "EARLIER");
        fs::create_directories(folder.path() / "links");
        for (const auto& link : test.Links)
            fs::create_symlink(link.second, folder.path() / link.first);
        const std::string written = folder.file(test.Links.empty() ? test.Target : test.Links[0].first);

        std::string error;
        ASSERT_TRUE(write(written, "THE NEW CONTENT", error)) << test.Name << ": " << error;
        EXPECT_EQ("THE NEW CONTENT", folder.read(test.Target)) << test.Name;
        for (const auto& link : test.Links)
            EXPECT_TRUE(fs::is_symlink(folder.path() / link.first)) << test.Name << ": " << link.first;
        EXPECT_EQ(std::vector<std::string>(), temporaryFilesIn(folder.path())) << test.Name;
    }
}

#ifndef _WIN32
// A file of the user's, or a link planted where a fixed temporary name would be, is left alone.
TEST(WholeFile, NeverWritesThroughANameBesideTheTarget)
{
    TempFolder folder;
    folder.write("out", "EARLIER");
    folder.write("out.writing", "THE USER'S FILE");
    folder.write("victim", "NOT TO BE WRITTEN");
    fs::create_symlink("victim", folder.path() / "doc.writing");

    std::string error;
    ASSERT_TRUE(write(folder.file("out"), "NEW OUT", error)) << error;
    ASSERT_TRUE(write(folder.file("doc"), "NEW DOC", error)) << error;
    EXPECT_EQ("NEW OUT", folder.read("out"));
    EXPECT_EQ("THE USER'S FILE", folder.read("out.writing"));
    EXPECT_EQ("NEW DOC", folder.read("doc"));
    EXPECT_FALSE(fs::is_symlink(folder.path() / "doc"));
    EXPECT_EQ("NOT TO BE WRITTEN", folder.read("victim"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "doc.writing"));
}
#endif

// Every writer succeeds (on Windows one may be refused the replacement while another
// replaces the file), and the target holds one of them whole.
TEST(WholeFile, WritersOfOneTargetDoNotCollide)
{
    TempFolder folder;
    const std::string target = folder.file("shared");
    const int writers = 4;
    std::vector<std::string> contents;
    for (int i = 0; i < writers; ++i)
        contents.push_back(std::string(256 * 1024, static_cast<char>('a' + i)));
    std::vector<std::string> errors(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 10 && errors[i].empty(); ++round)
                write(target, contents[i], errors[i]);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& error : errors) {
#ifdef _WIN32
        // Windows refuses to replace a file that another writer is replacing; that writer says so.
        EXPECT_TRUE(error.empty() || error.find("cannot replace ") == 0) << error;
#else
        EXPECT_EQ("", error);
#endif
    }
    EXPECT_NE(contents.end(), std::find(contents.begin(), contents.end(), folder.read("shared")));
    EXPECT_EQ(std::vector<std::string>(), temporaryFilesIn(folder.path()));
}

// The ids of a process that runs, and of one that has ended, while the object lives.
class CProcesses
{
public:
    CProcesses()
    {
#ifdef _WIN32
        // A program started suspended runs until it is ended.
        Running = startSuspended(Suspended);
        PROCESS_INFORMATION ended = {};
        Ended = startSuspended(ended);
        TerminateProcess(ended.hProcess, 0);
        WaitForSingleObject(ended.hProcess, INFINITE);
        CloseHandle(ended.hThread);
        CloseHandle(ended.hProcess);
#else
        Running = static_cast<unsigned long>(getppid());
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        Ended = static_cast<unsigned long>(child);
#endif
    }

    ~CProcesses()
    {
#ifdef _WIN32
        TerminateProcess(Suspended.hProcess, 0);
        WaitForSingleObject(Suspended.hProcess, INFINITE);
        CloseHandle(Suspended.hThread);
        CloseHandle(Suspended.hProcess);
#endif
    }

    unsigned long Running = 0;
    unsigned long Ended = 0;

private:
#ifdef _WIN32
    static unsigned long startSuspended(PROCESS_INFORMATION& process)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        std::string commandLine = std::string("\"") + RUNVALE_DEMO_PROGRAM + "\"";
        CreateProcessA(RUNVALE_DEMO_PROGRAM, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                       nullptr, &startup, &process);
        return process.dwProcessId;
    }

    PROCESS_INFORMATION Suspended = {};
#endif
};

// Only new files of the target's own name and of writers that have ended are removed.
TEST(WholeFile, RemovesWhatEndedWritersOfTheTargetLeftBehind)
{
    TempFolder folder;
    const CProcesses processes;
    ASSERT_NE(0u, processes.Running);
    ASSERT_NE(0u, processes.Ended);
    const std::string ended = std::to_string(processes.Ended);
    const std::string running = std::to_string(processes.Running);
    const std::string removed[] = {"out." + ended + ".0123abcd.writing", "out." + ended + ".ffffffff.writing"};
    const std::string kept[] = {
        "out." + running + ".0123abcd.writing", // its writer may still rename it
        "other." + ended + ".0123abcd.writing", // another target's
        "out.writing",
        "out.0123abcd.writing",
        "out." + ended + ".0123abcd.writing.txt",
        "out." + ended + ".0123abcg.writing",
        "out." + ended + ".123abcd.writing",
        "out.x" + ended + ".0123abcd.writing",
        "out..0123abcd.writing",
        "out.99999999999.0123abcd.writing",
        "ut." + ended + ".0123abcd.writing",
    };
    for (const std::string& name : removed)
        folder.write(name, "LEFT BEHIND");
    for (const std::string& name : kept)
        folder.write(name, "KEPT");

    std::string error;
    ASSERT_TRUE(write(folder.file("out"), "NEW", error)) << error;
    EXPECT_EQ("NEW", folder.read("out"));
    for (const std::string& name : removed)
        EXPECT_FALSE(fs::exists(folder.path() / name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ("KEPT", folder.read(name)) << name;
}

// A write that fails once its new file exists leaves the target as it was and removes the
// new file.
TEST(WholeFile, AFailedWriteRemovesItsNewFile)
{
    TempFolder folder;
    const std::string target = folder.write("out", "EARLIER");
    std::string error;
#ifdef _WIN32
    // The replacement fails while the target is open without sharing its deletion.
    const HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const bool written = write(target, "NEW CONTENT", error);
    CloseHandle(held);
    EXPECT_EQ(0u, error.find("cannot replace " + target + ": ")) << error;
#else
    // The writes stop at the file-size limit.
    rlimit previous;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &previous));
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    const bool written = write(target, std::string(64 * 1024, 'x'), error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ("cannot write " + target + ": " + std::strerror(EFBIG), error);
#endif
    EXPECT_FALSE(written);
    EXPECT_EQ("EARLIER", folder.read("out"));
    EXPECT_EQ(std::vector<std::string>(), temporaryFilesIn(folder.path()));
}

// Nothing is written through a target that is no regular file: a pipe would keep the writer
// waiting for a reader.
TEST(WholeFile, RefusesATargetThatIsNoRegularFile)
{
    struct SCase
    {
        const char* Name;
        void (*Make)(const fs::path& target);
        const char* Reason;
    };
    const SCase cases[] = {
        {"a folder", [](const fs::path& target) { fs::create_directory(target); }, "it is not a regular file"},
        {"a read-only file",
         [](const fs::path& target) {
             std::ofstream(target) << "EARLIER";
#ifdef _WIN32
             SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
#else
             fs::permissions(target, fs::perms(0444));
#endif
         },
         "it is read-only"},
#ifndef _WIN32
        {"a pipe", [](const fs::path& target) { mkfifo(target.c_str(), 0600); }, "it is not a regular file"},
        {"a link to a pipe",
         [](const fs::path& target) {
             mkfifo((target.parent_path() / "pipe").c_str(), 0600);
             fs::create_symlink("pipe", target);
         },
         "it is not a regular file"},
#endif
    };
    for (const SCase& test : cases) {
        TempFolder folder;
        const fs::path target = folder.path() / "out";
        test.Make(target);
#ifndef _WIN32
        // With a reader waiting, a write through to a pipe would not block but succeed.
        const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
#endif
        std::string error;
        EXPECT_FALSE(write(target.string(), "NEW", error)) << test.Name;
        EXPECT_EQ("cannot write " + target.string() + ": " + test.Reason, error) << test.Name;
        EXPECT_EQ(std::vector<std::string>(), temporaryFilesIn(folder.path())) << test.Name;
        if (fs::is_regular_file(target)) {
            EXPECT_EQ("EARLIER", folder.read("out")) << test.Name;
        }
#ifdef _WIN32
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
        if (reader >= 0)
            ::close(reader);
#endif
    }
}

#ifndef _WIN32
// The bits of the file that path names.
fs::perms permissionsOf(const std::string& path)
{
    return fs::status(path).permissions();
}

// A replaced file keeps its bits, whatever is written; a new one gets a new file's or a new
// program's under the umask. None is set-user-id or set-group-id.
TEST(WholeFile, KeepsTheTargetsPermissionBitsAndSetsNoSetIds)
{
    using fs::perms;
    const mode_t umask = ::umask(027);
    const struct
    {
        const char* Name;
        // none: no target.
        perms Target;
        bool Executable;
        perms Written;
    } cases[] = {
        {"a private file", perms(0600), false, perms(0600)},
        {"a private file written as a program", perms(0600), true, perms(0600)},
        {"a file that only its owner may write", perms(0200), false, perms(0200)},
        {"a set-id file", perms(06755), true, perms(0755)},
        {"a world-writable file", perms(0666), true, perms(0666)},
        {"a new file", perms::none, false, perms(0640)},
        {"a new program", perms::none, true, perms(0750)},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string target = folder.file("out");
        if (c.Target != perms::none) {
            folder.write("out", "EARLIER");
            fs::permissions(target, c.Target);
        }
        std::string error;
        if (!tarn::io::writeWholeFile(target, {{"NEW", 3}}, error, c.Executable)) {
            ADD_FAILURE() << c.Name << ": " << error;
            continue;
        }
        EXPECT_EQ(c.Written, permissionsOf(target)) << c.Name;
        EXPECT_EQ("NEW", folder.read("out")) << c.Name;
    }
    ::umask(umask);
}
#endif

TEST(WholeFile, AFailureGivesTheSystemsReason)
{
    TempFolder folder;
    const std::string target = folder.file("missing/out");
    std::string error;
    EXPECT_FALSE(write(target, "CONTENT", error));
    // The new file beside the target is what could not be made.
    const std::string named = "cannot write " + target + ": cannot create " + target + ".";
    EXPECT_EQ(0u, error.find(named)) << error;
    EXPECT_NE(std::string::npos, error.find(".writing: " + missingFolderReason(), named.size())) << error;
}

} // namespace
