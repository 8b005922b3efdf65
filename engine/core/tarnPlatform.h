// The engine's operating-system layer. Everything the engine needs from the platform
// (clock, sleeping, debugger output, machine facts) goes through these functions; one
// source file per platform implements them: tarnPlatformPosix.cpp, tarnPlatformWin32.cpp.
#ifndef TARN_CORE_TARN_PLATFORM_H
#define TARN_CORE_TARN_PLATFORM_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace platform {

// Writes text unchanged to the debugger output (where the platform has one) and to
// standard output.
void writeDebugOutput(const c8* text);

} // namespace platform
} // namespace tarn

#endif // TARN_CORE_TARN_PLATFORM_H
