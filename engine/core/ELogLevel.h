// Severity of a log message; the logger drops messages below its own level.
#ifndef TARN_CORE_E_LOG_LEVEL_H
#define TARN_CORE_E_LOG_LEVEL_H

namespace tarn {

enum E_LOG_LEVEL
{
    LOG_INFORMATION = 0,
    LOG_WARNING = 1,
    LOG_ERROR = 2,
    LOG_NONE = 3
};

} // namespace tarn

#endif // TARN_CORE_E_LOG_LEVEL_H
