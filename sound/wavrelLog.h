// The process-wide side of logging: the output routine with its two switches, and the one
// logger that all engines of the process share.
#ifndef TARN_SOUND_WAVREL_LOG_H
#define TARN_SOUND_WAVREL_LOG_H

#include "sound/ILogger.h"

namespace wavrel {

// Writes the text unchanged (never as a format) to the debugger output when that switch is
// on and to standard output when that one is on.
void writeLogOutput(const c8* text, bool newline);

// The debugger switch starts off; the standard-output switch starts on.
void setDebuggerOutput(bool enabled);
void setStandardOutput(bool enabled);
bool isStandardOutputEnabled();

// The published logger, or null. Publishing does not grab.
ILogger* getProcessLogger();
void setProcessLogger(ILogger* logger);

// Grabs the published logger, or creates and publishes one; the caller holds one reference.
ILogger* acquireProcessLogger();

// Drops a reference taken by acquireProcessLogger; the last one also unpublishes it.
void releaseProcessLogger(ILogger* logger);

// Logs through the published logger (dropped silently while none exists).
void logMessage(const c8* text, const c8* detail, s32 level);

// Logs the text without detail at information level.
void logInformation(const c8* text);

} // namespace wavrel

#endif // TARN_SOUND_WAVREL_LOG_H
