// A disk file's open and read that wait (a FIFO without writer, a pipe without data) and that a
// signal cuts short: with the wait hooks they give up only when the hooks say so, and wait on
// otherwise, losing nothing read before; a read given up ends the file.
#include "engine/io/CFileWait.h"
#include "engine/io/IReadFile.h"
#include "tests/engine/io/testFiles.h"
#include "tests/support/threadState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace tarn {
namespace test {
namespace {

std::atomic<bool> GivesUp{false};
std::atomic<int> Begun{0};
std::atomic<int> Ended{0};
std::atomic<int> Asked{0};

const io::SFileWaitHooks CountingHooks = {
    [] { ++Begun; },
    [] { ++Ended; },
    [] {
        ++Asked;
        return GivesUp.load();
    },
};

void doNothing(int)
{
}

// A FIFO in a scratch folder, the hooks that count, and a signal whose handler does nothing
// and does not restart the call it cuts short.
class FileWait : public ::testing::Test
{
protected:
    FileWait() : Fifo((Folder.path() / "fifo").string())
    {
        EXPECT_EQ(0, mkfifo(Fifo.c_str(), 0600));
        struct sigaction action = {};
        action.sa_handler = doNothing;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &Previous);
        GivesUp = false;
        Begun = Ended = Asked = 0;
        io::setFileWaitHooks(&CountingHooks);
    }

    ~FileWait() override
    {
        io::setFileWaitHooks(nullptr);
        sigaction(SIGUSR1, &Previous, nullptr);
    }

    // Runs the call on a thread of its own and cuts it short once it waits in the system call.
    void cutShort(long systemCall, const std::function<void()>& call)
    {
        std::atomic<pid_t> waiter{0};
        Waiter = std::thread([&waiter, call] {
            waiter = static_cast<pid_t>(syscall(SYS_gettid));
            call();
        });
        ASSERT_TRUE(holdsWithinTenSeconds([&] { return waiter != 0 && callWaitedIn(waiter) == systemCall; }));
        pthread_kill(Waiter.native_handle(), SIGUSR1);
        EXPECT_TRUE(holdsWithinTenSeconds([&] { return !hasSignalWaiting(waiter); }));
        EXPECT_TRUE(holdsWithinTenSeconds([&] { return Asked > 0; })) << "the wait did not ask the hooks";
    }

    ScratchFolder Folder;
    const std::string Fifo;
    struct sigaction Previous = {};
    std::thread Waiter;
};

TEST_F(FileWait, AnOpenCutShortWaitsOnOrGivesUpAsTheHooksSay)
{
    for (const bool givesUp : {false, true}) {
        SCOPED_TRACE(givesUp ? "gives up" : "waits on");
        GivesUp = givesUp;
        Asked = 0;
        io::IReadFile* file = nullptr;
        cutShort(SYS_openat, [&] { file = io::createReadFile(Fifo.c_str()); });
        // A writer opens once the open waits again.
        int writer = -1;
        if (!givesUp) {
            EXPECT_TRUE(holdsWithinTenSeconds([&] {
                writer = writer >= 0 ? writer : open(Fifo.c_str(), O_WRONLY | O_NONBLOCK);
                return writer >= 0;
            }));
        }
        Waiter.join();
        EXPECT_EQ(givesUp, file == nullptr);
        if (file)
            file->drop();
        if (writer >= 0)
            close(writer);
    }
    EXPECT_EQ(Begun.load(), Ended.load());
}

// Half the bytes come before the signal, half after.
TEST_F(FileWait, AReadCutShortKeepsWhatCameBefore)
{
    for (const bool givesUp : {false, true}) {
        SCOPED_TRACE(givesUp ? "gives up" : "waits on");
        GivesUp = givesUp;
        Asked = 0;
        const int writer = open(Fifo.c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        io::IReadFile* file = io::createReadFile(Fifo.c_str());
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(2, write(writer, "ab", 2));
        char bytes[5] = {};
        s32 length = -1;
        cutShort(SYS_read, [&] { length = file->read(bytes, 4); });
        if (!givesUp) {
            EXPECT_EQ(2, write(writer, "cd", 2));
        }
        Waiter.join();
        EXPECT_EQ(givesUp ? "ab" : "abcd", std::string(bytes, static_cast<std::size_t>(std::max(length, 0))));
        if (givesUp) {
            // Given up, the pipe has ended: what its writer sends later is not read, nor waited for.
            ASSERT_EQ(2, write(writer, "ef", 2));
            const int begun = Begun;
            EXPECT_EQ(0, file->read(bytes, 4));
            EXPECT_EQ(begun, Begun.load());
        }
        file->drop();
        close(writer);
    }
    EXPECT_EQ(Begun.load(), Ended.load());
}

} // namespace
} // namespace test
} // namespace tarn
