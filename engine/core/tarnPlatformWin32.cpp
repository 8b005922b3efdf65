// Win32 implementation of the engine's operating-system layer: the performance counter,
// the tick count, the global memory status, the registry and the Win32 clipboard.
#include "engine/core/tarnPlatform.h"

#include "engine/core/tarnWindows.h"

#include <cstdio>
#include <cstring>

namespace tarn {
namespace platform {

namespace {

const c8* const ProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
const c8* const ProductOptionsKey = "SYSTEM\\CurrentControlSet\\Control\\ProductOptions";

// Reads a string value of a key under the local machine into buffer (terminated); false
// when the key or the value cannot be read.
bool readMachineString(const c8* keyName, const c8* valueName, c8* buffer, DWORD bufferSize)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = bufferSize - 1;
    const LONG result =
        RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    buffer[size < bufferSize ? size : bufferSize - 1] = 0;
    return true;
}

// Edition of an NT system from the extended version information.
const c8* ntEditionName(const OSVERSIONINFOEXA& info)
{
    if (info.wProductType == VER_NT_WORKSTATION)
        return (info.wSuiteMask & VER_SUITE_PERSONAL) ? "Personal " : "Professional ";
    if (info.wProductType == VER_NT_SERVER) {
        if (info.wSuiteMask & VER_SUITE_DATACENTER)
            return "DataCenter Server ";
        if (info.wSuiteMask & VER_SUITE_ENTERPRISE)
            return "Advanced Server ";
        return "Server ";
    }
    return "";
}

// Edition of an NT system without the extended information, from the registry.
const c8* ntEditionFromRegistry()
{
    c8 productType[80];
    if (!readMachineString(ProductOptionsKey, "ProductType", productType, sizeof(productType)))
        return "";
    if (lstrcmpiA("WINNT", productType) == 0)
        return "Professional ";
    if (lstrcmpiA("LANMANNT", productType) == 0)
        return "Server ";
    if (lstrcmpiA("SERVERNT", productType) == 0)
        return "Advanced Server ";
    return "";
}

const c8* ntName(DWORD major, DWORD minor)
{
    if (major <= 4)
        return "Microsoft Windows NT ";
    if (major == 5 && minor == 0)
        return "Microsoft Windows 2000 ";
    if (major == 5 && minor == 1)
        return "Microsoft Windows XP ";
    if (major == 6 && minor == 0)
        return "Microsoft Windows Vista ";
    return "";
}

std::string ntVersionText(const OSVERSIONINFOEXA& info, bool extended)
{
    std::string text = ntName(info.dwMajorVersion, info.dwMinorVersion);
    text += extended ? ntEditionName(info) : ntEditionFromRegistry();

    c8 line[256];
    if (info.dwMajorVersion > 4)
        std::snprintf(line, sizeof(line), "%s (Build %ld)", info.szCSDVersion,
                      static_cast<long>(info.dwBuildNumber & 0xFFFF));
    else
        std::snprintf(line, sizeof(line), "version %ld.%ld %s (Build %ld)", static_cast<long>(info.dwMajorVersion),
                      static_cast<long>(info.dwMinorVersion), info.szCSDVersion,
                      static_cast<long>(info.dwBuildNumber & 0xFFFF));
    return text + line;
}

// The Windows 95 family; the service-pack text's second character marks the revisions.
std::string legacyVersionText(const OSVERSIONINFOEXA& info)
{
    if (info.dwMajorVersion != 4)
        return std::string();
    const c8 revision = info.szCSDVersion[1];
    switch (info.dwMinorVersion) {
    case 0:
        return std::string("Microsoft Windows 95 ") + ((revision == 'B' || revision == 'C') ? "OSR2 " : "");
    case 10:
        return std::string("Microsoft Windows 98 ") + (revision == 'A' ? "SE " : "");
    case 90:
        return "Microsoft Windows Me ";
    default:
        return std::string();
    }
}

} // namespace

void writeDebugOutput(const c8* text)
{
    OutputDebugStringA(text);
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void writeDebuggerLine(const c8* text)
{
    std::string line(text);
    line += '\n';
    OutputDebugStringA(line.c_str());
}

bool getHighResolutionCounterFrequency(s64& countsPerSecond)
{
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0)
        return false;
    countsPerSecond = frequency.QuadPart;
    return true;
}

// The counters of different processors may disagree (faulty BIOS or HAL), so on several
// processors the read is made on the first one.
bool readHighResolutionCounter(s64& count, bool pinToFirstProcessor)
{
    const HANDLE thread = GetCurrentThread();
    const DWORD_PTR previousMask = pinToFirstProcessor ? SetThreadAffinityMask(thread, 1) : 0;

    LARGE_INTEGER counter;
    const BOOL read = QueryPerformanceCounter(&counter);

    if (previousMask)
        SetThreadAffinityMask(thread, previousMask);
    if (!read)
        return false;
    count = counter.QuadPart;
    return true;
}

u32 getSystemTickCount()
{
    return GetTickCount();
}

u32 getProcessorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 1 ? info.dwNumberOfProcessors : 1;
}

void sleepMilliseconds(u32 milliseconds)
{
    Sleep(milliseconds);
}

bool getPhysicalMemory(u64& totalBytes, u64& availableBytes)
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return false;
    totalBytes = status.ullTotalPhys;
    availableBytes = status.ullAvailPhys;
    return true;
}

bool getProcessorSpeedMHz(u32& megahertz)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProcessorKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG result = RegQueryValueExA(key, "~MHz", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    megahertz = value;
    return true;
}

// The extended version information first, then the plain one; nothing when both fail.
std::string getOperatingSystemVersion()
{
    OSVERSIONINFOEXA info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    bool extended = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != 0;
    if (!extended) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
            return std::string();
    }

    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return "Microsoft Win32s ";
    case VER_PLATFORM_WIN32_WINDOWS:
        return legacyVersionText(info);
    case VER_PLATFORM_WIN32_NT:
        return ntVersionText(info, extended);
    default:
        return std::string();
    }
}

bool setClipboardText(const c8* text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();

    const size_t size = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    c8* target = memory ? static_cast<c8*>(GlobalLock(memory)) : nullptr;
    bool placed = false;
    if (target) {
        std::memcpy(target, text, size);
        GlobalUnlock(memory);
        placed = SetClipboardData(CF_TEXT, memory) != nullptr;
    }
    // The clipboard owns the memory once it took it.
    if (memory && !placed)
        GlobalFree(memory);
    CloseClipboard();
    return placed;
}

bool getClipboardText(std::string& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    bool found = false;
    HANDLE data = GetClipboardData(CF_TEXT);
    const c8* clipboard = data ? static_cast<const c8*>(GlobalLock(data)) : nullptr;
    if (clipboard) {
        text = clipboard;
        found = true;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return found;
}

} // namespace platform
} // namespace tarn
