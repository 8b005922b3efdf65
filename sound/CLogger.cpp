#include "sound/CLogger.h"

#include "sound/wavrelLog.h"

#include <string>

namespace wavrel {

void CLogger::log(const c8* text, const c8* detail, s32 level, bool newline)
{
    if (!detail) {
        log(text, level, newline);
        return;
    }
    std::string line(text ? text : "");
    line += ": ";
    line += detail;
    log(line.c_str(), level, newline);
}

void CLogger::log(const c8* text, s32 level, bool newline)
{
    if (level >= LogLevel)
        writeLogOutput(text, newline);
}

} // namespace wavrel
