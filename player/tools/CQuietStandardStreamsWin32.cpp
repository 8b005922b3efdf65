// The standard streams turned to the NUL device, through the C library's descriptors.
#include "player/tools/CQuietStandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// A copy of the stream's descriptor as it was, after which it leads to NUL; -1, and the
// stream as it was, when that fails (a program without a console has no descriptor there).
int turnAside(std::FILE* stream)
{
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return -1;
    const int saved = _dup(descriptor);
    const int nothing = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    const bool turned = saved >= 0 && nothing >= 0 && _dup2(nothing, descriptor) == 0;
    if (nothing >= 0)
        _close(nothing);
    if (!turned && saved >= 0)
        _close(saved);
    return turned ? saved : -1;
}

void restore(std::FILE* stream, int saved)
{
    if (saved < 0)
        return;
    _dup2(saved, _fileno(stream));
    _close(saved);
}

} // namespace

CQuietStandardStreams::CQuietStandardStreams()
{
    std::fflush(nullptr);
    SavedOutput = turnAside(stdout);
    SavedError = turnAside(stderr);
}

CQuietStandardStreams::~CQuietStandardStreams()
{
    std::fflush(nullptr);
    restore(stderr, SavedError);
    restore(stdout, SavedOutput);
}
