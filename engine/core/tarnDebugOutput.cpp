// Final output of log lines.
#include "engine/core/tarnDebugOutput.h"

#include "engine/core/tarnPlatform.h"

#include <string>

namespace tarn {

namespace {

// One write per line, so the line and its newline are never split by other output.
void writeLine(const c8* text, void (*write)(const c8* text))
{
    if (!text)
        return;
    std::string line(text);
    line += '\n';
    write(line.c_str());
}

} // namespace

void printDebugLine(const c8* text)
{
    writeLine(text, platform::writeDebugOutput);
}

void printDebuggerLine(const c8* text)
{
    writeLine(text, platform::writeDebuggerOutput);
}

} // namespace tarn
