#include "player/script/runThreadClock.h"

#include <windows.h>

namespace tarn {

namespace {

// A handle of the calling thread that other threads can use, opened once and closed as the
// thread ends.
class CThreadHandle
{
public:
    CThreadHandle() : Handle(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentThreadId())) {}
    ~CThreadHandle()
    {
        if (Handle)
            CloseHandle(Handle);
    }
    CThreadHandle(const CThreadHandle&) = delete;
    CThreadHandle& operator=(const CThreadHandle&) = delete;

    const HANDLE Handle;
};

// In units of 100 ns.
std::chrono::nanoseconds fromFileTime(const FILETIME& time)
{
    const ULONGLONG units = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::chrono::nanoseconds(units * 100);
}

} // namespace

RunThreadClock currentRunThreadClock()
{
    static thread_local const CThreadHandle thread;
    return reinterpret_cast<RunThreadClock>(thread.Handle);
}

// The time in the system's code and in the thread's own.
std::chrono::nanoseconds runThreadProcessorTime(RunThreadClock clock)
{
    FILETIME creation, exit, kernel, user;
    if (clock == NoRunThreadClock
        || !GetThreadTimes(reinterpret_cast<HANDLE>(clock), &creation, &exit, &kernel, &user))
        return std::chrono::nanoseconds(0);
    return fromFileTime(kernel) + fromFileTime(user);
}

} // namespace tarn
