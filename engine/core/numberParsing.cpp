// Decimal number parsers. Float results are rounded to f32 after every step, so this
// file is built without floating-point contraction.
#include "engine/core/numberParsing.h"

#include <array>
#include <cmath>
#include <limits>

namespace tarn {
namespace core {

namespace {

const s32 MaxS32 = std::numeric_limits<s32>::max();

// Above this the next digit could overflow a u32.
const u32 MaxSafeU32 = 429496718;

// Weight of a fraction of n digits, for n below 16.
const f32 FractionWeights[16] = {0.f,    0.1f,   0.01f,   0.001f,   0.0001f,   1e-5f,
                                 1e-6f,  1e-7f,  1e-8f,   1e-9f,    1e-10f,    1e-11f,
                                 1e-12f, 1e-13f, 1e-14f,  1e-15f};

// Digits of a decimal fraction beyond this many significant ones cannot change a float.
const u32 SignificantFractionDigits = 19;

bool isDigit(c8 c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(c8 c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A fraction too long for the weight table: all its digits are consumed, the leading
// zeros and the first 19 significant digits give its value, scaled by the true power
// of ten.
f32 parseLongFraction(const c8* text, const c8** end)
{
    u64 mantissa = 0;
    u32 scale = 0;
    u32 significant = 0;
    for (; isDigit(*text); ++text) {
        if (significant < SignificantFractionDigits) {
            mantissa = mantissa * 10 + static_cast<u64>(*text - '0');
            ++scale;
            if (mantissa)
                ++significant;
        }
    }
    *end = text;
    return static_cast<f32>(static_cast<f64>(mantissa) / std::pow(10.0, scale));
}

// 10 to the power of an exponent as a float, exactly as std::pow gives it; the exponents
// numbers usually carry come from a table made once by the same call.
f32 powerOfTen(s32 exponent)
{
    const s32 tableLimit = 64;
    static const std::array<f32, 2 * tableLimit + 1> powers = [] {
        std::array<f32, 2 * tableLimit + 1> table{};
        for (s32 e = -tableLimit; e <= tableLimit; ++e)
            table[e + tableLimit] = static_cast<f32>(std::pow(10.0, static_cast<f64>(e)));
        return table;
    }();
    if (exponent < -tableLimit || exponent > tableLimit)
        return static_cast<f32>(std::pow(10.0, static_cast<f64>(exponent)));
    return powers[exponent + tableLimit];
}

} // namespace

s32 parseDecimalInt(const c8* text, const c8** end)
{
    if (!text)
        return 0;

    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;

    u32 value = 0;
    while (isDigit(*text)) {
        const u64 next = static_cast<u64>(value) * 10 + static_cast<u64>(*text - '0');
        ++text;
        if (next > static_cast<u64>(MaxS32)) {
            value = static_cast<u32>(MaxS32);
            break;
        }
        value = static_cast<u32>(next);
    }

    if (end)
        *end = text;
    return negative ? -static_cast<s32>(value) : static_cast<s32>(value);
}

f32 parseUnsignedDecimal(const c8* text, const c8** end)
{
    if (end)
        *end = text;
    if (!text)
        return 0.f;

    u32 intValue = 0;
    while (isDigit(*text) && intValue <= MaxSafeU32) {
        intValue = intValue * 10 + static_cast<u32>(*text - '0');
        ++text;
    }

    f32 value = static_cast<f32>(intValue);
    while (isDigit(*text)) {
        value = value * 10.f + static_cast<f32>(*text - '0');
        ++text;
        if (value > std::numeric_limits<f32>::max())
            break;
    }

    if (end)
        *end = text;
    return value;
}

const c8* parseFloatMove(const c8* text, f32& out)
{
    out = 0.f;
    if (!text)
        return nullptr;

    const bool negative = *text == '-';
    if (negative)
        ++text;

    f32 value = parseUnsignedDecimal(text, &text);

    if (*text == '.') {
        const c8* fractionStart = text + 1;
        const f32 fraction = parseUnsignedDecimal(fractionStart, &text);
        const u32 digits = static_cast<u32>(text - fractionStart);
        if (digits < 16)
            value += fraction * FractionWeights[digits];
        else
            value += parseLongFraction(fractionStart, &text);
    }

    if (*text == 'e' || *text == 'E') {
        const s32 exponent = parseDecimalInt(text + 1, &text);
        value *= powerOfTen(exponent);
    }

    out = negative ? -value : value;
    return text;
}

f32 parseFloat(const c8* text)
{
    f32 value;
    parseFloatMove(text, value);
    return value;
}

s32 atoiSaturating(const c8* text)
{
    if (!text)
        return 0;

    while (isSpace(*text))
        ++text;

    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;

    // Magnitudes beyond 2^31 all saturate, so the accumulation stops growing there.
    const s64 limit = static_cast<s64>(MaxS32) + 1;
    s64 magnitude = 0;
    for (; isDigit(*text); ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit)
            magnitude = limit;
    }

    if (negative)
        return static_cast<s32>(-magnitude);
    return magnitude > MaxS32 ? MaxS32 : static_cast<s32>(magnitude);
}

} // namespace core
} // namespace tarn
