// Runs the command line that follows its own name as a child process and, once that process
// has ended whole (its exit handlers, static destructors and library detach run, its last
// thread gone), writes the child's exit code into the file TARN_WINE_EXIT_CODE_FILE names.
// Ends with the child's exit code; scripts/windows/wine-run.sh runs the test programs so.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The command line after its first token, the program's own name.
const wchar_t* afterProgramName(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

HANDLE inherited(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

bool writeExitCode(const char* path, DWORD code)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fprintf(file, "%lu\n", static_cast<unsigned long>(code)) > 0;
    return std::fclose(file) == 0 && written;
}

} // namespace

int main()
{
    const char* path = std::getenv("TARN_WINE_EXIT_CODE_FILE");
    std::wstring command = afterProgramName(GetCommandLineW());
    if (!path || command.empty()) {
        std::fprintf(stderr, "usage: TARN_WINE_EXIT_CODE_FILE=FILE tarn_exit_witness PROGRAM [ARGUMENTS]\n");
        return 2;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inherited(STD_INPUT_HANDLE);
    startup.hStdOutput = inherited(STD_OUTPUT_HANDLE);
    startup.hStdError = inherited(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
        std::fprintf(stderr, "tarn_exit_witness: cannot start %ls (error %lu)\n", command.c_str(), GetLastError());
        return 2;
    }
    DWORD code = 1;
    if (WaitForSingleObject(child.hProcess, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(child.hProcess, &code)) {
        std::fprintf(stderr, "tarn_exit_witness: lost %ls (error %lu)\n", command.c_str(), GetLastError());
        return 2;
    }
    if (!writeExitCode(path, code)) {
        std::fprintf(stderr, "tarn_exit_witness: cannot write %s\n", path);
        return 2;
    }
    return static_cast<int>(code);
}
