// Runs that wait in a system call, for a command or in a native, stop on the wall clock.
#include "tests/player/script/scriptTestSupport.h"

#include "tests/engine/io/testFiles.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// A FIFO and a pipe that natives wait on, for one run; unless dismissed first, after the
// patience a writer opens the FIFO and a byte goes into the pipe, freeing a native that a stop
// did not free, so that the test fails instead of waiting for ever.
class CSilentSources
{
public:
    CSilentSources() : Rescuer([this] { rescueAfterPatience(); })
    {
        EXPECT_EQ(mkfifo(FifoName, 0600), 0);
        EXPECT_EQ(pipe(PipeEnds), 0);
    }

    ~CSilentSources()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Dismissed = true;
        }
        Changed.notify_one();
        Rescuer.join();
        close(PipeEnds[0]);
        close(PipeEnds[1]);
        unlink(FifoName);
    }

    static s32 openFifo(IScriptEngine*)
    {
        if (std::FILE* file = std::fopen(FifoName, "r"))
            std::fclose(file);
        return 0;
    }

    static s32 readPipe(IScriptEngine*)
    {
        char byte;
        return static_cast<s32>(read(PipeEnds[0], &byte, 1));
    }

    // Far beyond the stops of the test, and short of the minute that its command takes.
    static constexpr std::chrono::seconds Patience{40};

private:
    void rescueAfterPatience()
    {
        std::unique_lock<std::mutex> lock(Mutex);
        if (Changed.wait_for(lock, Patience, [this] { return Dismissed; }))
            return;
        const int writer = open(FifoName, O_WRONLY | O_NONBLOCK);
        EXPECT_EQ(write(PipeEnds[1], "x", 1), 1);
        if (writer >= 0)
            close(writer);
    }

    static constexpr const c8* FifoName = "fifo";
    static inline int PipeEnds[2] = {-1, -1};
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Dismissed = false;
    std::thread Rescuer;
};

// A run that waits in a system call, for a command or in a native, stops on the wall clock
// too: the command's group is ended and the native's call cut short, where each would wait a
// minute or for ever. A stop is logged once, naming the clock.
TEST_F(ScriptTest, RunsWaitingInSystemCallsStopOnTheWallClock)
{
    ScratchFolder folder(true);
    Engine->registerFunction(CSilentSources::openFifo, "openFifo");
    Engine->registerFunction(CSilentSources::readPipe, "readPipe");
    ASSERT_TRUE(Engine->executeCode("function onFrame() { system('sleep 60'); }"));
    Engine->setRunTimeBudget(50);
    const std::string timeStop = "Script stopped: it took longer than 500 ms on the clock; ";
    const std::pair<const c8*, std::string> runs[] = {{"system('sleep 60');", "it is not run again"},
                                                      {"openFifo();", "it is not run again"},
                                                      {"readPipe();", "it is not run again"},
                                                      {nullptr, "onFrame is not called again"}};
    for (const auto& run : runs) {
        const c8* name = run.first ? run.first : "onFrame";
        CSilentSources sources;
        Log.Lines.clear();
        const std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
        EXPECT_FALSE(run.first ? Engine->executeCode(run.first) : Engine->callFunction("onFrame")) << name;
        const std::chrono::steady_clock::duration taken = std::chrono::steady_clock::now() - begun;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(taken).count(), CSilentSources::Patience.count())
            << name;
        EXPECT_EQ(Log.Lines, std::vector<std::string>{timeStop + run.second});
    }
}

// A FIFO that a writer feeds one byte at a time, each long after the one before, until the
// patience is over or the reader has gone.
class CTricklingFifo
{
public:
    explicit CTricklingFifo(const std::string& name) : Name(name)
    {
        EXPECT_EQ(mkfifo(Name.c_str(), 0600), 0);
        Writer = std::thread([this] { trickle(); });
    }

    ~CTricklingFifo()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Dismissed = true;
        }
        Changed.notify_one();
        // A writer still waiting for its reader opens now.
        const int reader = open(Name.c_str(), O_RDONLY | O_NONBLOCK);
        Writer.join();
        if (reader >= 0)
            close(reader);
        unlink(Name.c_str());
    }

private:
    // Writing after the reader has gone fails here instead of ending the process.
    void trickle()
    {
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        const int fifo = open(Name.c_str(), O_WRONLY);
        std::unique_lock<std::mutex> lock(Mutex);
        const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + CSilentSources::Patience;
        while (!Changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return Dismissed; })
               && std::chrono::steady_clock::now() < end && write(fifo, "x", 1) == 1) {
        }
        close(fifo);
    }

    const std::string Name;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Dismissed = false;
    std::thread Writer;
};

// A picture read from a FIFO that its writer feeds a byte at a time holds the run no longer
// than its time on the wall clock: the read is cut short there, and the loaders find the file
// ended, however often they read on.
TEST_F(ScriptTest, ATricklingFifoGivenAsAPictureStopsOnTheWallClock)
{
    ScratchFolder folder(true);
    Engine->setRunTimeBudget(50);
    for (const std::string name : {"fifo.bmp", "fifo.png", "fifo.tga"}) {
        SCOPED_TRACE(name);
        const std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
        {
            CTricklingFifo fifo(name);
            EXPECT_FALSE(Engine->executeCode(("vqbLoadTexture('" + name + "');").c_str()));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - begun, CSilentSources::Patience);
    }
}

} // namespace
