// Final output of log lines.
#include "engine/core/tarnDebugOutput.h"

#include "engine/core/tarnPlatform.h"

#include <string>

namespace tarn {

// One write per line, so the line and its newline are never split by other output.
void printDebugLine(const c8* text)
{
    if (!text)
        return;
    std::string line(text);
    line += '\n';
    platform::writeDebugOutput(line.c_str());
}

void printDebuggerLine(const c8* text)
{
    if (text)
        platform::writeDebuggerLine(text);
}

} // namespace tarn
