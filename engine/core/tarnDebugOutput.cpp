// Final output of log lines.
#include "engine/core/tarnDebugOutput.h"

#include "engine/core/tarnPlatform.h"

#include <cstring>
#include <string>

namespace tarn {

// One write per line, so the line and its newline are never split by other output; the line
// is copied once, at its length (a long script line is not held twice as it grows).
void printDebugLine(const c8* text)
{
    if (!text)
        return;
    const std::size_t length = std::strlen(text);
    std::string line;
    line.reserve(length + 1);
    line.append(text, length).push_back('\n');
    platform::writeDebugOutput(line.c_str());
}

void printDebuggerLine(const c8* text)
{
    if (text)
        platform::writeDebuggerLine(text);
}

} // namespace tarn
