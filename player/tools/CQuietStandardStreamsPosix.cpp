// The standard streams turned to /dev/null.
#include "player/tools/CQuietStandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A copy of the descriptor as it was, after which it leads to /dev/null; -1, and the
// descriptor as it was, when that fails.
int turnAside(int descriptor)
{
    const int saved = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool turned = saved >= 0 && nothing >= 0 && dup2(nothing, descriptor) >= 0;
    if (nothing >= 0)
        close(nothing);
    if (!turned && saved >= 0)
        close(saved);
    return turned ? saved : -1;
}

void restore(int descriptor, int saved)
{
    if (saved < 0)
        return;
    dup2(saved, descriptor);
    close(saved);
}

} // namespace

CQuietStandardStreams::CQuietStandardStreams()
{
    std::fflush(nullptr);
    SavedOutput = turnAside(STDOUT_FILENO);
    SavedError = turnAside(STDERR_FILENO);
}

CQuietStandardStreams::~CQuietStandardStreams()
{
    std::fflush(nullptr);
    restore(STDERR_FILENO, SavedError);
    restore(STDOUT_FILENO, SavedOutput);
}
