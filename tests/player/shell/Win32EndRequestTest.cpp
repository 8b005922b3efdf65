// The ends that Windows gives a process seconds before it ends it: the console's close, the
// user's logoff and the system's shutdown as the console's events, and the end of the session
// that a window is told of. Each asks the player to end and does the held end's work (the
// player's stores) before the system may end the process; a session's end called off does
// nothing. Each case runs in a process of its own, as the request starts the end's grace.
#include <gtest/gtest.h>

#include "engine/core/tarnWindows.h"
#include "player/shell/playerPlatform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace tarn::player;

namespace {

// The grace is far longer than a case waits for the held end's work: only the request does it.
const unsigned GRACE_MS = 600000;
const DWORD PATIENCE_MS = 60000;

std::atomic<bool> HeldEndWorkDone{false};

void watchTheEnd()
{
    platform::endOnTerminationRequests(nullptr);
    platform::limitEndTo(GRACE_MS, [] { HeldEndWorkDone.store(true); });
}

// "done D requested R; " for the held end's work and the request, on one line with the others.
void printState(const char* when)
{
    std::fprintf(stderr, "%s: done %d requested %d; ", when, HeldEndWorkDone.load() ? 1 : 0,
                 platform::isEndRequested() ? 1 : 0);
}

} // namespace

// The console's handler runs on a thread that the system starts, and does not return.
TEST(SystemEndRequest, TheConsolesCloseLogoffAndShutdownDoTheHeldEndsWorkAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const DWORD event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
        SCOPED_TRACE(event);
        EXPECT_EXIT(
            {
                watchTheEnd();
                std::thread([event] {
                    platform::takeConsoleEvent(event);
                    printState("returned");
                    std::_Exit(0);
                }).detach();
                for (DWORD waited = 0; !HeldEndWorkDone.load() && waited < PATIENCE_MS; waited += 10)
                    Sleep(10);
                printState("waited");
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "waited: done 1 requested 1; ");
    }
}

// The work is done before the window's WM_ENDSESSION returns, after which the system may end the
// process at any moment.
TEST(SystemEndRequest, TheSessionsEndDoesTheHeldEndsWorkBeforeTheWindowsMessageReturns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            watchTheEnd();
            const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                                nullptr);
            if (!window)
                std::_Exit(2);
            SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
            printState("called off");
            SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            printState("ended");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "called off: done 0 requested 0; ended: done 1 requested 1; ");
}
