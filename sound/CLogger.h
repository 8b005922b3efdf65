// The library's logger: filters by level and hands the text to the process-wide output
// routine (see wavrelLog.h).
#ifndef TARN_SOUND_C_LOGGER_H
#define TARN_SOUND_C_LOGGER_H

#include "sound/ILogger.h"

#include <atomic>

namespace wavrel {

class CLogger : public ILogger
{
public:
    CLogger() : LogLevel(ELL_INFORMATION) {}

    s32 getLogLevel() const override { return LogLevel; }
    void setLogLevel(s32 level) override { LogLevel = level; }
    void log(const c8* text, const c8* detail, s32 level, bool newline) override;
    void log(const c8* text, s32 level, bool newline) override;

private:
    // The update thread logs while the program may change the level.
    std::atomic<s32> LogLevel;
};

} // namespace wavrel

#endif // TARN_SOUND_C_LOGGER_H
