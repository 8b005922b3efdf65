#include "engine/io/utfConversion.h"

#include <algorithm>
#include <vector>

namespace tarn {
namespace core {

namespace {

const u32 HIGH_SURROGATE_FIRST = 0xD800;
const u32 HIGH_SURROGATE_LAST = 0xDBFF;
const u32 LOW_SURROGATE_FIRST = 0xDC00;
const u32 LOW_SURROGATE_LAST = 0xDFFF;
const u32 FIRST_SUPPLEMENTARY = 0x10000;

// Trail bytes that follow a lead byte, by the lead byte's value.
s32 trailingBytesOf(u8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Subtracted after accumulating a sequence with n trail bytes: removes the length bits of
// the lead byte and the 0x80 of every trail byte.
const u32 SEQUENCE_OFFSETS[6] = { 0x00000000, 0x00003080, 0x000E2080,
                                  0x03C82080, 0xFA082080, 0x82082080 };

// Bits ORed into the first byte of a sequence, by the sequence's length.
const u8 FIRST_BYTE_PREFIX[7] = { 0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC };

bool isHighSurrogate(u32 unit)
{
    return unit >= HIGH_SURROGATE_FIRST && unit <= HIGH_SURROGATE_LAST;
}

bool isLowSurrogate(u32 unit)
{
    return unit >= LOW_SURROGATE_FIRST && unit <= LOW_SURROGATE_LAST;
}

s32 utf8LengthOf(u32 codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

void writeUtf8Sequence(u32 codePoint, s32 length, u8* target)
{
    for (s32 i = length - 1; i > 0; --i) {
        target[i] = static_cast<u8>((codePoint & 0x3F) | 0x80);
        codePoint >>= 6;
    }
    target[0] = static_cast<u8>(codePoint | FIRST_BYTE_PREFIX[length]);
}

// A wide string's characters as UTF-16 units. A wchar_t wider than 16 bits may hold a
// code point beyond U+FFFF (from a literal, say); it becomes a surrogate pair.
std::vector<u16> utf16UnitsOf(const string<wchar_t>& text)
{
    std::vector<u16> units;
    units.reserve(text.size());
    for (u32 i = 0; i < text.size(); ++i) {
        const u32 c = static_cast<u32>(text[i]);
        if (c >= FIRST_SUPPLEMENTARY && c <= 0x10FFFF) {
            units.push_back(static_cast<u16>(HIGH_SURROGATE_FIRST + ((c - FIRST_SUPPLEMENTARY) >> 10)));
            units.push_back(static_cast<u16>(LOW_SURROGATE_FIRST + ((c - FIRST_SUPPLEMENTARY) & 0x3FF)));
        } else {
            units.push_back(static_cast<u16>(c));
        }
    }
    return units;
}

} // namespace

E_UTF_CONVERSION_RESULT utf16ToUtf8(const u16** sourceStart, const u16* sourceEnd,
                                    u8** targetStart, u8* targetEnd, E_UTF_CONVERSION_MODE mode)
{
    E_UTF_CONVERSION_RESULT result = EUCR_OK;
    const u16* source = *sourceStart;
    u8* target = *targetStart;
    while (source < sourceEnd) {
        const u16* start = source;
        u32 codePoint = *source++;
        if (isHighSurrogate(codePoint)) {
            if (source >= sourceEnd) {
                source = start;
                result = EUCR_SOURCE_EXHAUSTED;
                break;
            }
            if (isLowSurrogate(*source)) {
                codePoint = ((codePoint - HIGH_SURROGATE_FIRST) << 10)
                          + (*source - LOW_SURROGATE_FIRST) + FIRST_SUPPLEMENTARY;
                ++source;
            } else if (mode == EUCM_STRICT) {
                source = start;
                result = EUCR_SOURCE_ILLEGAL;
                break;
            }
        } else if (isLowSurrogate(codePoint) && mode == EUCM_STRICT) {
            source = start;
            result = EUCR_SOURCE_ILLEGAL;
            break;
        }

        const s32 length = utf8LengthOf(codePoint);
        if (targetEnd - target < length) {
            source = start;
            result = EUCR_TARGET_EXHAUSTED;
            break;
        }
        writeUtf8Sequence(codePoint, length, target);
        target += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool isLegalUtf8Sequence(const u8* source, s32 length)
{
    if (length < 1 || length > 4)
        return false;

    // Trail bytes after the second one: 0x80-0xBF.
    for (s32 i = 2; i < length; ++i) {
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    }

    if (length >= 2) {
        const u8 second = source[1];
        if (second > 0xBF)
            return false;
        switch (source[0]) {
        case 0xE0: if (second < 0xA0) return false; break; // overlong
        case 0xED: if (second > 0x9F) return false; break; // surrogates
        case 0xF0: if (second < 0x90) return false; break; // overlong
        case 0xF4: if (second > 0x8F) return false; break; // beyond U+10FFFF
        default: if (second < 0x80) return false; break;
        }
    }

    const u8 lead = source[0];
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

E_UTF_CONVERSION_RESULT utf8ToUtf16(const u8** sourceStart, const u8* sourceEnd,
                                    u16** targetStart, u16* targetEnd, E_UTF_CONVERSION_MODE mode)
{
    (void)mode; // every legal UTF-8 sequence is a scalar value: nothing depends on the mode
    E_UTF_CONVERSION_RESULT result = EUCR_OK;
    const u8* source = *sourceStart;
    u16* target = *targetStart;
    while (source < sourceEnd) {
        const s32 trailing = trailingBytesOf(*source);
        if (trailing >= sourceEnd - source) {
            result = EUCR_SOURCE_EXHAUSTED;
            break;
        }
        if (!isLegalUtf8Sequence(source, trailing + 1)) {
            result = EUCR_SOURCE_ILLEGAL;
            break;
        }

        u32 codePoint = 0;
        for (s32 i = 0; i <= trailing; ++i)
            codePoint = codePoint * 64 + source[i];
        codePoint -= SEQUENCE_OFFSETS[trailing];

        const s32 unitsNeeded = codePoint < FIRST_SUPPLEMENTARY ? 1 : 2;
        if (targetEnd - target < unitsNeeded) {
            result = EUCR_TARGET_EXHAUSTED;
            break;
        }
        if (unitsNeeded == 1) {
            *target++ = static_cast<u16>(codePoint);
        } else {
            codePoint -= FIRST_SUPPLEMENTARY;
            *target++ = static_cast<u16>(HIGH_SURROGATE_FIRST + (codePoint >> 10));
            *target++ = static_cast<u16>(LOW_SURROGATE_FIRST + (codePoint & 0x3FF));
        }
        source += trailing + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

string<char> toUTF8(const string<wchar_t>& text)
{
    const std::vector<u16> units = utf16UnitsOf(text);
    std::vector<u8> buffer(units.size() * 3 + 1);
    const u16* source = units.data();
    u8* target = buffer.data();
    utf16ToUtf8(&source, source + units.size(), &target, buffer.data() + buffer.size(), EUCM_LENIENT);

    const u32 produced = static_cast<u32>(target - buffer.data());
    if (produced == 0)
        return string<char>("");
    return string<char>(reinterpret_cast<const char*>(buffer.data()), produced);
}

// Each byte gives one UTF-16 unit at most (four give two), which go straight into the result:
// a long text is held twice at most on the way, as units and as the result.
string<wchar_t> fromUTF8(const string<char>& text)
{
    const u8* bytes = reinterpret_cast<const u8*>(text.c_str());
    std::vector<u16> buffer(text.size() + 1);
    const u8* source = bytes;
    u16* target = buffer.data();
    utf8ToUtf16(&source, bytes + text.size(), &target, buffer.data() + buffer.size(), EUCM_LENIENT);

    const u32 length = static_cast<u32>(target - buffer.data());
    if (length == 0)
        return string<wchar_t>(L"");
    return string<wchar_t>::filled(length, [&buffer, target](wchar_t* wide) {
        std::copy(static_cast<const u16*>(buffer.data()), static_cast<const u16*>(target), wide);
        return true;
    });
}

} // namespace core
} // namespace tarn
