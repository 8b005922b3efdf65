// Conversion between UTF-8 and UTF-16, and the two string wrappers the engine calls.
// Wide strings hold UTF-16 code units, one per wchar_t, whatever the size of wchar_t.
#ifndef TARN_IO_UTF_CONVERSION_H
#define TARN_IO_UTF_CONVERSION_H

#include "engine/core/tarnString.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

enum E_UTF_CONVERSION_RESULT
{
    EUCR_OK = 0,               // the whole source was converted
    EUCR_SOURCE_EXHAUSTED = 1, // the source ends inside a character
    EUCR_TARGET_EXHAUSTED = 2, // the next character does not fit into the target
    EUCR_SOURCE_ILLEGAL = 3    // an ill-formed sequence was met
};

enum E_UTF_CONVERSION_MODE
{
    EUCM_STRICT = 0, // an unpaired surrogate stops UTF-16 to UTF-8 conversion
    EUCM_LENIENT = 1 // an unpaired surrogate is encoded like any other unit
};

// Both routines advance the start pointers past what they consumed and produced, also
// when they stop early.
E_UTF_CONVERSION_RESULT utf16ToUtf8(const u16** sourceStart, const u16* sourceEnd,
                                    u8** targetStart, u8* targetEnd, E_UTF_CONVERSION_MODE mode);

E_UTF_CONVERSION_RESULT utf8ToUtf16(const u8** sourceStart, const u8* sourceEnd,
                                    u16** targetStart, u16* targetEnd, E_UTF_CONVERSION_MODE mode);

// Whether the length bytes at source form one well-formed UTF-8 sequence (shortest form,
// no surrogate, nothing above U+10FFFF).
bool isLegalUtf8Sequence(const u8* source, s32 length);

// Lenient conversions; ill-formed input gives what was converted before it.
string<char> toUTF8(const string<wchar_t>& text);
string<wchar_t> fromUTF8(const string<char>& text);

} // namespace core
} // namespace tarn

#endif // TARN_IO_UTF_CONVERSION_H
