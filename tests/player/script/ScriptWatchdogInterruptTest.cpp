// The run-thread interrupt that the watchdog sends, on POSIX: it reaches only the run it was
// sent for.
#include <gtest/gtest.h>

#include "player/script/CScriptWatchdog.h"
#include "tests/support/threadState.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// The interrupt for run 1 is sent only once the run's thread waits: in a read of run 2 when
// nothing holds run 1's end until the interrupt has been sent, else for run 1's end. The read
// of run 2 gets its byte once the interrupt has landed, and must not be cut short.
TEST(ScriptWatchdog, AnInterruptNeverCutsACallOfTheNextRun)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::atomic<pid_t> runThread{0};
    // 1: run 1 goes, 2: its interrupt is being sent, 3: run 2 goes.
    std::atomic<int> stage{0};
    std::atomic<bool> sent{false};
    const auto sendWhenTheRunWaits = [&](std::thread::native_handle_type thread) {
        sent = true;
        stage = 2;
        holdsWithinTenSeconds([&] {
            const long call = callWaitedIn(runThread);
            return call == SYS_read || (call == SYS_futex && stage == 2);
        });
        interruptRunThread(thread);
    };
    CScriptWatchdog watchdog([](u64, E_RUN_TIME) {}, 1000, sendWhenTheRunWaits);
    ssize_t readLength = 0;
    int readError = 0;
    std::thread runs([&] {
        runThread = static_cast<pid_t>(syscall(SYS_gettid));
        watchdog.beginRun(1, 60000);
        stage = 1;
        holdsWithinTenSeconds([&] { return stage == 2; });
        watchdog.endRun();
        watchdog.beginRun(2, 60000);
        stage = 3;
        char byte = 0;
        readLength = read(pipeEnds[0], &byte, 1);
        readError = errno;
        watchdog.endRun();
    });
    EXPECT_TRUE(holdsWithinTenSeconds([&] { return stage == 1; }));
    watchdog.interruptRun(1);
    EXPECT_TRUE(holdsWithinTenSeconds([&] { return !hasSignalWaiting(runThread); }));
    EXPECT_EQ(write(pipeEnds[1], "x", 1), 1);
    runs.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_TRUE(sent) << "the interrupt was not sent";
    EXPECT_EQ(readLength, 1) << "the read ended with errno " << readError;
}

} // namespace
