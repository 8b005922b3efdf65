// The player's operating-system layer on Windows.
#include "player/shell/playerPlatform.h"

#include "engine/core/tarnWindows.h"
#include "engine/io/IReadFile.h"
#include "player/script/createScriptEngine.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/publishedSection.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <thread>
#include <vector>

namespace tarn {
namespace player {
namespace platform {

namespace {

// Invalid sequences become replacement characters.
std::wstring wideFromUTF8(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// Unpaired surrogates become replacement characters.
std::string utf8FromWide(const wchar_t* text, std::size_t length)
{
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, size, &narrow[0], bytes, nullptr, nullptr);
    return narrow;
}

// Returns when the user has closed the box.
void showMessageBox(const std::string& title, const std::string& text, UINT icon)
{
    MessageBoxW(nullptr, wideFromUTF8(text).c_str(), wideFromUTF8(title).c_str(), MB_OK | icon | MB_SETFOREGROUND);
}

} // namespace

bool slashStartsOptions()
{
    return true;
}

std::vector<std::string> getCommandLineArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8FromWide(split[i], wcslen(split[i])));
    LocalFree(split);
    return arguments;
}

std::filesystem::path pathFromUTF8(const std::string& path)
{
    return wideFromUTF8(path);
}

namespace {

// The name the system gives the running program's file.
bool queryOwnExecutablePath(std::string& path)
{
    // A full buffer may hold a cut name, so a larger one is tried.
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::vector<wchar_t> name(capacity);
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), capacity);
        if (length == 0)
            return false;
        if (length < capacity) {
            path = utf8FromWide(name.data(), length);
            return !path.empty();
        }
    }
    return false;
}

} // namespace

// The section's bytes stay mapped for the process's life. A program without it, the bare
// player or one published before programs were given the section, is read from its file by
// the name the system gives, as such programs always were: its record, if any, ends it.
bool openOwnProgram(SOwnProgram& program, std::string& failure)
{
    const u8* image = reinterpret_cast<const u8*>(GetModuleHandleW(nullptr));
    const IMAGE_NT_HEADERS* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
    SPublishedSection section;
    if (!findPublishedSection(image, headers->OptionalHeader.SizeOfImage, section) || section.Size > INT32_MAX) {
        std::string path;
        return !queryOwnExecutablePath(path) || openOwnProgramFile(path, program, failure);
    }
    program.File = io::createMemoryReadFile(const_cast<u8*>(image + section.VirtualAddress),
                                            static_cast<s32>(section.Size), "runvale", false);
    program.FileOffset = section.FileOffset;
    return true;
}

void holdVideoOutput()
{
}

void releaseVideoOutput()
{
}

namespace {

// Looks at the first posted message of the kind among the thread's messages, where it stays;
// sent messages wait, so that no window procedure runs from here.
bool peekPosted(UINT kind, MSG& message)
{
    return PeekMessageW(&message, nullptr, kind, kind, PM_NOREMOVE | PM_QS_POSTMESSAGE) != FALSE;
}

} // namespace

// The close that the window gets (also as the system's close command) and the quit that its
// destruction or a request leaves.
bool isWindowCloseWaiting()
{
    MSG message;
    if (peekPosted(WM_QUIT, message) || peekPosted(WM_CLOSE, message))
        return true;
    return peekPosted(WM_SYSCOMMAND, message) && (message.wParam & 0xFFF0) == SC_CLOSE;
}

void showStartFailure(const std::string& title, const std::string& reason)
{
    showMessageBox(title, reason, MB_ICONERROR);
}

void showDocumentDamage(const std::string& title, const std::string& damage)
{
    showMessageBox(title, damage, MB_ICONWARNING);
}

// A program started from a console window has no handle of it: the standard output is
// usable only where the caller handed one over.
bool showUsage(const char* usage)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN)
        return writeStandardOutput(usage, "runvale");
    showMessageBox("runvale", unwrapUsageForBox(usage), MB_ICONINFORMATION);
    return true;
}

namespace {

// Runs first at each request.
void (*OnRequest)() = nullptr;

std::atomic<bool> EndRequested{false};

// The end's grace: the thread that ends a held end waits for its start, which comes once.
HANDLE GraceStart = nullptr;
std::atomic<bool> GraceWatched{false};
std::atomic<bool> GraceStarted{false};
unsigned GraceMs = 0;
void (*OnHeld)() = nullptr;

void startGrace()
{
    if (GraceWatched.load() && !GraceStarted.exchange(true))
        SetEvent(GraceStart);
}

void takeRequest()
{
    startGrace();
    if (OnRequest)
        OnRequest();
}

// A closed console and the session's end: once told that the program is done (the console
// handler's return, WM_ENDSESSION's), and at the latest some seconds later, the system ends the
// process without its normal end. The end is asked for as a hang-up asks, and the held end's
// work (the stores) is done now.
void takeSystemEnd()
{
    EndRequested.store(true);
    takeRequest();
    if (OnHeld)
        OnHeld();
}

// On the thread of the window, before its procedure: once the end of the session is told, the
// system may end the process at any moment. An end called off (wParam FALSE) is none.
LRESULT CALLBACK watchSessionEnd(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_ENDSESSION && message->wParam)
        takeSystemEnd();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HHOOK SessionEndHook = nullptr;

// On a thread of its own that the console starts.
BOOL WINAPI handleConsoleEvent(DWORD event)
{
    return takeConsoleEvent(event) ? TRUE : FALSE;
}

void watchTheEnd()
{
    WaitForSingleObject(GraceStart, INFINITE);
    Sleep(GraceMs);
    endSystemCommandAtOnce();
    if (OnHeld)
        OnHeld();
    endAtOnce();
}

} // namespace

// Ctrl+C or Ctrl+Break asks the player to end, a second time at once. The console's close, the
// user's logoff and the system's shutdown ask and do the held end's work, then wait: the process
// ends normally meanwhile, or at the end of its grace.
bool takeConsoleEvent(unsigned long event)
{
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        takeSystemEnd();
        Sleep(INFINITE);
        return true;
    }
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return false;
    if (EndRequested.exchange(true))
        endAtOnce();
    takeRequest();
    return true;
}

// A program with windows learns of the logoff and the shutdown from WM_ENDSESSION alone: the
// thread's hook sees it reach any of its windows.
void endOnTerminationRequests(void (*onRequest)())
{
    OnRequest = onRequest;
    SetConsoleCtrlHandler(handleConsoleEvent, TRUE);
    if (!SessionEndHook)
        SessionEndHook = SetWindowsHookExW(WH_CALLWNDPROC, watchSessionEnd, nullptr, GetCurrentThreadId());
}

void limitEndTo(unsigned graceMs, void (*onHeld)())
{
    GraceMs = graceMs;
    OnHeld = onHeld;
    GraceStart = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!GraceStart)
        return;
    std::thread(watchTheEnd).detach();
    GraceWatched.store(true);
    if (isEndRequested())
        startGrace();
}

void startEndGrace()
{
    startGrace();
}

bool isEndRequested()
{
    return EndRequested.load();
}

void endAtOnce()
{
    endSystemCommandAtOnce();
    std::_Exit(0);
}

} // namespace platform
} // namespace player
} // namespace tarn
