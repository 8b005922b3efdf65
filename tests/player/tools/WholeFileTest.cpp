// The tools' whole-file write: it replaces the file its path leads to, through links, with a
// new file of its own beside it, never writing through a file or link that has the name
// it tries; writers of one target do not collide, and a failure gives the system's reason.
#ifdef _WIN32
#include "engine/core/tarnWindows.h"
#endif

#include "player/tools/wholeFile.h"
#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool write(const std::string& path, const std::string& content, std::string& error)
{
    return writeWholeFile(path, {{content.data(), content.size()}}, error);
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

TEST(WholeFile, AFailureGivesTheSystemsReason)
{
    TempFolder folder;
    const std::string target = folder.file("missing/out");
    std::string error;
    EXPECT_FALSE(write(target, "CONTENT", error));
    EXPECT_EQ("cannot write " + target + ": " + missingFolderReason(), error);
}

} // namespace
