// POSIX implementation of the engine's operating-system layer (Linux build).
#include "engine/core/tarnPlatform.h"

#include <cstdio>

namespace tarn {
namespace platform {

void writeDebugOutput(const c8* text)
{
    // No debugger channel on POSIX: standard output only.
    std::fputs(text, stdout);
    std::fflush(stdout);
}

} // namespace platform
} // namespace tarn
