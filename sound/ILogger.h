// The logger through which every message of the library is written.
#ifndef TARN_SOUND_I_LOGGER_H
#define TARN_SOUND_I_LOGGER_H

#include "sound/ICountedObject.h"

namespace wavrel {

// Levels the library passes with its messages; a logger writes those at or above its own.
enum E_LOG_LEVEL
{
    ELL_INFORMATION = 0,
    ELL_WARNING = 1,
    ELL_ERROR = 2
};

class ILogger : public virtual ICountedObject
{
public:
    virtual s32 getLogLevel() const = 0;
    virtual void setLogLevel(s32 level) = 0;

    // Writes "text: detail", or the text alone when detail is null.
    virtual void log(const c8* text, const c8* detail, s32 level, bool newline) = 0;

    // Writes the text when the level is at least the logger's level.
    virtual void log(const c8* text, s32 level, bool newline) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_LOGGER_H
