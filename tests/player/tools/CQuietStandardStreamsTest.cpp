// What the process writes to its standard streams while they are quiet, through stdio or
// straight to the descriptors, goes nowhere; the streams write where they did afterwards.
#include "player/tools/CQuietStandardStreams.h"

#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Both standard streams lead into files of the folder while one lives.
class CStreamsIntoFiles
{
public:
    explicit CStreamsIntoFiles(const TempFolder& folder)
        : SavedOutput(dup(STDOUT_FILENO)), SavedError(dup(STDERR_FILENO))
    {
        std::fflush(nullptr);
        redirect(STDOUT_FILENO, folder.file("out.txt"));
        redirect(STDERR_FILENO, folder.file("err.txt"));
    }
    ~CStreamsIntoFiles()
    {
        std::fflush(nullptr);
        dup2(SavedOutput, STDOUT_FILENO);
        dup2(SavedError, STDERR_FILENO);
        close(SavedOutput);
        close(SavedError);
    }

private:
    static void redirect(int descriptor, const std::string& path)
    {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, descriptor);
        close(file);
    }

    int SavedOutput;
    int SavedError;
};

void writeBoth(const char* text)
{
    std::printf("%s", text);
    std::fflush(stdout);
    std::fprintf(stderr, "%s", text);
    EXPECT_EQ(1, write(STDOUT_FILENO, "|", 1));
    EXPECT_EQ(1, write(STDERR_FILENO, "|", 1));
}

} // namespace

TEST(QuietStandardStreams, NothingWrittenWhileQuietArrivesAndTheStreamsComeBack)
{
    TempFolder folder;
    {
        const CStreamsIntoFiles intoFiles(folder);
        writeBoth("before");
        {
            const CQuietStandardStreams quiet;
            writeBoth("hidden");
        }
        writeBoth("after");
    }
    EXPECT_EQ("before|after|", folder.read("err.txt"));
    EXPECT_EQ("before|after|", folder.read("out.txt"));
}
