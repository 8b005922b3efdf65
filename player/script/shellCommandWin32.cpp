#include "player/script/shellCommand.h"

#include "player/script/CScriptContext.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace tarn {

namespace {

// How often the wait looks for the run's stop.
const DWORD LookMilliseconds = 20;

// The job of the command that runs, null while none runs. A job holds the command interpreter
// and every process it starts, so that ending the job ends the whole command; what is left
// running once the interpreter has ended is not ended.
std::atomic<HANDLE> RunningJob{nullptr};

// A stop, an end request, or an end that the end check tells: that one stops the run as an
// end request would.
bool runWaitEnds()
{
    if (!CScriptContext::isWaitToEnd())
        return false;
    CScriptContext::stop(CScriptContext::currentRun(), ESS_END);
    return true;
}

// The command interpreter, started suspended so that it joins the job before it can start
// anything; it inherits this process's console and standard handles.
HANDLE startInJob(const c8* command, HANDLE job)
{
    std::string line = "cmd.exe /c " + std::string(command);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    if (!AssignProcessToJobObject(job, process.hProcess)) {
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return nullptr;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Until the interpreter ends, or the run stops: the command's job is ended then.
void waitForCommand(HANDLE process, HANDLE job)
{
    while (WaitForSingleObject(process, LookMilliseconds) == WAIT_TIMEOUT) {
        if (runWaitEnds()) {
            TerminateJobObject(job, 1);
            WaitForSingleObject(process, INFINITE);
            return;
        }
    }
}

} // namespace

void runShellCommand(const c8* command)
{
    if (runWaitEnds())
        return;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return;
    HANDLE process = startInJob(command, job);
    if (process) {
        RunningJob.store(job);
        waitForCommand(process, job);
        RunningJob.store(nullptr);
        CloseHandle(process);
    }
    CloseHandle(job);
}

// The job stays open for its waiter, which closes it.
void endCommandAtOnce()
{
    HANDLE job = RunningJob.exchange(nullptr);
    if (job)
        TerminateJobObject(job, 1);
}

} // namespace tarn
