// A process that a Windows test started and may leave running: ended by force, and its
// handles closed, when the test is done with it.
#pragma once

#include "engine/core/tarnWindows.h"

namespace tarn::playertest {

// How long a test waits for a started program: far beyond what starting wine's Direct3D on a
// software OpenGL takes; and how often it looks meanwhile.
const DWORD DEADLINE_MS = 120000;
const DWORD POLL_MS = 100;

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
