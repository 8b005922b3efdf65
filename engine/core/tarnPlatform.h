// The engine's operating-system layer. Everything the engine needs from the platform
// (clock, sleeping, debugger output, machine facts, clipboard) goes through these
// functions; one source file per platform implements them: tarnPlatformPosix.cpp,
// tarnPlatformWin32.cpp.
#ifndef TARN_CORE_TARN_PLATFORM_H
#define TARN_CORE_TARN_PLATFORM_H

#include "engine/core/tarnTypes.h"

#include <string>

namespace tarn {
namespace platform {

// Writes text unchanged to the debugger output (where the platform has one) and to
// standard output.
void writeDebugOutput(const c8* text);

// Writes text unchanged and a line end to the debugger output alone, in one write; where the
// platform has none it does nothing and costs nothing.
void writeDebuggerLine(const c8* text);

// Counts per second of the monotonic high-resolution counter; false when the machine has
// no such counter.
bool getHighResolutionCounterFrequency(s64& countsPerSecond);

// Reads the high-resolution counter; false when the read fails. Where the counters of
// different processors may disagree, pinToFirstProcessor makes the read on processor 1.
bool readHighResolutionCounter(s64& count, bool pinToFirstProcessor);

// Milliseconds since an arbitrary start, truncated to 32 bits; the clock used when the
// high-resolution counter is missing.
u32 getSystemTickCount();

// Number of processors online, at least 1.
u32 getProcessorCount();

void sleepMilliseconds(u32 milliseconds);

// Physical memory and the part of it available to new programs, in bytes.
bool getPhysicalMemory(u64& totalBytes, u64& availableBytes);

// Nominal speed of the first processor in MHz; false when the platform does not tell.
bool getProcessorSpeedMHz(u32& megahertz);

// Name and release of the operating system, e.g. "Linux 6.1.0"; empty when unknown.
std::string getOperatingSystemVersion();

// Puts text on the system clipboard; false when the clipboard cannot be reached (on SDL
// platforms, before the device has started the video subsystem).
bool setClipboardText(const c8* text);

// Copies the clipboard's text into text; false when the clipboard cannot be reached or
// holds no text.
bool getClipboardText(std::string& text);

} // namespace platform
} // namespace tarn

#endif // TARN_CORE_TARN_PLATFORM_H
