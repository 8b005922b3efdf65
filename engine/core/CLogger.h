// The process's logger. A message that passes the level is offered to the receiver as a
// log event; when the receiver does not consume it, it is printed as one line to the
// debugger output and standard output.
#ifndef TARN_CORE_C_LOGGER_H
#define TARN_CORE_C_LOGGER_H

#include "engine/core/IEventReceiver.h"
#include "engine/core/ILogger.h"

namespace tarn {

class CLogger : public ILogger
{
public:
    // The receiver is not owned and may be null.
    explicit CLogger(IEventReceiver* receiver);

    E_LOG_LEVEL getLogLevel() const override;
    void setLogLevel(E_LOG_LEVEL level) override;

    void log(const wchar_t* text, E_LOG_LEVEL level = LOG_INFORMATION) override;
    void log(const wchar_t* text, const wchar_t* hint, E_LOG_LEVEL level = LOG_INFORMATION) override;
    void log(const c8* text, const c8* hint, E_LOG_LEVEL level = LOG_INFORMATION) override;
    void log(const c8* text, E_LOG_LEVEL level = LOG_INFORMATION) override;

    // The receiver that sees every message first; not owned, may be null.
    void setReceiver(IEventReceiver* receiver);

private:
    bool isDropped(E_LOG_LEVEL level) const;

    E_LOG_LEVEL LogLevel;
    IEventReceiver* Receiver;
};

} // namespace tarn

#endif // TARN_CORE_C_LOGGER_H
