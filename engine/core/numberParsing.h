// Locale-independent parsers for the numeric text of every format the engine reads:
// '.' is the only decimal separator and a float takes only '-' as its sign.
#ifndef TARN_CORE_NUMBER_PARSING_H
#define TARN_CORE_NUMBER_PARSING_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

// Optional '-' or '+', then decimal digits; a value above 2147483647 becomes 2147483647
// and stops the parse. 0 for a null text (end untouched). end, when given, receives
// the position after the last character consumed.
s32 parseDecimalInt(const c8* text, const c8** end = nullptr);

// Unsigned decimal digits (no sign) as a float: integer arithmetic while it cannot
// overflow, float arithmetic afterwards. end, when given, receives the position after
// the digits consumed.
f32 parseUnsignedDecimal(const c8* text, const c8** end = nullptr);

// Optional '-', integer digits, optional '.' and fraction, optional 'e'/'E' and a signed
// exponent. out is 0 when no number is found. Returns the position after the number,
// null for a null text.
const c8* parseFloatMove(const c8* text, f32& out);

f32 parseFloat(const c8* text);

// Text to integer as a C runtime atoi that saturates: leading whitespace, an optional
// sign and digits; values beyond the s32 range give 2147483647 or -2147483648.
s32 atoiSaturating(const c8* text);

} // namespace core
} // namespace tarn

#endif // TARN_CORE_NUMBER_PARSING_H
