// Final output of log lines: the debugger output (where the platform has one) and
// standard output.
#ifndef TARN_CORE_TARN_DEBUG_OUTPUT_H
#define TARN_CORE_TARN_DEBUG_OUTPUT_H

#include "engine/core/tarnTypes.h"

namespace tarn {

// Writes the text followed by a newline, unchanged (a '%' is not a format directive).
// A null text writes nothing.
void printDebugLine(const c8* text);

// As printDebugLine, to the debugger output alone: nothing where the platform has none.
void printDebuggerLine(const c8* text);

} // namespace tarn

#endif // TARN_CORE_TARN_DEBUG_OUTPUT_H
