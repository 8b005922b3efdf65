// The process's logger.
#include "engine/core/CLogger.h"

#include "engine/core/tarnDebugOutput.h"
#include "engine/core/tarnString.h"

namespace tarn {

namespace {

// A null text or hint counts as empty.
core::stringc joinHint(const c8* text, const c8* hint)
{
    core::stringc joined(text);
    joined += ": ";
    joined += hint;
    return joined;
}

} // namespace

CLogger::CLogger(IEventReceiver* receiver) : LogLevel(LOG_INFORMATION), Receiver(receiver)
{
}

E_LOG_LEVEL CLogger::getLogLevel() const
{
    return LogLevel;
}

void CLogger::setLogLevel(E_LOG_LEVEL level)
{
    LogLevel = level;
}

bool CLogger::isDropped(E_LOG_LEVEL level) const
{
    return level < LogLevel;
}

void CLogger::log(const wchar_t* text, E_LOG_LEVEL level)
{
    // Each overload checks the level first, so a dropped message costs no conversion.
    if (isDropped(level))
        return;
    log(core::stringc(text).c_str(), level);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, E_LOG_LEVEL level)
{
    if (isDropped(level))
        return;
    // Narrowing keeps the low byte of each character.
    log(core::stringc(text).c_str(), core::stringc(hint).c_str(), level);
}

void CLogger::log(const c8* text, const c8* hint, E_LOG_LEVEL level)
{
    if (isDropped(level))
        return;
    log(joinHint(text, hint).c_str(), level);
}

void CLogger::log(const c8* text, E_LOG_LEVEL level)
{
    if (isDropped(level))
        return;
    if (!text)
        text = "";

    if (Receiver) {
        SEvent event;
        event.EventType = EVENT_LOG_TEXT;
        event.LogEvent.Text = text;
        event.LogEvent.Level = level;
        if (Receiver->OnEvent(event))
            return;
    }
    printDebugLine(text);
}

void CLogger::setReceiver(IEventReceiver* receiver)
{
    Receiver = receiver;
}

} // namespace tarn
