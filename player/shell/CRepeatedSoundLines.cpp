#include "player/shell/CRepeatedSoundLines.h"

#include "sound/wavrelLog.h"

#include <chrono>

namespace tarn {

namespace {

// As long as the scripts' lines.
const u64 QUIET_MILLISECONDS = 10000;

u64 millisecondsNow()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

CRepeatedSoundLines::CRepeatedSoundLines()
    : Filter([](const std::string& line) { wavrel::writeLogOutput(line.c_str(), false); }, QUIET_MILLISECONDS)
{
}

void CRepeatedSoundLines::log(const c8* text, s32 level, bool newline)
{
    if (level < getLogLevel())
        return;
    const std::lock_guard<std::mutex> hold(Lock);
    const u64 now = millisecondsNow();
    Filter.writeDueCounts(now);
    Filter.log(0, std::string(text ? text : "") + (newline ? "\n" : ""), now);
}

} // namespace tarn
