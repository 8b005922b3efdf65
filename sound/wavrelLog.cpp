#include "sound/wavrelLog.h"

#include "sound/CLogger.h"
#include "sound/wavrelPlatform.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace wavrel {

namespace {

std::atomic<bool> DebuggerOutput(false);
std::atomic<bool> StandardOutput(true);
std::atomic<ILogger*> ProcessLogger(nullptr);

} // namespace

void writeLogOutput(const c8* text, bool newline)
{
    if (!text)
        text = "";
    if (DebuggerOutput) {
        std::string line(text);
        if (newline)
            line += '\n';
        platform::writeDebuggerOutput(line.c_str());
    }
    if (StandardOutput) {
        std::fputs(text, stdout);
        if (newline)
            std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void setDebuggerOutput(bool enabled) { DebuggerOutput = enabled; }
void setStandardOutput(bool enabled) { StandardOutput = enabled; }
bool isStandardOutputEnabled() { return StandardOutput; }

ILogger* getProcessLogger() { return ProcessLogger; }
void setProcessLogger(ILogger* logger) { ProcessLogger = logger; }

ILogger* acquireProcessLogger()
{
    ILogger* logger = ProcessLogger;
    if (logger) {
        logger->grab();
        return logger;
    }
    logger = new CLogger();
    ProcessLogger = logger;
    return logger;
}

void releaseProcessLogger(ILogger* logger)
{
    // Whoever holds the last reference unpublishes it, not only the engine that created it,
    // so the published pointer never outlives the logger.
    if (logger->getReferenceCount() == 1 && ProcessLogger == logger)
        ProcessLogger = nullptr;
    logger->drop();
}

void logMessage(const c8* text, const c8* detail, s32 level)
{
    if (ILogger* logger = ProcessLogger)
        logger->log(text, detail, level, true);
}

void logInformation(const c8* text)
{
    logMessage(text, nullptr, ELL_INFORMATION);
}

} // namespace wavrel
