// A process that a Windows test started and may leave running: ended by force, and its
// handles closed, when the test is done with it.
#pragma once

#include "engine/core/tarnWindows.h"

namespace tarn::playertest {

class CWindowsProcess
{
public:
    CWindowsProcess() = default;

    ~CWindowsProcess()
    {
        if (!Started)
            return;
        if (WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(Process.hProcess, 99);
            WaitForSingleObject(Process.hProcess, INFINITE);
        }
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);
    }

    CWindowsProcess(const CWindowsProcess&) = delete;
    CWindowsProcess& operator=(const CWindowsProcess&) = delete;

protected:
    PROCESS_INFORMATION Process = {};
    bool Started = false;
};

} // namespace tarn::playertest
