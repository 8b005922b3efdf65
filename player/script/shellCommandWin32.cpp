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

// One of this process's standard handles as the command's, inheritable; the null device's where
// the process has none (a program without console started without them), so that the
// command's output is dropped and its reads end at once. Null when neither opens.
HANDLE inheritableStandardHandle(DWORD which, DWORD access)
{
    const HANDLE own = GetStdHandle(which);
    HANDLE inherited = nullptr;
    if (own && own != INVALID_HANDLE_VALUE && GetFileType(own) != FILE_TYPE_UNKNOWN
        && DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &inherited, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return inherited;
    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    inherited =
        CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    return inherited == INVALID_HANDLE_VALUE ? nullptr : inherited;
}

// The command's standard input, output and error, closed with this.
class CCommandHandles
{
public:
    CCommandHandles()
        : Input(inheritableStandardHandle(STD_INPUT_HANDLE, GENERIC_READ)),
          Output(inheritableStandardHandle(STD_OUTPUT_HANDLE, GENERIC_WRITE)),
          Error(inheritableStandardHandle(STD_ERROR_HANDLE, GENERIC_WRITE))
    {
    }
    ~CCommandHandles()
    {
        for (HANDLE handle : {Input, Output, Error})
            if (handle)
                CloseHandle(handle);
    }
    CCommandHandles(const CCommandHandles&) = delete;
    CCommandHandles& operator=(const CCommandHandles&) = delete;

    const HANDLE Input;
    const HANDLE Output;
    const HANDLE Error;
};

// The command interpreter, started suspended so that it joins the job before it can start
// anything. It gets no window of its own (a console would take the focus from the player's
// window), and its standard handles are this process's.
HANDLE startInJob(const c8* command, HANDLE job)
{
    std::string line = "cmd.exe /c " + std::string(command);
    const CCommandHandles handles;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles.Input;
    startup.hStdOutput = handles.Output;
    startup.hStdError = handles.Error;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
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
