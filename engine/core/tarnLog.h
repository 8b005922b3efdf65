// Logging through the process-wide logger. The device base sets the logger when it creates
// or reuses it and clears it when the last device lets it go; until then (and after) every
// log function does nothing.
#ifndef TARN_CORE_TARN_LOG_H
#define TARN_CORE_TARN_LOG_H

#include "engine/core/ELogLevel.h"
#include "engine/core/tarnTypes.h"

namespace tarn {

class CLogger;

// The process-wide logger, or null. Neither function grabs or drops: the devices that
// share the logger hold its references.
CLogger* getLogger();
void setLogger(CLogger* logger);

void logText(const c8* text, E_LOG_LEVEL level = LOG_INFORMATION);

// Logs text + ": " + hint.
void logTextWithHint(const c8* text, const c8* hint, E_LOG_LEVEL level = LOG_INFORMATION);

// Narrows the text to the low byte of each character.
void logTextW(const wchar_t* text, E_LOG_LEVEL level = LOG_INFORMATION);

} // namespace tarn

#endif // TARN_CORE_TARN_LOG_H
