// Logging through the process-wide logger.
#include "engine/core/tarnLog.h"

#include "engine/core/CLogger.h"

namespace tarn {

namespace {

CLogger* ProcessLogger = nullptr;

} // namespace

CLogger* getLogger()
{
    return ProcessLogger;
}

void setLogger(CLogger* logger)
{
    ProcessLogger = logger;
}

void logText(const c8* text, E_LOG_LEVEL level)
{
    if (ProcessLogger)
        ProcessLogger->log(text, level);
}

void logTextWithHint(const c8* text, const c8* hint, E_LOG_LEVEL level)
{
    if (ProcessLogger)
        ProcessLogger->log(text, hint, level);
}

void logTextW(const wchar_t* text, E_LOG_LEVEL level)
{
    if (ProcessLogger)
        ProcessLogger->log(text, level);
}

} // namespace tarn
