// The logger interface: messages below the logger's level are dropped.
#ifndef TARN_CORE_I_LOGGER_H
#define TARN_CORE_I_LOGGER_H

#include "engine/core/ELogLevel.h"
#include "engine/core/IReferenceCounted.h"

namespace tarn {

class ILogger : public virtual IReferenceCounted
{
public:
    virtual E_LOG_LEVEL getLogLevel() const = 0;

    // Messages of a level below this one are dropped.
    virtual void setLogLevel(E_LOG_LEVEL level) = 0;

    // Wide texts are narrowed to the low byte of each character.
    virtual void log(const wchar_t* text, E_LOG_LEVEL level = LOG_INFORMATION) = 0;

    // Logs text + ": " + hint (typically the name of the file concerned).
    virtual void log(const wchar_t* text, const wchar_t* hint, E_LOG_LEVEL level = LOG_INFORMATION) = 0;
    virtual void log(const c8* text, const c8* hint, E_LOG_LEVEL level = LOG_INFORMATION) = 0;

    virtual void log(const c8* text, E_LOG_LEVEL level = LOG_INFORMATION) = 0;
};

} // namespace tarn

#endif // TARN_CORE_I_LOGGER_H
