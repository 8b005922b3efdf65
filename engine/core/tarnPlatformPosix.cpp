// POSIX implementation of the engine's operating-system layer (Linux build). Machine facts
// come from /proc; the clipboard goes through SDL2 and works only once the device has
// initialised SDL's video subsystem.
#include "engine/core/tarnPlatform.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <sys/utsname.h>
#include <unistd.h>

namespace tarn {
namespace platform {

namespace {

const s64 NanosecondsPerSecond = 1000000000;

bool readMonotonicClock(timespec& now)
{
    return clock_gettime(CLOCK_MONOTONIC, &now) == 0;
}

// Reads the first line of a /proc text file that matches format (one number) into value.
template <typename T>
bool scanProcFile(const c8* path, const c8* format, T& value)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;

    bool found = false;
    c8 line[256];
    while (!found && std::fgets(line, sizeof(line), file))
        found = std::sscanf(line, format, &value) == 1;
    std::fclose(file);
    return found;
}

} // namespace

void writeDebugOutput(const c8* text)
{
    // No debugger channel on POSIX: standard output only.
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void writeDebuggerLine(const c8*)
{
}

bool getHighResolutionCounterFrequency(s64& countsPerSecond)
{
    timespec now;
    if (!readMonotonicClock(now))
        return false;
    countsPerSecond = NanosecondsPerSecond;
    return true;
}

bool readHighResolutionCounter(s64& count, bool /*pinToFirstProcessor*/)
{
    // CLOCK_MONOTONIC is consistent across processors, so no affinity pinning is needed.
    timespec now;
    if (!readMonotonicClock(now))
        return false;
    count = static_cast<s64>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
    return true;
}

u32 getSystemTickCount()
{
    timespec now;
    if (!readMonotonicClock(now))
        return 0;
    return static_cast<u32>(static_cast<u64>(now.tv_sec) * 1000 + static_cast<u64>(now.tv_nsec) / 1000000);
}

u32 getProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 1 ? static_cast<u32>(count) : 1;
}

void sleepMilliseconds(u32 milliseconds)
{
    timespec remaining;
    remaining.tv_sec = milliseconds / 1000;
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
    // A signal interrupts the sleep; continue with what is left.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

bool getPhysicalMemory(u64& totalBytes, u64& availableBytes)
{
    unsigned long long totalKilobytes = 0;
    unsigned long long availableKilobytes = 0;
    if (!scanProcFile("/proc/meminfo", "MemTotal: %llu kB", totalKilobytes)
        || !scanProcFile("/proc/meminfo", "MemAvailable: %llu kB", availableKilobytes))
        return false;
    totalBytes = static_cast<u64>(totalKilobytes) << 10;
    availableBytes = static_cast<u64>(availableKilobytes) << 10;
    return true;
}

bool getProcessorSpeedMHz(u32& megahertz)
{
    // "cpu MHz\t\t: 2400.000"; only the whole megahertz are read (no locale-dependent
    // float parsing). Processors that do not report their speed have no such line.
    unsigned int value = 0;
    if (!scanProcFile("/proc/cpuinfo", "cpu MHz : %u", value))
        return false;
    megahertz = value;
    return true;
}

std::string getOperatingSystemVersion()
{
    utsname names;
    if (uname(&names) != 0)
        return std::string();
    return std::string(names.sysname) + " " + names.release;
}

namespace {

// The engine's narrow text is Latin-1, one byte per character; SDL's clipboard is UTF-8.
std::string latin1ToUTF8(const c8* text)
{
    std::string utf8;
    for (; *text; ++text) {
        const u8 c = static_cast<u8>(*text);
        if (c < 0x80) {
            utf8 += static_cast<c8>(c);
        } else {
            utf8 += static_cast<c8>(0xC0 | (c >> 6));
            utf8 += static_cast<c8>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Characters beyond Latin-1 (and broken sequences) become '?'.
std::string utf8ToLatin1(const c8* text)
{
    std::string latin1;
    const u8* p = reinterpret_cast<const u8*>(text);
    while (*p) {
        const u8 c = *p++;
        if (c < 0x80) {
            latin1 += static_cast<c8>(c);
            continue;
        }
        u32 continuationBytes = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        u32 code = c & (0x3F >> continuationBytes);
        bool valid = continuationBytes != 0;
        for (; continuationBytes && (*p & 0xC0) == 0x80; --continuationBytes)
            code = (code << 6) | (*p++ & 0x3F);
        valid = valid && continuationBytes == 0;
        latin1 += valid && code <= 0xFF ? static_cast<c8>(code) : '?';
    }
    return latin1;
}

} // namespace

bool setClipboardText(const c8* text)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    return SDL_SetClipboardText(latin1ToUTF8(text).c_str()) == 0;
}

bool getClipboardText(std::string& text)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return false;

    // SDL hands out a copy that the caller frees.
    c8* clipboard = SDL_GetClipboardText();
    if (!clipboard)
        return false;
    text = utf8ToLatin1(clipboard);
    SDL_free(clipboard);
    return true;
}

} // namespace platform
} // namespace tarn
