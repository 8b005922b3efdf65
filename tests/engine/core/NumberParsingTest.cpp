#include "engine/core/numberParsing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

using namespace tarn;
using namespace tarn::core;

TEST(NumberParsing, ParseDecimalInt)
{
    struct Case
    {
        const c8* text;
        s32 value;
        int consumed;
    };
    const Case cases[] = {
        {"+42x", 42, 3},
        {"-17", -17, 3},
        {"007", 7, 3},
        {"2147483647", 2147483647, 10},
        {"2147483648", 2147483647, 10},
        {"99999999999", 2147483647, 10},
        {"-2147483649", -2147483647, 11},
        {"-", 0, 1},
        {"abc", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const c8* end = nullptr;
        EXPECT_EQ(parseDecimalInt(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }

    const c8* untouched = "x";
    EXPECT_EQ(parseDecimalInt(nullptr, &untouched), 0);
    EXPECT_STREQ(untouched, "x");
}

TEST(NumberParsing, ParseUnsignedDecimal)
{
    const c8* end = nullptr;
    EXPECT_EQ(parseUnsignedDecimal("4294967295z", &end), 4294967296.f);
    EXPECT_EQ(*end, 'z');
    EXPECT_EQ(parseUnsignedDecimal("-1", &end), 0.f);
    EXPECT_EQ(*end, '-');

    // Float arithmetic stops at the digit that passes the largest float.
    const std::string huge = "1" + std::string(41, '0');
    const f32 value = parseUnsignedDecimal(huge.c_str(), &end);
    EXPECT_TRUE(std::isinf(value));
    EXPECT_EQ(end - huge.c_str(), 40);

    EXPECT_EQ(parseUnsignedDecimal(nullptr, &end), 0.f);
    EXPECT_EQ(end, nullptr);
}

TEST(NumberParsing, ParseFloat)
{
    struct Case
    {
        const c8* text;
        f32 value;
        int consumed;
    };
    const Case cases[] = {
        {"-1.5e2", -150.f, 6},
        {".25", 0.25f, 3},
        {"+1", 0.f, 0},
        {"3.", 3.f, 2},
        {"1e3", 1000.f, 3},
        {"2E-2,", 0.02f, 4},
        {"12.5 7", 12.5f, 4},
        {"1,5", 1.f, 1},
        {"abc", 0.f, 0},
        {"123.456", 123.456f, 7},
        {"0.000001", 1e-6f, 8},
        {"-0.75", -0.75f, 5},
    };
    for (const Case& c : cases) {
        f32 value = -1.f;
        const c8* end = parseFloatMove(c.text, value);
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
        EXPECT_FLOAT_EQ(parseFloat(c.text), c.value) << c.text;
    }

    f32 value = 5.f;
    EXPECT_EQ(parseFloatMove(nullptr, value), nullptr);
    EXPECT_EQ(value, 0.f);
}

TEST(NumberParsing, LongFractionsGetTheirTrueValue)
{
    struct Case
    {
        const c8* text;
        f32 value;
    };
    const Case cases[] = {
        {"0.1234567890123456", 0.12345679f},
        {"0.12345678901234567890123", 0.12345679f},
        {"1.00000000000000000001", 1.f},
        {"0.0000000000000000001234", 1.234e-19f},
        {"-2.5000000000000000000000000000000000000000000000000", -2.5f},
    };
    for (const Case& c : cases) {
        f32 value = 0.f;
        const c8* end = parseFloatMove(c.text, value);
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        EXPECT_EQ(*end, 0) << "every fraction digit is consumed: " << c.text;
    }

    f32 scaled = 0.f;
    parseFloatMove("0.50000000000000000000000000000000000000000000e1", scaled);
    EXPECT_FLOAT_EQ(scaled, 5.f);
}

TEST(NumberParsing, ExponentsScaleByTheFloatOfTheDoublePowerOfTen)
{
    for (s32 exponent = -80; exponent <= 80; ++exponent) {
        const std::string text = "3.5e" + std::to_string(exponent);
        const f32 expected = 3.5f * static_cast<f32>(std::pow(10.0, static_cast<f64>(exponent)));
        const f32 value = parseFloat(text.c_str());
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof(value)), 0) << text;
    }
}

TEST(NumberParsing, AtoiSaturates)
{
    struct Case
    {
        const c8* text;
        s32 value;
    };
    const Case cases[] = {
        {"  -42abc", -42},
        {"\t\n+7", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"x1", 0},
        {"- 1", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atoiSaturating(c.text), c.value) << c.text;
    EXPECT_EQ(atoiSaturating(nullptr), 0);
}
